// The X11 presenter against a real X server (Xvfb, skipped where it is missing), on a window of
// the test's own: every way of presenting (RENDER scaling or a scaled copy, shared memory or
// PutImage) shows the screen enlarged exactly, a frame of many changes reaches the window in one
// drawing request, and a watcher that grabs the window on every damage event only ever sees
// frames that were presented whole.
#include "TestScreen.h"
#include "backend/x11/Presenter.h"

#include <gtest/gtest.h>
#include <xcb/damage.h>

#include <atomic>
#include <cstdlib>
#include <set>
#include <thread>
#include <tuple>

#include <poll.h>

#include "XServer.h"

namespace norvale::test {

using namespace platform;
using namespace platform::x11;
namespace {

bool HaveXvfb() {
  return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}

// `screen` as the window should show it at factor `k` (the window exactly the screen's size).
std::vector<std::uint32_t> Enlarged(const std::vector<std::uint32_t>& screen, int k) {
  const int w = kScreenWidth * k;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * kScreenHeight * k);
  for (int y = 0; y < kScreenHeight * k; ++y)
    for (int x = 0; x < w; ++x)
      out[static_cast<std::size_t>(y) * w + x] =
          screen[static_cast<std::size_t>(y / k) * kScreenWidth + x / k] & 0x00FFFFFFu;
  return out;
}

std::uint64_t Hash(const std::vector<std::uint32_t>& pixels) {
  std::uint64_t h = 1469598103934665603ULL;
  for (std::uint32_t p : pixels) h = (h ^ (p & 0x00FFFFFFu)) * 1099511628211ULL;
  return h;
}

struct Way {
  bool render;
  bool sharedMemory;
  int scale;
};

// Printed by name, so the cases' names never show a value's padding bytes.
void PrintTo(const Way& way, std::ostream* out) {
  *out << (way.render ? "RENDER" : "scaled copy") << (way.sharedMemory ? ", MIT-SHM" : ", PutImage")
       << ", factor " << way.scale;
}

std::string WayName(const ::testing::TestParamInfo<Way>& info) {
  return std::string(info.param.render ? "Render" : "ScaledCopy") +
         (info.param.sharedMemory ? "Shm" : "PutImage") + "Scale" +
         std::to_string(info.param.scale);
}

// An Xvfb, a connection of the presenter's own and a mapped window exactly the scaled screen's
// size, as the back end opens it.
class PresenterTest : public ::testing::TestWithParam<Way> {
protected:
  void Start(int scale) {
    if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
    m_server = std::make_unique<XServer>("2048x2048x24");
    if (!m_server->Running()) GTEST_SKIP() << "Xvfb did not start";
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(m_server->Display().c_str(), &screenNumber);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    m_conn = std::make_unique<Connection>(c, screenNumber, m_server->Display());
    m_scale = scale;
    m_window = xcb_generate_id(c);
    const std::uint32_t values[] = {kBorderColour};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, m_conn->Screen().root, 0, 0,
                      static_cast<std::uint16_t>(Width()), static_cast<std::uint16_t>(Height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, m_conn->Screen().root_visual,
                      XCB_CW_BACK_PIXEL, values);
    xcb_map_window(c, m_window);
    RoundTrip(c);
  }
  void Open(bool render, bool sharedMemory) {
    m_presenter = std::make_unique<Presenter>(*m_conn, m_window, sharedMemory, render);
    m_presenter->Resize(PixelSize{Width(), Height()});
    ASSERT_EQ(m_presenter->Placement().scale, m_scale);
  }
  int Width() const { return kScreenWidth * m_scale; }
  int Height() const { return kScreenHeight * m_scale; }
  std::vector<std::uint32_t> Shown() const {
    return m_server->Pixels(m_window, 0, 0, Width(), Height());
  }
  static void RoundTrip(xcb_connection_t* c) {
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  }

