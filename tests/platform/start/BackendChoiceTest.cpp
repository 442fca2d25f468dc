// NORVALE_BACKEND: the two names force a back end; unset or empty is the automatic choice, and
// anything else is too, with one warning line that names the value.
#include "start/BackendChoice.h"

#include <gtest/gtest.h>

namespace platform::start {
namespace {

TEST(BackendChoiceTest, SettingNamesABackEndOrFallsBackToTheAutomaticChoice) {
  struct Case {
    const char* value;
    BackendSetting expected;
    bool warns;
  };
  const Case cases[] = {
      {nullptr, BackendSetting::Automatic, false}, {"", BackendSetting::Automatic, false},
      {"x11", BackendSetting::X11, false},         {"sdl2", BackendSetting::Sdl2, false},
      {"X11", BackendSetting::Automatic, true},    {"wayland", BackendSetting::Automatic, true},
      {"sdl2 ", BackendSetting::Automatic, true},
  };
  for (const Case& c : cases) {
    std::string warning;
    EXPECT_EQ(ParseBackendSetting(c.value, &warning), c.expected) << (c.value ? c.value : "unset");
    EXPECT_EQ(!warning.empty(), c.warns) << warning;
    if (c.warns) {
      EXPECT_NE(warning.find(c.value), std::string::npos) << warning;
      EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
    }
  }
}

TEST(BackendChoiceTest, OnlyAnInvisibleSdlDriverShowsNoWindow) {
  struct Case {
    BackendSetting setting;
    const char* display;
    const char* driver;
    bool shows;
  };
  const Case cases[] = {
      // The X11 back end shows its window whatever SDL is told.
      {BackendSetting::X11, nullptr, "dummy", true},
      {BackendSetting::X11, ":0", "offscreen", true},
      // The automatic choice takes X11 where a display is named, else SDL2.
      {BackendSetting::Automatic, ":0", "dummy", true},
      {BackendSetting::Automatic, nullptr, "dummy", false},
      {BackendSetting::Automatic, "", "offscreen", false},
      {BackendSetting::Automatic, nullptr, nullptr, true},
      {BackendSetting::Automatic, nullptr, "wayland", true},
      {BackendSetting::Sdl2, ":0", "dummy", false},
      {BackendSetting::Sdl2, ":0", "x11", true},
      {BackendSetting::Sdl2, nullptr, nullptr, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BackendShowsWindow(c.setting, c.display, c.driver), c.shows)
        << static_cast<int>(c.setting) << " " << (c.display ? c.display : "(no display)") << " "
        << (c.driver ? c.driver : "(no driver)");
}

}  // namespace
}  // namespace platform::start
