// A list box whose row cannot be stored answers LB_ERRSPACE and keeps its rows. Allocations of
// a row's size are made to fail here by this executable's own operator new.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "ControlFixture.h"
#include "window/Window.h"

namespace {

// Allocations at least this large fail while set; the window system's own allocations during
// a SendMessage are far smaller than the row used below.
std::size_t g_failFrom = 0;

}  // namespace

void* operator new(std::size_t size) {
  if (g_failFrom != 0 && size >= g_failFrom) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace norvale::test {

namespace {

class ListBoxMemory : public ControlFixture {};

TEST_F(ListBoxMemory, ARowThatCannotBeStoredIsRefused) {
  HWND list = Make(u"ListBox", u"", WS_BORDER | WS_VSCROLL, RECT{10, 10, 110, 70}, 1);
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"kept"));
  SendMessage(list, LB_SETCURSEL, 0, 0);
  const std::u16string huge(20000, u'x');
  g_failFrom = 30000;
  const LRESULT added = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(huge.c_str()));
  const LRESULT inserted =
      SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(huge.c_str()));
  g_failFrom = 0;
  EXPECT_EQ(added, LB_ERRSPACE);
  EXPECT_EQ(inserted, LB_ERRSPACE);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0) << "the selection did not move";
  // With memory again, the same row goes in.
  EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(huge.c_str())), 1);
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 1, 0), 20000);
}

}  // namespace
}  // namespace norvale::test