  std::unique_ptr<XServer> m_server;
  std::unique_ptr<Connection> m_conn;
  xcb_window_t m_window = 0;
  int m_scale = 1;
  std::unique_ptr<Presenter> m_presenter;
};

TEST_P(PresenterTest, ShowsTheScreenEnlargedExactlyAndThenOnlyWhatChanged) {
  const Way way = GetParam();
  Start(way.scale);
  Open(way.render, way.sharedMemory);
  EXPECT_EQ(m_presenter->ScalesOnServer(), way.render);
  // Shared memory serves only the scaled copy, where the enlarged pixels are many.
  EXPECT_EQ(m_presenter->SharesMemory(), !way.render && way.sharedMemory);

  std::vector<std::uint32_t> screen = Pattern(1);
  const ScreenRect whole{0, 0, kScreenWidth, kScreenHeight};
  m_presenter->Show(screen, std::span(&whole, 1), true);
  EXPECT_TRUE(Shown() == Enlarged(screen, way.scale));

  // Two small changes far apart (and one partly off the screen): only they are new.
  const std::vector<std::uint32_t> next = Pattern(77);
  const ScreenRect changes[] = {{3, 5, 40, 9}, {200, 290, 260, 330}};
  for (const ScreenRect& r : changes)
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, kScreenHeight); ++y)
      for (int x = std::max(r.left, 0); x < std::min(r.right, kScreenWidth); ++x)
        screen[static_cast<std::size_t>(y) * kScreenWidth + x] =
            next[static_cast<std::size_t>(y) * kScreenWidth + x];
  m_presenter->Show(screen, changes, false);
  EXPECT_TRUE(Shown() == Enlarged(screen, way.scale));
}

