// NORVALE_BACKEND: the two names force a back end; unset or empty is the automatic choice, and
// anything else is too, with one warning line that names the value.
#include "afx/BackendChoice.h"

#include <gtest/gtest.h>

namespace platform::afx {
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

}  // namespace
}  // namespace platform::afx
