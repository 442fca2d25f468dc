// The headless back end: the script on the virtual timeline, waiting (idle handler, advancing,
// failing when exhausted), recorded frames, PNG output, and what it keeps for tests.
#include "backend/headless/HeadlessBackend.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>

namespace {

using platform::InputEvent;
using platform::headless::HeadlessBackend;

InputEvent KeyEvent(unsigned vk) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyDown;
  e.key = vk;
  return e;
}

// One value fills the whole frame, so a single pixel is enough to tell which frame it is.
std::vector<std::uint32_t> Screen(std::uint32_t fill) {
  return std::vector<std::uint32_t>(platform::kScreenWidth * platform::kScreenHeight, fill);
}

TEST(HeadlessBackendTest, EventsComeOutByTimeKeepingTheirOrderAtEqualTimes) {
  platform::VirtualClock clock;
  HeadlessBackend backend(clock);
  backend.Schedule(30, KeyEvent('A'));
  backend.Schedule(10, KeyEvent('B'));
  backend.Schedule(30, KeyEvent('C'));
  backend.Schedule(10, KeyEvent('D'));
  EXPECT_FALSE(backend.PollInput().has_value());  // nothing is due at 0
  // All four events are due now: B and D from 10 come first, then A and C from 30, each pair in
  // the order it was scheduled.
  clock.AdvanceTo(30);
  std::string order;
  while (auto e = backend.PollInput()) order += static_cast<char>(e->key);
  EXPECT_EQ(order, "BDAC");
}

TEST(HeadlessBackendTest, WaitingAsksTheIdleHandlerThenAdvancesThenFails) {
  platform::VirtualClock clock;
  HeadlessBackend backend(clock);
  backend.Schedule(500, KeyEvent('A'));
  int idleCalls = 0;
  bool acts = true;
  // The handler's result says whether it did something; true ends the wait with the clock
  // untouched.
  backend.SetIdleHandler([&] {
    ++idleCalls;
    return acts;
  });
  backend.WaitInput();  // the handler acted: no time passes
  EXPECT_EQ(clock.NowMs(), 0u);
  acts = false;
  // The handler is asked again and has nothing to do, so the clock jumps from 0 to the next
  // scheduled event, at 500.
  backend.WaitInput();
  EXPECT_EQ(clock.NowMs(), 500u);
  EXPECT_EQ(idleCalls, 2);
  // Taking the only event leaves the script empty, so the next wait can end only through the wake.
  ASSERT_TRUE(backend.PollInput().has_value());
  backend.Wake();
  backend.WaitInput();  // woken: returns without asking or failing
  EXPECT_EQ(idleCalls, 2);

  // One frame is presented so that the failure message has a count to report; the clock still
  // stands at 500.
  backend.Present(Screen(0), std::vector<platform::ScreenRect>{{0, 0, 240, 320}});
  backend.SetWaitDescriber([] { return std::string("the modal loop of \"Box\""); });
  try {
    // The earlier wake is used up, the handler still returns false and no event is left, so this
    // wait has to throw.
    backend.WaitInput();
    FAIL() << "an exhausted script must fail the wait";
  } catch (const platform::headless::ScriptExhausted& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("the modal loop of \"Box\""), std::string::npos) << what;
    EXPECT_NE(what.find("500 ms"), std::string::npos) << what;
    EXPECT_NE(what.find("1 frames"), std::string::npos) << what;
  }
}

TEST(HeadlessBackendTest, FramesAreRecordedWithTheirTimesAndCanBeLimited) {
  platform::VirtualClock clock;
  HeadlessBackend backend(clock);
  EXPECT_EQ(backend.LastFrame(), nullptr);
  // Frames 0 to 3 are presented at 0, 100, 200 and 300 ms, each filled with its own number and
  // with a changed rectangle one pixel wider than the last.
  for (std::uint32_t i = 0; i < 4; ++i) {
    clock.AdvanceTo(i * 100);
    const platform::ScreenRect changed{0, 0, static_cast<int>(i) + 1, 1};
    backend.Present(Screen(i), std::span(&changed, 1));
  }
  ASSERT_EQ(backend.Frames().size(), 4u);
  // FrameAt gives the latest frame presented at or before the time: 250 finds the one from 200,
  // and 300 the one from exactly then.
  EXPECT_EQ(backend.FrameAt(250)->at(0, 0), 2u);
  EXPECT_EQ(backend.FrameAt(300)->at(0, 0), 3u);
  EXPECT_EQ(backend.FrameAt(300)->changed[0].right, 4);
  // Only the frames from 200 and 300 stay, so 150, which the frame from 100 would have answered,
  // finds nothing.
  backend.KeepLastFrames(2);
  EXPECT_EQ(backend.Frames().size(), 2u);
  EXPECT_EQ(backend.FrameAt(150), nullptr);  // dropped
  clock.AdvanceTo(400);
  // The limit goes on applying: this frame pushes out the one from 200, while Presented still
  // counts all five.
  backend.Present(Screen(9), {});
  EXPECT_EQ(backend.Frames().size(), 2u);
  EXPECT_EQ(backend.Presented(), 5u);
  EXPECT_EQ(backend.LastFrame()->timeMs, 400u);
}

TEST(HeadlessBackendTest, WritePngWritesTheFrameAsRgb) {
  platform::headless::Frame frame;
  frame.pixels = Screen(0x00FF8000);
  // The odd pixel is at column 2, row 1, so swapped coordinates or a wrong row length would miss
  // it.
  frame.pixels[1 * platform::kScreenWidth + 2] = 0x00123456;
  const auto dir = std::filesystem::temp_directory_path() / "norvale-headless-png-test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "frame.png").string();
  ASSERT_TRUE(platform::headless::WritePng(path, frame));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  // The format must be set before the buffer is sized, because PNG_IMAGE_SIZE depends on it: three
  // bytes a pixel here, in the order red, green, blue.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  EXPECT_EQ(image.width, 240u);
  EXPECT_EQ(image.height, 320u);
  // Pixel 242 starts at byte 726.
  const std::size_t at = (1 * 240 + 2) * 3;
  EXPECT_EQ(rgb[at], 0x12);
  EXPECT_EQ(rgb[at + 1], 0x34);
  EXPECT_EQ(rgb[at + 2], 0x56);
  EXPECT_EQ(rgb[0], 0xFF);
  EXPECT_EQ(rgb[1], 0x80);
  std::filesystem::remove_all(dir);

  // A missing directory makes the write fail; WritePng does not create it.
  EXPECT_FALSE(platform::headless::WritePng((dir / "missing" / "x.png").string(), frame));
  platform::headless::Frame truncated;
  truncated.pixels.resize(10);
  EXPECT_FALSE(platform::headless::WritePng(path, truncated));
}

TEST(HeadlessBackendTest, KeepsTheTokenOfEachRaiseForTests) {
  platform::VirtualClock clock;
  HeadlessBackend backend(clock);
  backend.Raise("token-1");
  // A raise without a token is recorded too, as an empty string, so the list keeps one entry per
  // raise.
  backend.Raise({});
  EXPECT_EQ(backend.RaiseTokens(), (std::vector<std::string>{"token-1", ""}));
}

}  // namespace
