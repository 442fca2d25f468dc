// The start-up's settings, read from the environment once: what the window opens with, the
// warnings for values that cannot be used, and the launcher's tokens taken out of the
// environment so that programs started later do not reuse them.
#include "start/Settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace norvale::test {

using namespace platform;
using namespace platform::start;
namespace {

// Sets (or, for null, unsets) a variable for one test and puts back what was there.
class ScopedVariable {
public:
  ScopedVariable(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedVariable() {
    if (m_old)
      ::setenv(m_name, m_old->c_str(), 1);
    else
      ::unsetenv(m_name);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
  const char* m_name;
  std::optional<std::string> m_old;
};

TEST(StartSettings, TheEnvironmentIsReadIntoTheWindowsOptions) {
  ScopedVariable backend("NORVALE_BACKEND", "x11");
  ScopedVariable scale("NORVALE_SCALE", "3");
  ScopedVariable display("DISPLAY", ":7");
  ScopedVariable wayland("WAYLAND_DISPLAY", "wayland-3");
  ScopedVariable noShm("NORVALE_X11_NOSHM", "1");
  ScopedVariable driver("SDL_VIDEODRIVER", "dummy");
  ScopedVariable token("XDG_ACTIVATION_TOKEN", "wayland-token");
  ScopedVariable startupId("DESKTOP_STARTUP_ID", "launcher-1_TIME42");
  ScopedVariable frameLog("NORVALE_FRAME_HASH_LOG", "/tmp/frames.log");

  const StartSettings settings = ReadStartSettings(u"Norvale");
  EXPECT_EQ(settings.backend, BackendSetting::X11);
  EXPECT_EQ(settings.window.title, u"Norvale");
  EXPECT_FALSE(settings.window.appId.empty());
  EXPECT_EQ(settings.window.scale, 3);
  EXPECT_EQ(settings.window.x11Display, ":7");
  EXPECT_EQ(settings.window.waylandDisplay, "wayland-3");
  EXPECT_TRUE(settings.window.x11NoSharedMemory);
  EXPECT_EQ(settings.sdlVideoDriver, "dummy");
  EXPECT_EQ(settings.waylandActivationToken, "wayland-token");
  EXPECT_EQ(settings.x11StartupId, "launcher-1_TIME42");
  EXPECT_EQ(settings.frameHashLog, "/tmp/frames.log");
  EXPECT_TRUE(settings.warnings.empty());
  // A token is for this start alone.
  EXPECT_EQ(std::getenv("XDG_ACTIVATION_TOKEN"), nullptr);
  EXPECT_EQ(std::getenv("DESKTOP_STARTUP_ID"), nullptr);
}

TEST(StartSettings, UnusableValuesGiveOneWarningEachAndTheAutomaticChoice) {
  ScopedVariable backend("NORVALE_BACKEND", "gtk");
  ScopedVariable scale("NORVALE_SCALE", "12");
  ScopedVariable noShm("NORVALE_X11_NOSHM", "yes");
  ScopedVariable display("DISPLAY", nullptr);
  const StartSettings settings = ReadStartSettings(u"Norvale");
  EXPECT_EQ(settings.backend, BackendSetting::Automatic);
  EXPECT_FALSE(settings.window.scale.has_value());
  EXPECT_FALSE(settings.window.x11NoSharedMemory);
  EXPECT_TRUE(settings.window.x11Display.empty());
  ASSERT_EQ(settings.warnings.size(), 2u);
  EXPECT_NE(settings.warnings[0].find("NORVALE_BACKEND=gtk"), std::string::npos);
  EXPECT_NE(settings.warnings[1].find("NORVALE_SCALE=12"), std::string::npos);
}

}  // namespace
}  // namespace norvale::test
