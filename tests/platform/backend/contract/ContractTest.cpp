// The back-end contract (backend/Backend.h), held against every back end of the build: what is
// presented is what the display shows, changed rectangles included; a wake made before or
// during a wait ends it and leaves nothing behind for the next; the clipboard keeps what was
// copied; the title and the icon reach the display; the frame's close button is a close
// request; a raise reaches the display. What is particular to one back end stays in its own
// tests.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ContractSubject.h"
#include "TestScreen.h"
#include "backend/headless/HeadlessBackend.h"

namespace norvale::test {

using namespace platform;
namespace {

using namespace std::chrono_literals;

struct SubjectCase {
  const char* name;
  SubjectFactory make;
};

// Named in the tests' names by the back end's name alone.
void PrintTo(const SubjectCase& subject, std::ostream* out) {
  *out << subject.name;
}

const SubjectCase kSubjects[] = {
    {"Headless", &MakeHeadlessSubject},
    {"X11", &MakeX11Subject},
    {"Wayland", &MakeWaylandSubject},
    {"Sdl2", &MakeSdl2Subject},
};

::testing::AssertionResult SameScreen(const std::vector<std::uint32_t>& shown,
                                      const std::vector<std::uint32_t>& want) {
  if (shown.size() != want.size())
    return ::testing::AssertionFailure() << "the display shows " << shown.size() << " pixels";
  for (std::size_t i = 0; i < want.size(); ++i)
    if (shown[i] != want[i])
      return ::testing::AssertionFailure()
             << "pixel " << i % kScreenWidth << ", " << i / kScreenWidth << " is " << std::hex
             << shown[i] << ", not " << want[i];
  return ::testing::AssertionSuccess();
}

// What `read` gives once it equals `want`, or what it gave last after a second. Title and icon
// travel to the display on the back end's own connection, which another client's reads may
// overtake.
template <typename T, typename Read>
std::optional<T> Settled(Read read, const T& want) {
  std::optional<T> got = read();
  for (int i = 0; i < 200 && got && *got != want; ++i) {
    std::this_thread::sleep_for(5ms);
    got = read();
  }
  return got;
}

class BackendContract : public ::testing::TestWithParam<SubjectCase> {
protected:
  void SetUp() override {
    m_subject = GetParam().make();
    if (const std::string why = m_subject->Open(u"Norvale"); !why.empty()) GTEST_SKIP() << why;
  }
  void TearDown() override { m_subject.reset(); }

  Backend& B() { return m_subject->Get(); }

  void Present(const std::vector<std::uint32_t>& screen, std::span<const ScreenRect> changed) {
    B().Present(screen, changed);
  }

