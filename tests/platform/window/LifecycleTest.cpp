// Creating and destroying windows: WM_CREATE and its CREATESTRUCT, refusals, the destroy order,
// stale handles, ownership, classes, window data and the relations of the tree.
#include "WindowTestSupport.h"

namespace norvale::test {
namespace {

using LifecycleTest = WindowManagerTest;

TEST_F(LifecycleTest, DestroyGoesParentFirstForWmDestroyAndChildrenFirstForWmNcDestroy) {
  HWND p = TopLevel({0, 0, 100, 100});
  HWND a = Child(p, {0, 0, 50, 50}, 1);
  HWND a1 = Child(a, {0, 0, 10, 10}, 2);
  HWND b = Child(p, {50, 0, 100, 50}, 3);
  // Taken once all four windows exist, so the final check expects exactly four fewer.
  const int live = platform::window::LiveWindowCount();
  Rec().calls.clear();
  // During WM_DESTROY the children are still there to talk to.
  bool childAliveInParentDestroy = false;
  // Returning nullopt leaves the message to its usual handling; this handler only looks. It
  // captures locals by reference, so the destruction it watches has to happen inside this test.
  Rec().perWindow[p] = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_DESTROY) childAliveInParentDestroy = IsWindow(a1) != FALSE;
    return std::nullopt;
  };
  ASSERT_TRUE(DestroyWindow(p));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Call& c : Rec().calls) {
    if (c.msg == WM_DESTROY || c.msg == WM_NCDESTROY) order.emplace_back(c.hwnd, c.msg);
  }
  // Destruction makes two passes over the tree. WM_DESTROY goes down, p, a, a1, b, while every
  // handle still works; WM_NCDESTROY comes back up, a1, a, b, p, so a parent outlasts its
  // children.
  const std::vector<std::pair<HWND, UINT>> expected{
      {p, WM_DESTROY},    {a, WM_DESTROY},   {a1, WM_DESTROY},  {b, WM_DESTROY},
      {a1, WM_NCDESTROY}, {a, WM_NCDESTROY}, {b, WM_NCDESTROY}, {p, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(childAliveInParentDestroy);
  for (HWND h : {p, a, a1, b}) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(platform::window::LiveWindowCount(), live - 4);
}

TEST_F(LifecycleTest, CreateSendsTheCreateStructBeforeTheWindowShows) {
  HWND parent = TopLevel({0, 0, 100, 100});
  CREATESTRUCT seen{};
  // Starts as the opposite of what is expected, so the check below also fails if WM_CREATE never
  // arrives.
  BOOL visibleDuringCreate = TRUE;
  int param = 5;
  Rec().all = [&](HWND hwnd, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (msg != WM_CREATE) return std::nullopt;
    // The structure is copied because the pointer in lParam is good only while the message is
    // being handled.
    seen = *reinterpret_cast<const CREATESTRUCT*>(lParam);
    visibleDuringCreate = IsWindowVisible(hwnd);
    return 0;
  };
  // A picture control's template names its bitmap by id: the name passes through as it is.
  HWND child = CreateWindowEx(WS_EX_CLIENTEDGE, kRecorder, MAKEINTRESOURCE(130),
                              WS_CHILD | WS_VISIBLE | SS_BITMAP, 3, 4, 30, 20, parent,
                              reinterpret_cast<HMENU>(1234), nullptr, &param);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(seen.lpCreateParams, &param);
  // An integer resource is a small number in a pointer's place. It may be compared but not read as
  // a string, which is also why the window ends up with no text.
  EXPECT_EQ(seen.lpszName, MAKEINTRESOURCE(130));
  EXPECT_EQ(seen.hwndParent, parent);
  EXPECT_EQ(seen.style, static_cast<LONG>(WS_CHILD | WS_VISIBLE | SS_BITMAP));
  EXPECT_EQ(seen.dwExStyle, WS_EX_CLIENTEDGE);
  // The last two values are a width and a height, not a right and bottom edge; RECT only serves
  // here to compare four numbers at once.
  EXPECT_EQ((RECT{seen.x, seen.y, seen.cx, seen.cy}), (RECT{3, 4, 30, 20}));
  EXPECT_FALSE(visibleDuringCreate);
  EXPECT_TRUE(IsWindowVisible(child));
  // For a child window the menu argument of CreateWindowEx carries the control's id.
  EXPECT_EQ(GetDlgCtrlID(child), 1234);
  EXPECT_EQ(GetWindowTextLength(child), 0);
}

TEST_F(LifecycleTest, MinusOneFromCreateRefusesTheWindowAndDestroysIt) {
  HWND parent = TopLevel({0, 0, 100, 100});
  const int live = platform::window::LiveWindowCount();
  HWND refused = nullptr;
  Rec().all = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_CREATE) {
      // The creating call returns null, so the handler is the only place where the refused
      // window's handle can be learnt.
      refused = hwnd;
      return -1;
    }
    return std::nullopt;
  };
  EXPECT_EQ(Child(parent, {0, 0, 5, 5}), nullptr);
  EXPECT_FALSE(IsWindow(refused));
  // A refused window still gets both closing messages, so a procedure that releases things there
  // can undo what it did in WM_CREATE.
  EXPECT_EQ(MessagesOf(refused, {WM_DESTROY, WM_NCDESTROY}),
            (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  EXPECT_EQ(platform::window::LiveWindowCount(), live);
}

TEST_F(LifecycleTest, CreationIsRefusedWithoutAValidParentOrClass) {
  // Destroyed at once to obtain a handle that is not null but no longer names a window.
  HWND gone = TopLevel({0, 0, 10, 10});
  DestroyWindow(gone);
  // WS_CHILD needs a parent, so null is refused here, though a popup may be created without one.
  EXPECT_EQ(
      CreateWindowEx(0, kRecorder, u"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  EXPECT_EQ(Child(gone, {0, 0, 1, 1}), nullptr);
  // A popup may have no owner, but an owner that is given must exist.
  EXPECT_EQ(TopLevel({0, 0, 1, 1}, WS_POPUP, 0, gone), nullptr);
  EXPECT_EQ(CreateWindowEx(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                           nullptr),
            nullptr);
}

TEST_F(LifecycleTest, AStaleHandleIsRefusedEvenAfterItsSlotIsReused) {
  HWND old = TopLevel({0, 0, 10, 10});
  SetWindowLongPtr(old, GWLP_USERDATA, 77);
  DestroyWindow(old);
  HWND fresh = TopLevel({0, 0, 10, 10});  // takes the freed slot
  ASSERT_NE(fresh, nullptr);
  // The slot is the same but the handle is not, so a handle has to tell apart the successive
  // windows of one slot.
  EXPECT_NE(fresh, old);
  EXPECT_FALSE(IsWindow(old));
  EXPECT_TRUE(IsWindow(fresh));
  // The 77 stored before the destruction can no longer be read through the old handle.
  EXPECT_EQ(GetWindowLongPtr(old, GWLP_USERDATA), 0);
  EXPECT_FALSE(SetWindowText(old, u"x"));
  // If this call looked at the slot alone it would destroy `fresh`, which the next check rules
  // out.
  EXPECT_FALSE(DestroyWindow(old));
  EXPECT_TRUE(IsWindow(fresh));
}

TEST_F(LifecycleTest, DestroyingAgainWhileBeingDestroyedDoesNothing) {
  HWND p = TopLevel({0, 0, 100, 100});
  HWND c = Child(p, {0, 0, 10, 10});
  // Both the window itself and its child ask for the parent's destruction again.
  Rec().all = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_DESTROY) {
      DestroyWindow(hwnd);
      DestroyWindow(p);
    }
    return std::nullopt;
  };
  DestroyWindow(p);
  // The handlers make four nested calls, two from p and two from c, yet each of the two windows
  // gets each message once. A window whose destruction has begun must not start it again.
  EXPECT_EQ(CallsOf(WM_DESTROY).size(), 2u);
  EXPECT_EQ(CallsOf(WM_NCDESTROY).size(), 2u);
  EXPECT_FALSE(IsWindow(c));
}

TEST_F(LifecycleTest, APopupOverAWindowIsOwnedNotParentedAndGoesFirst) {
  HWND owner = TopLevel({0, 0, 100, 100});
  HWND control = Child(owner, {0, 0, 10, 10});
  // A child control is passed as the owner; the window manager climbs from it to its top level and
  // records that one.
  HWND popup = TopLevel({10, 10, 50, 50}, WS_POPUP | WS_VISIBLE, 0, control);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);  // the top level, not the control
  EXPECT_EQ(GetParent(popup), owner);
  // Owning is not containing: GetParent answers with the owner, but the popup is no descendant and
  // is its own top level.
  EXPECT_FALSE(IsChild(owner, popup));
  EXPECT_EQ(GetTopLevel(popup), popup);
  // A popup's place is in screen coordinates, not relative to its owner.
  RECT r;
  GetWindowRect(popup, &r);
  EXPECT_EQ(r, (RECT{10, 10, 50, 50}));
  Rec().calls.clear();
  DestroyWindow(owner);
  const auto destroys = CallsOf(WM_DESTROY);
  // The three are the popup, the owner and the control. The popup goes before its owner, so it
  // never outlives the window it belongs to.
  ASSERT_EQ(destroys.size(), 3u);
  EXPECT_EQ(destroys[0].hwnd, popup);
  EXPECT_EQ(destroys[1].hwnd, owner);
  EXPECT_FALSE(IsWindow(popup));
}

