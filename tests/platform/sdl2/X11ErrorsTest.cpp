// Which X errors mean the window is gone: only BadWindow or BadDrawable about the window itself.
#include "backend/sdl2/X11Errors.h"

#include <gtest/gtest.h>

#include <string>

namespace norvale::test {

using namespace platform;
using namespace platform::sdl2;

namespace {

// The X protocol's error codes (X.h's macros would clash with GoogleTest's names).
constexpr unsigned char BadWindow = 3;
constexpr unsigned char BadMatch = 8;
constexpr unsigned char BadDrawable = 9;
constexpr unsigned char BadAlloc = 11;

TEST(WindowLossMessage, OnlyTheWatchedWindowHavingGone) {
  constexpr unsigned long kWindow = 0x2a00007;
  struct Case {
    unsigned char code;
    unsigned long resource;
    unsigned long watched;
    bool gone;
  };
  const Case cases[] = {
      {BadDrawable, kWindow, kWindow, true},  // drawing into it after it was destroyed
      {BadWindow, kWindow, kWindow, true},    // asking about it
      {BadMatch, kWindow, kWindow, false},    // a wrong request, not a lost window
      {BadAlloc, kWindow, kWindow, false},
      {BadWindow, 0x2a00009, kWindow, false},  // another window (the input method's)
      {BadDrawable, 0x2a00009, kWindow, false},
      {BadWindow, kWindow, 0, false},  // nothing watched
      {BadWindow, 0, 0, false},
  };
  for (const Case& c : cases) {
    const std::string message = WindowLossMessage(c.code, c.resource, c.watched);
    EXPECT_EQ(!message.empty(), c.gone)
        << "code " << int{c.code} << " resource " << c.resource << " watched " << c.watched;
    if (c.gone) {
      EXPECT_EQ(message.find('\n'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace norvale::test
