// NORVALE_BACKEND: the three names force a back end; unset or empty is the automatic choice, and
// anything else is too, with one warning line that names the value.
#include "start/BackendChoice.h"

#include <gtest/gtest.h>

namespace norvale::test {

using namespace platform;
using namespace platform::start;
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
      {"wayland", BackendSetting::Wayland, false}, {"Wayland", BackendSetting::Automatic, true},
      {"X11", BackendSetting::Automatic, true},    {"sdl2 ", BackendSetting::Automatic, true},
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
    const char* wayland;
    const char* display;
    const char* driver;
    bool shows;
  };
  const Case cases[] = {
      // The native back ends show their window whatever SDL is told.
      {BackendSetting::X11, nullptr, nullptr, "dummy", true},
      {BackendSetting::X11, nullptr, ":0", "offscreen", true},
      {BackendSetting::Wayland, nullptr, nullptr, "dummy", true},
      // The automatic choice takes Wayland or X11 where a compositor or display is named, else
      // SDL2.
      {BackendSetting::Automatic, nullptr, ":0", "dummy", true},
      {BackendSetting::Automatic, "wayland-0", nullptr, "dummy", true},
      {BackendSetting::Automatic, "", nullptr, "dummy", false},
      {BackendSetting::Automatic, nullptr, nullptr, "dummy", false},
      {BackendSetting::Automatic, nullptr, "", "offscreen", false},
      {BackendSetting::Automatic, nullptr, nullptr, nullptr, true},
      {BackendSetting::Automatic, nullptr, nullptr, "wayland", true},
      {BackendSetting::Sdl2, "wayland-0", ":0", "dummy", false},
      {BackendSetting::Sdl2, nullptr, ":0", "x11", true},
      {BackendSetting::Sdl2, nullptr, nullptr, nullptr, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BackendShowsWindow(c.setting, c.wayland, c.display, c.driver), c.shows)
        << static_cast<int>(c.setting) << " " << (c.wayland ? c.wayland : "(no compositor)") << " "
        << (c.display ? c.display : "(no display)") << " " << (c.driver ? c.driver : "(no driver)");
}

}  // namespace
}  // namespace norvale::test