TEST_F(LifecycleTest, DestroyClearsFocusCaptureAndActivationInsideIt) {
  HWND other = TopLevel({0, 0, 50, 50});
  HWND top = TopLevel({0, 0, 100, 100});
  HWND c = Child(top, {0, 0, 10, 10});
  // Focus, capture and activation are all put inside `top`, so destroying it has to deal with the
  // three at once.
  SetFocus(c);
  SetCapture(c);
  ASSERT_EQ(GetActiveWindow(), top);
  DestroyWindow(top);
  EXPECT_EQ(GetFocus(), other);  // the next window is activated and takes the focus
  // The capture is only dropped. Unlike the focus and the activation, it does not pass to the next
  // window.
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetActiveWindow(), other);
}

TEST_F(LifecycleTest, ClassesAreFoundByAtomOrByNameWithoutRegardToCase) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &RecorderProc;
  wc.lpszClassName = u"Sample";
  const ATOM atom = RegisterClass(&wc);
  // Atoms for names start at 0xC000, so they cannot meet the fixed atom 0x0080 used for the system
  // class below.
  EXPECT_GE(atom, 0xC000);
  wc.lpszClassName = u"SAMPLE";
  // Names are compared without case, so SAMPLE collides with Sample, and 0 reports the refusal.
  EXPECT_EQ(RegisterClass(&wc), 0);  // the same name
  wc.lpszClassName = u"Button";
  EXPECT_EQ(platform::window::RegisterSystemClass(wc, 0x0080), 0x0080);

  // MAKEINTRESOURCE puts the atom where the class name pointer goes, so the lookup has to tell a
  // small number from a string.
  HWND byAtom = CreateWindowEx(0, MAKEINTRESOURCE(atom), u"", WS_POPUP, 0, 0, 1, 1, nullptr,
                               nullptr, nullptr, nullptr);
  HWND byName =
      CreateWindowEx(0, u"sample", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  HWND system = CreateWindowEx(0, MAKEINTRESOURCE(0x0080), u"", WS_POPUP, 0, 0, 1, 1, nullptr,
                               nullptr, nullptr, nullptr);
  HWND systemByName =
      CreateWindowEx(0, u"BUTTON", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  for (HWND h : {byAtom, byName, system, systemByName}) EXPECT_NE(h, nullptr);
  WCHAR name[16];
  // The length leaves out the terminating null, and the name comes back in the case it was
  // registered with.
  EXPECT_EQ(GetClassName(byAtom, name, 16), 6);
  EXPECT_EQ(std::u16string(name), u"Sample");

  // The class cannot go while windows use it. Both byAtom and byName belong to it, so both are
  // destroyed before the next attempt.
  EXPECT_FALSE(UnregisterClass(u"Sample", nullptr));  // windows of it are alive
  DestroyWindow(byAtom);
  DestroyWindow(byName);
  EXPECT_TRUE(UnregisterClass(MAKEINTRESOURCE(atom), nullptr));
  EXPECT_EQ(
      CreateWindowEx(0, u"Sample", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
      nullptr);
}

TEST_F(LifecycleTest, ExtraBytesHoldTheDialogSlotsAndSubclassingReplacesTheProcedure) {
  HWND w = TopLevel({0, 0, 10, 10});
  struct Slot {
    int index;
    LONG_PTR value;
  };
  // The values test the slots' width and sign: 0x1234567890 does not fit in 32 bits, and -3 must
  // come back negative. All are written before one is read, so overlapping slots would show.
  const Slot slots[] = {{DWLP_MSGRESULT, -3}, {DWLP_DLGPROC, 0x1234567890}, {DWLP_USER, 99}};
  // The call returns the value it replaces, so 0 shows that the extra bytes start out cleared.
  for (const Slot& s : slots) EXPECT_EQ(SetWindowLongPtr(w, s.index, s.value), 0);
  for (const Slot& s : slots) EXPECT_EQ(GetWindowLongPtr(w, s.index), s.value);
  EXPECT_EQ(GetWindowLongPtr(w, DLGWINDOWEXTRA), 0);  // past the extra bytes
  // This offset lies inside the extra bytes, but an eight-byte value written there would run four
  // bytes past their end, so the whole value must fit and not just its start.
  EXPECT_EQ(SetWindowLongPtr(w, DLGWINDOWEXTRA - 4, 1), 0);

  // A window procedure is a plain function pointer, so the lambda cannot capture and its state has
  // to be static. The counter is set back to 0 because statics survive a repeated run of the test.
  static WNDPROC original = nullptr;
  static int seenBySubclass = 0;
  seenBySubclass = 0;
  const auto subclass = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg == WM_USER) ++seenBySubclass;
    return CallWindowProc(original, hwnd, msg, wParam, lParam);
  };
  // Setting GWLP_WNDPROC returns the procedure it replaces, which the subclass needs to pass
  // messages on. The plus sign turns the lambda into a function pointer, which the cast requires.
  original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+subclass)));
  EXPECT_EQ(original, &RecorderProc);
  Rec().calls.clear();
  SendMessage(w, WM_USER, 0, 0);
  EXPECT_EQ(seenBySubclass, 1);
  EXPECT_EQ(MessagesOf(w), (std::vector<UINT>{WM_USER}));  // and the original still got it
}

