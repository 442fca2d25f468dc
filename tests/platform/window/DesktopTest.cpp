// The desktop face: what the rooms above ask of the desktop window reaches the back end, and a
// raise asked for from another thread, before the window system runs or while it waits for
// input, is made on the program's thread with the newest request's token.
#include "window/Desktop.h"

#include <gtest/gtest.h>

#include <thread>

#include "backend/headless/HeadlessBackend.h"
#include "clock/Clock.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace {

TEST(DesktopFace, TitleIconAndClipboardReachTheBackEnd) {
  platform::VirtualClock clock;
  platform::headless::HeadlessBackend backend(clock);
  platform::window::Start(backend, clock);
  platform::window::SetDesktopTitle(u"Norvale");
  const std::uint32_t icon[] = {0xFF000000};
  platform::window::SetDesktopIcon(1, 1, icon);
  platform::window::SetDesktopClipboardText(u"Sierra");
  EXPECT_EQ(backend.Title(), u"Norvale");
  EXPECT_EQ(backend.IconWidth(), 1);
  EXPECT_EQ(backend.GetClipboardText(), u"Sierra");
  EXPECT_EQ(platform::window::DesktopClipboardText(), u"Sierra");
  platform::window::Stop();
  // Without a running window system there is no desktop window to ask.
  EXPECT_THROW(platform::window::SetDesktopTitle(u"x"), std::logic_error);
}

TEST(DesktopFace, ARaiseAskedFromAnotherThreadIsMadeWhenInputIsNextRead) {
  platform::VirtualClock clock;
  platform::headless::HeadlessBackend backend(clock);
  // Asked before the window system runs (a second start while the first copy opens its window),
  // twice: the newer one counts.
  std::thread([] {
    platform::window::RequestDesktopRaise("first");
    platform::window::RequestDesktopRaise("second");
  }).join();
  platform::window::Start(backend, clock);
  EXPECT_TRUE(backend.RaiseTokens().empty()) << "made before input was read";
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(backend.RaiseTokens(), std::vector<std::string>{"second"});

  // Asked while the program waits in GetMessage: the raise is made at the next look at input,
  // and the wait goes on until real input comes.
  backend.SetIdleHandler([&] {
    static bool asked = false;
    if (!asked) {
      asked = true;
      std::thread([] { platform::window::RequestDesktopRaise("third"); }).join();
      return true;
    }
    PostMessage(nullptr, WM_USER, 0, 0);
    return true;
  });
  ASSERT_GT(GetMessage(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  EXPECT_EQ(backend.RaiseTokens(), (std::vector<std::string>{"second", "third"}));
  platform::window::Stop();
}

}  // namespace