// A frame changed in three bands across the whole height reaches the window as one drawing of
// their bounding box (the server may report one drawing more than once, but always the same
// area); the old way sent each band, and each quarter of the screen, as requests of their own
// with a round trip between them, each reported as an area of its own.
TEST_P(PresenterTest, AFrameOfManyChangesReachesTheWindowInOneDrawingRequest) {
  const Way way = GetParam();
  Start(way.scale);
  Open(way.render, way.sharedMemory);
  std::vector<std::uint32_t> screen = Pattern(1);
  const ScreenRect whole{0, 0, kScreenWidth, kScreenHeight};
  m_presenter->Show(screen, std::span(&whole, 1), true);

  xcb_connection_t* o = m_server->Observer();
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(o, &xcb_damage_id);
  if (ext == nullptr || ext->present == 0) GTEST_SKIP() << "the X server has no DAMAGE";
  std::free(xcb_damage_query_version_reply(o, xcb_damage_query_version(o, 1, 1), nullptr));
  const xcb_damage_damage_t damage = xcb_generate_id(o);
  xcb_damage_create(o, damage, m_window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
  RoundTrip(o);

  const std::vector<std::uint32_t> next = Pattern(99);
  const ScreenRect changes[] = {{0, 0, 240, 90}, {10, 120, 230, 200}, {20, 230, 200, 320}};
  for (const ScreenRect& r : changes)
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        screen[static_cast<std::size_t>(y) * kScreenWidth + x] =
            next[static_cast<std::size_t>(y) * kScreenWidth + x];
  m_presenter->Show(screen, changes, false);
  RoundTrip(o);
  std::set<std::tuple<int, int, int, int>> areas;
  while (xcb_generic_event_t* e = xcb_poll_for_event(o)) {
    if ((e->response_type & 0x7F) == ext->first_event + XCB_DAMAGE_NOTIFY) {
      const auto* d = reinterpret_cast<const xcb_damage_notify_event_t*>(e);
      if (d->drawable == m_window)
        areas.emplace(d->area.x, d->area.y, d->area.width, d->area.height);
    }
    std::free(e);
  }
  const std::set<std::tuple<int, int, int, int>> one{{0, 0, Width(), Height()}};
  EXPECT_EQ(areas, one);
  EXPECT_TRUE(Shown() == Enlarged(screen, way.scale));
  xcb_damage_destroy(o, damage);
}

// Another client grabs the whole window after every drawing it is told of while frames that
// differ everywhere are presented one after the other: each grab is one of the frames (or the
// background before the first), never a mix of two.
TEST_P(PresenterTest, AWatcherGrabbingOnEveryDamageSeesOnlyWholeFrames) {
  const Way way = GetParam();
  Start(way.scale);
  Open(way.render, way.sharedMemory);
  constexpr int kFrames = 12;
  std::vector<std::vector<std::uint32_t>> frames;
  std::set<std::uint64_t> known;
  known.insert(Hash(
      std::vector<std::uint32_t>(static_cast<std::size_t>(Width()) * Height(), kBorderColour)));
  for (int i = 0; i < kFrames; ++i) {
    frames.push_back(Pattern(static_cast<std::uint32_t>(i * 37 + 5)));
    known.insert(Hash(Enlarged(frames.back(), way.scale)));
  }

  xcb_connection_t* w = xcb_connect(m_server->Display().c_str(), nullptr);
  ASSERT_EQ(xcb_connection_has_error(w), 0);
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(w, &xcb_damage_id);
  if (ext == nullptr || ext->present == 0) {
    xcb_disconnect(w);
    GTEST_SKIP() << "the X server has no DAMAGE";
  }
  std::free(xcb_damage_query_version_reply(w, xcb_damage_query_version(w, 1, 1), nullptr));
  const xcb_damage_damage_t damage = xcb_generate_id(w);
  xcb_damage_create(w, damage, m_window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
  RoundTrip(w);

  std::atomic<bool> done{false};
  std::vector<std::uint64_t> grabs;
  std::thread watcher([&] {
    const int fd = xcb_get_file_descriptor(w);
    while (!done.load()) {
      bool damaged = false;
      while (xcb_generic_event_t* e = xcb_poll_for_event(w)) {
        damaged = damaged || (e->response_type & 0x7F) == ext->first_event + XCB_DAMAGE_NOTIFY;
        std::free(e);
      }
      if (!damaged) {
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 5);
        continue;
      }
      auto* image = xcb_get_image_reply(w,
                                        xcb_get_image(w, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, 0, 0,
                                                      static_cast<std::uint16_t>(Width()),
                                                      static_cast<std::uint16_t>(Height()), ~0u),
                                        nullptr);
      if (image == nullptr) continue;
      const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
      grabs.push_back(Hash(
          std::vector<std::uint32_t>(data, data + static_cast<std::size_t>(Width()) * Height())));
      std::free(image);
    }
  });
  const ScreenRect whole{0, 0, kScreenWidth, kScreenHeight};
  for (int round = 0; round < 3; ++round)
    for (const auto& frame : frames) m_presenter->Show(frame, std::span(&whole, 1), round == 0);
  RoundTrip(m_conn->Get());
  // The watcher's last grabs are taken after the last frame is on the server.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  done = true;
  watcher.join();
  xcb_disconnect(w);

  ASSERT_FALSE(grabs.empty());
  int mixed = 0;
  for (std::uint64_t g : grabs) mixed += known.count(g) == 0 ? 1 : 0;
  EXPECT_EQ(mixed, 0) << "of " << grabs.size() << " grabs";
  EXPECT_EQ(grabs.back(), Hash(Enlarged(frames.back(), way.scale)));
}

INSTANTIATE_TEST_SUITE_P(Ways, PresenterTest,
                         ::testing::Values(Way{true, false, 1}, Way{true, false, 2},
                                           Way{true, true, 3}, Way{false, false, 1},
                                           Way{false, false, 2}, Way{false, true, 2},
                                           Way{false, true, 3}),
                         WayName);

}  // namespace
}  // namespace norvale::test