  // Takes input as a program would (waiting between polls where the back end blocks) until
  // `kind` arrives or the back end has been asked 200 times.
  bool ArrivesAsInput(InputEvent::Kind kind) {
    for (int round = 0; round < 200; ++round) {
      while (std::optional<InputEvent> event = B().PollInput())
        if (event->kind == kind) return true;
      if (!m_subject->WaitBlocks()) return false;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

  // Says whether the next WaitInput waits for a wake that is made only later: one left over from
  // before would end it at once, before the wake below is made.
  ::testing::AssertionResult NextWaitWaitsForAWake() {
    if (!m_subject->WaitBlocks()) {
      // Nothing scripted and nothing to wake it: the headless back end fails the run.
      try {
        B().WaitInput();
      } catch (const headless::ScriptExhausted&) {
        return ::testing::AssertionSuccess();
      }
      return ::testing::AssertionFailure() << "the wait ended on a wake that was used already";
    }
    std::atomic<bool> woken{false};
    std::thread waker([&] {
      std::this_thread::sleep_for(50ms);
      woken = true;
      B().Wake();
    });
    B().WaitInput();
    const bool waited = woken.load();
    waker.join();
    if (!waited) return ::testing::AssertionFailure() << "the wait ended before the wake";
    return ::testing::AssertionSuccess();
  }

  std::unique_ptr<ContractSubject> m_subject;
};

TEST_P(BackendContract, WhatIsPresentedIsShownChangedRectanglesIncluded) {
  const std::vector<std::uint32_t> first = Pattern(0);
  const ScreenRect whole{0, 0, kScreenWidth, kScreenHeight};
  Present(first, std::span(&whole, 1));
  EXPECT_TRUE(SameScreen(m_subject->ShownScreen(), first));

  // Two rectangles change, one of them on the screen's edges; only they are named.
  std::vector<std::uint32_t> second = first;
  const ScreenRect changed[] = {{10, 20, 50, 33}, {200, 300, kScreenWidth, kScreenHeight}};
  const std::vector<std::uint32_t> other = Pattern(91);
  for (const ScreenRect& r : changed)
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * kScreenWidth + x;
        second[i] = other[i];
      }
  Present(second, changed);
  EXPECT_TRUE(SameScreen(m_subject->ShownScreen(), second));
}

TEST_P(BackendContract, AWakeBeforeTheWaitEndsItOnceTwoWakesIncluded) {
  B().Wake();
  B().Wake();
  B().WaitInput();  // at once: the test would hang otherwise
  EXPECT_TRUE(NextWaitWaitsForAWake());
}

TEST_P(BackendContract, AWakeFromAnotherThreadEndsAWaitInProgressAndNoneIsLeftBehind) {
  if (!m_subject->WaitBlocks()) GTEST_SKIP() << "this back end's wait does not block";
  EXPECT_TRUE(NextWaitWaitsForAWake());
  EXPECT_TRUE(NextWaitWaitsForAWake());
}

TEST_P(BackendContract, TheClipboardKeepsWhatWasCopiedInUtf16) {
  for (const std::u16string& text :
       {std::u16string(u"Sierra (SEE-AIR-RAH)"), std::u16string(u"Gr\u00fc\u00dfe \U0001F600"),
        std::u16string(20000, u'x')}) {
    B().SetClipboardText(text);
    EXPECT_EQ(B().GetClipboardText(), text) << text.size();
  }
}

TEST_P(BackendContract, TheTitleAndTheIconReachTheDisplay) {
  const auto title = [&] { return m_subject->ShownTitle(); };
  EXPECT_EQ(Settled(title, std::u16string(u"Norvale")).value_or(u"Norvale"), u"Norvale");
  const std::u16string changed = u"Speller \u2014 \u00fc \U0001F600";
  B().SetTitle(changed);
  EXPECT_EQ(Settled(title, changed).value_or(changed), changed);

  const std::uint32_t icon[] = {0xFF112233, 0x80445566, 0x00000000, 0xFFFFFFFF};
  B().SetIcon(2, 2, icon);
  // Sizes the pixels do not add up to are ignored, never read past.
  B().SetIcon(3, 3, icon);
  B().SetIcon(0, 2, icon);
  B().SetIcon(-1, -1, icon);
  const std::vector<std::uint32_t> shown = {2, 2, 0xFF112233, 0x80445566, 0, 0xFFFFFFFF};
  EXPECT_EQ(Settled([&] { return m_subject->ShownIcon(); }, shown).value_or(shown), shown);
}

TEST_P(BackendContract, TheFramesCloseButtonIsACloseRequest) {
  m_subject->CloseFromTheFrame();
  EXPECT_TRUE(ArrivesAsInput(InputEvent::Kind::CloseRequest));
}

TEST_P(BackendContract, ARaiseWithOrWithoutATokenReachesTheDisplay) {
  m_subject->WatchRaises();
  B().Raise("norvale-test-token_TIME1234");
  B().Raise({});
  if (const std::optional<int> raises = m_subject->RaisesSeen()) {
    EXPECT_EQ(*raises, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryBackEnd, BackendContract, ::testing::ValuesIn(kSubjects),
                         [](const auto& subject) { return std::string(subject.param.name); });

}  // namespace
}  // namespace norvale::test