TEST_F(LifecycleTest, ChildrenAreListedInCreationOrderAndFoundById) {
  HWND p = TopLevel({0, 0, 100, 100});
  HWND a = Child(p, {0, 0, 10, 10}, 10);
  HWND b = Child(p, {0, 0, 10, 10}, 20);
  HWND c = Child(p, {0, 0, 10, 10}, 30);
  HWND inner = Child(b, {0, 0, 5, 5}, 40);
  // GW_CHILD gives the oldest child and GW_HWNDNEXT walks towards the newest; at either end the
  // answer is null.
  EXPECT_EQ(GetWindow(p, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);
  EXPECT_EQ(GetDlgItem(p, 20), b);
  EXPECT_EQ(GetDlgItem(p, 40), nullptr);  // only direct children
  EXPECT_EQ(GetParent(inner), b);
  EXPECT_EQ(GetTopLevel(inner), p);
  // IsChild accepts a descendant at any depth, unlike GetDlgItem, but does not count a window as
  // its own child.
  EXPECT_TRUE(IsChild(p, inner));
  EXPECT_FALSE(IsChild(inner, p));
  EXPECT_FALSE(IsChild(p, p));
}

TEST_F(LifecycleTest, TheDefaultProcedureKeepsTheWindowsIcons) {
  HWND w = TopLevel({0, 0, 10, 10});
  // Made-up handle values will do, because this test only has them stored and handed back. Two
  // different ones show that the big and small icons have separate places.
  HICON big = reinterpret_cast<HICON>(static_cast<std::uintptr_t>(0x1234));
  HICON small = reinterpret_cast<HICON>(static_cast<std::uintptr_t>(0x5678));
  EXPECT_EQ(SendMessage(w, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
  EXPECT_EQ(SendMessage(w, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
  EXPECT_EQ(SendMessage(w, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
  EXPECT_EQ(SendMessage(w, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));
  // Replacing one answers with the one it replaces.
  EXPECT_EQ(SendMessage(w, WM_SETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
  // Setting a null icon clears the place.
  EXPECT_EQ(SendMessage(w, WM_GETICON, ICON_BIG, 0), 0);
}

TEST_F(LifecycleTest, TextGoesThroughTheProcedureAndStopStartsTheNextRunClean) {
  HWND w = TopLevel({0, 0, 10, 10});
  EXPECT_TRUE(SetWindowText(w, u"Hello"));
  WCHAR buf[4];
  // Four units hold three characters and the null, and the result counts the characters copied,
  // while the full length below stays 5.
  EXPECT_EQ(GetWindowText(w, buf, 4), 3);  // cut to the buffer, with its null
  EXPECT_EQ(std::u16string(buf), u"Hel");
  EXPECT_EQ(GetWindowTextLength(w), 5);
  // Each text function reaches the window as a message, so a procedure that handles these messages
  // can decide what the window's text is.
  EXPECT_EQ(MessagesOf(w, {WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH}),
            (std::vector<UINT>{WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH}));

  // A queued message, the focus and a living window are left behind on purpose, so Stop has
  // something of each kind to clear.
  PostMessage(w, WM_USER, 0, 0);
  SetFocus(w);
  platform::window::Stop();
  EXPECT_EQ(platform::window::LiveWindowCount(), 0);
  EXPECT_FALSE(IsWindow(w));
  // Starting again with the same back end and clock must bring back nothing: no queued message, no
  // focus and no registered class. Code that restarts has to register its classes again before
  // creating windows.
  platform::window::Start(backend, clock);
  EXPECT_EQ(platform::window::QueueLength(), 0u);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(
      CreateWindowEx(0, kRecorder, u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
      nullptr);  // classes went with the last run
}

}  // namespace
}  // namespace norvale::test
