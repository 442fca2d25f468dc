// Creating dialogs from templates: the window, its font and base units, the controls in
// template order and where they land, WM_INITDIALOG and the first focus, what is released on
// destruction, clean failure, the white background and the caption text.
#include <string>
#include <vector>

#include "DialogTestSupport.h"

namespace {

using namespace norvale::test;
using platform::dialog::BaseUnits;
using platform::dialog::DialogUnitsToPixels;
using platform::dialog::MulDivRound;

// Siblings come in z-order from the top. The test of template order relies on this matching the
// order of the template's items, index by index.
std::vector<HWND> Children(HWND dialog) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

std::u16string ClassOf(HWND hwnd) {
  WCHAR name[64] = {};
  GetClassName(hwnd, name, 64);
  return name;
}

// Uses a RECT as x, y, width and height, so right and bottom are not edges. DialogUnitsToPixels is
// given the same form, which lets the two results be compared field by field.
RECT RectInParent(HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  POINT topLeft{r.left, r.top};
  ScreenToClient(GetParent(child), &topLeft);
  return {topLeft.x, topLeft.y, r.right - r.left, r.bottom - r.top};  // x, y, width, height
}

// Parses the resource again to get expected values apart from the live dialog. The id must exist,
// since the lookup result is used without a check.
platform::dialog::DialogTemplate TemplateOf(WORD id) {
  const auto bytes = platform::resource::Find(Res(), RT_DIALOG_N, id);
  return platform::dialog::ParseDialogTemplate(*bytes).dialog;
}

using DialogCreate = DialogTest;

// The dialog of every control kind, made with the init parameter 77 and destroyed after the test.
class DialogFromTemplate : public DialogTest {
protected:
  // The dialog is created here, so the creation messages are already recorded when a test body
  // starts.
  void SetUp() override {
    DialogTest::SetUp();
    dialog = CreateDialogParam(Res(), MAKEINTRESOURCE(IDD_ALL_CONTROLS), nullptr, &TestDlgProc, 77);
    ASSERT_NE(dialog, nullptr);
  }
  // The dialog goes before the base fixture is torn down; the check covers a SetUp that failed to
  // create it.
  void TearDown() override {
    if (dialog) DestroyWindow(dialog);
    DialogTest::TearDown();
  }

  HFONT Font() const { return reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0)); }

  HWND dialog = nullptr;
};

TEST_F(DialogFromTemplate, IsAVisibleCaptionedPopupOfTheDialogClass) {
  EXPECT_EQ(ClassOf(dialog), u"#32770");
  EXPECT_EQ(TextOf(dialog), u"Controls");
  const auto style = static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE));
  // The mask leaves out other style bits, so the test demands these three without forbidding more.
  EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_VISIBLE), WS_POPUP | WS_CAPTION | WS_VISIBLE);
  EXPECT_EQ(GetWindowLongPtr(dialog, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(&TestDlgProc));
}

// The dialog font: the template's face and size, kept by the dialog and given to every control.
TEST_F(DialogFromTemplate, KeepsTheTemplatesFontAndGivesItToEveryControl) {
  const HFONT font = Font();
  ASSERT_NE(font, nullptr);
  LOGFONT lf{};
  ASSERT_TRUE(platform::gdi::GetFontData(font, &lf));
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"System");
  // Negative means the height of the characters rather than of the whole cell.
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  for (HWND child : Children(dialog)) {
    SCOPED_TRACE(GetDlgCtrlID(child));
    // The same handle is expected, not an equal font: the controls share the dialog's font, so it
    // must live as long as they do.
    EXPECT_EQ(SendMessage(child, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
  }
}

TEST_F(DialogFromTemplate, MakesTheControlsInTemplateOrderWithTheirClassStyleTextAndPlace) {
  ASSERT_NE(Font(), nullptr);
  // Base units depend on the font, so they are measured from the one the dialog really uses
  // instead of being written down as numbers.
  const BaseUnits units = platform::dialog::MeasureBaseUnits(Font());
  const auto t = TemplateOf(IDD_ALL_CONTROLS);
  const std::vector<HWND> children = Children(dialog);
  const std::vector<std::u16string> classes = {u"Edit",   u"Edit",   u"ListBox",
                                               u"Button", u"Static", u"Static"};
  // One entry fewer than the classes: the last static names a picture in its title, so its text is
  // not compared.
  const std::vector<std::u16string> texts = {u"", u"named", u"", u"Go", u"Hello"};
  ASSERT_EQ(children.size(), t.items.size());
  for (std::size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& item = t.items[i];
    EXPECT_EQ(GetDlgCtrlID(children[i]), item.id);
    EXPECT_EQ(ClassOf(children[i]), classes[i]);
    // The list is empty, so its scroll bar is hidden and the WS_VSCROLL bit with it.
    const bool hidesBar = classes[i] == u"ListBox" && !(item.style & LBS_DISABLENOSCROLL);
    // WS_VISIBLE is masked on both sides and left out of the comparison. For a list box without
    // LBS_DISABLENOSCROLL, WS_VSCROLL is also removed from the expected value.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(children[i], GWL_STYLE)) & ~WS_VISIBLE,
              item.style & ~WS_VISIBLE & (hidesBar ? ~WS_VSCROLL : ~DWORD{0}));
    if (i < texts.size()) {
      EXPECT_EQ(TextOf(children[i]), texts[i]);
    }
    // Position and size are converted together, with the item's cx and cy in the right and bottom
    // fields, matching what RectInParent returns.
    const RECT expected = DialogUnitsToPixels({item.x, item.y, item.cx, item.cy}, units);
    const RECT placed = RectInParent(children[i]);
    EXPECT_EQ(placed.left, expected.left);
    EXPECT_EQ(placed.top, expected.top);
    // The bitmap static sizes itself to its picture instead.
    if ((item.style & SS_TYPEMASK) != SS_BITMAP || item.windowClass.ordinal != 0x82) {
      // These fields hold width and height. The condition looks at the class as well as the style,
      // because the bits under SS_TYPEMASK mean something else for other control classes.
      EXPECT_EQ(placed.right, expected.right);
      EXPECT_EQ(placed.bottom, expected.bottom);
    }
  }
}

// The picture named by resource id in the title was loaded from this executable.
TEST_F(DialogFromTemplate, LoadsThePictureAStaticNamesByResourceId) {
  auto picture = reinterpret_cast<HBITMAP>(
      SendDlgItemMessage(dialog, IDC_PICTURE, STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(picture, nullptr);
  BITMAP bm{};
  // GetObject returns 0 for a dead handle, so this also shows that the control still holds a live
  // bitmap.
  ASSERT_NE(GetObject(picture, sizeof bm, &bm), 0);
  EXPECT_EQ(bm.bmWidth, 6);
  EXPECT_EQ(bm.bmHeight, 4);
}

// The client area is the template's size; the window is placed at the template's position.
TEST_F(DialogFromTemplate, TakesItsSizeAndPlaceFromTheTemplateInDialogUnits) {
  ASSERT_NE(Font(), nullptr);
  const BaseUnits units = platform::dialog::MeasureBaseUnits(Font());
  RECT client{};
  GetClientRect(dialog, &client);
  // Four horizontal dialog units make one base unit, and eight vertical ones do. With a base unit
  // 6 wide, 160 units become 160 * 6 / 4 = 240 pixels.
  EXPECT_EQ(client.right, MulDivRound(160, units.x, 4));
  EXPECT_EQ(client.bottom, MulDivRound(100, units.y, 8));
  RECT window{};
  GetWindowRect(dialog, &window);
  // The dialog has no owner, so the template's position counts from the screen's origin.
  EXPECT_EQ(window.left, MulDivRound(10, units.x, 4));
  EXPECT_EQ(window.top, MulDivRound(20, units.y, 8));
  EXPECT_GT(window.bottom - window.top, client.bottom);  // the caption bar lies outside it

  // 4 by 8 dialog units are exactly one base unit each way, so the result must be the base units
  // themselves, with no rounding involved.
  RECT r{4, 8, 0, 0};
  ASSERT_TRUE(MapDialogRect(dialog, &r));
  EXPECT_EQ(r, (RECT{units.x, units.y, 0, 0}));
}

// WM_SETFONT reaches the dialog procedure before WM_INITDIALOG, which names the first tab stop
// and carries the init parameter.
TEST_F(DialogFromTemplate, SendsSetFontThenInitDialogWithTheFirstTabStopAndTheParameter) {
  std::vector<UINT> order;
  for (const Call& c : Rec().calls) {
    if (c.msg == WM_SETFONT || c.msg == WM_INITDIALOG) order.push_back(c.msg);
  }
  // Comparing the whole filtered list checks the count as well as the order: a second WM_SETFONT
  // would fail too.
  EXPECT_EQ(order, (std::vector<UINT>{WM_SETFONT, WM_INITDIALOG}));
  const auto init = CallsOf(WM_INITDIALOG);
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(init[0].wParam, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_EDIT)));
  EXPECT_EQ(init[0].lParam, 77);
}

// A procedure that pumps messages inside WM_INITDIALOG (as a handler of a text's change does)
// presents nothing then: the screen without the dialog is never shown, the dialog appears whole.
TEST_F(DialogCreate, NothingIsPresentedWhileWmInitDialogPumps) {
  PlainWindow({0, 0, 240, 26});  // another window already on the screen, as the shell's bars
  static std::size_t presentedInInit;
  static platform::headless::HeadlessBackend* screen;
  screen = &backend;
  presentedInInit = 0;
  const std::size_t before = backend.Presented();
  Rec().all = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (msg == WM_INITDIALOG) {
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
      presentedInInit = screen->Presented();
    }
    return std::nullopt;
  };
  HWND dialog = CreateDialogParam(Res(), MAKEINTRESOURCE(IDD_KEYS), nullptr, &TestDlgProc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(presentedInInit, before);
  ShowWindow(dialog, SW_SHOW);
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  ASSERT_EQ(backend.Presented(), before + 1);
  RECT r{};
  GetWindowRect(dialog, &r);
  // The dialog's white client is in the one frame presented.
  EXPECT_EQ(backend.LastFrame()->at(r.right - 4, r.bottom - 4), 0xFFFFFFu);
  DestroyWindow(dialog);
}

TEST_F(DialogCreate, TrueFromInitDialogFocusesTheFirstTabStopWithItsTextSelected) {
  Rec().all = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (msg == WM_INITDIALOG) SetDlgItemText(hwnd, IDC_EDIT, u"abc");
    return std::nullopt;
  };
  HWND dialog = CreateDialogParam(Res(), MAKEINTRESOURCE(IDD_KEYS), nullptr, &TestDlgProc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_EDIT));
  DWORD start = 99, end = 99;
  SendDlgItemMessage(dialog, IDC_EDIT, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 3u);
  DestroyWindow(dialog);
}

TEST_F(DialogCreate, FalseFromInitDialogKeepsTheFocusTheProcedureChose) {
  Rec().all = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (msg != WM_INITDIALOG) return std::nullopt;
    SetFocus(GetDlgItem(hwnd, IDC_LIST));
    return FALSE;
  };
  HWND dialog = CreateDialogParam(Res(), MAKEINTRESOURCE(IDD_KEYS), nullptr, &TestDlgProc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_LIST));
  DestroyWindow(dialog);
}

// The way the dialog class of the MFC layer brings its dialog forward inside WM_INITDIALOG,
// while the dialog is still hidden: the focus must still reach the first tab stop once shown.
TEST_F(DialogCreate, ActivatedWhileHiddenStillFocusesTheFirstTabStop) {
  Rec().all = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (msg == WM_INITDIALOG) SetForegroundWindow(hwnd);
    return std::nullopt;
  };
  int focused = 0;
  Then([&] {
    focused = FocusId();
    Key(VK_ESCAPE);
  });
  EXPECT_EQ(RunDialog(IDD_KEYS), IDCANCEL);
  EXPECT_EQ(focused, IDC_EDIT);
}

TEST_F(DialogCreate, DestroyingTheDialogReleasesItsFontAndPicture) {
  const int objects = platform::gdi::LiveObjectCount();
  const int windows = platform::window::LiveWindowCount();
  HWND dialog =
      CreateDialogParam(Res(), MAKEINTRESOURCE(IDD_ALL_CONTROLS), nullptr, &TestDlgProc, 0);
  ASSERT_NE(dialog, nullptr);
  // Fetched while the dialog is alive, since a destroyed window can no longer be asked for its
  // font.
  auto font = reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
  EXPECT_TRUE(platform::gdi::IsLiveObject(font));
  EXPECT_GT(platform::gdi::LiveObjectCount(), objects);
  DestroyWindow(dialog);
  EXPECT_FALSE(platform::gdi::IsLiveObject(font));
  // Back to the count from before creation, so the picture loaded by the static is gone as well as
  // the font.
  EXPECT_EQ(platform::gdi::LiveObjectCount(), objects);
  EXPECT_EQ(platform::window::LiveWindowCount(), windows);
  // The handle is dead by now, so the call must fail on the window without needing a rectangle.
  EXPECT_FALSE(MapDialogRect(dialog, nullptr));
}

TEST_F(DialogCreate, WithoutSetFontTheSystemFontAndItsUnitsAreUsed) {
  const int objects = platform::gdi::LiveObjectCount();
  HWND dialog =
      CreateDialogParam(Res(), MAKEINTRESOURCE(IDD_SYSTEM_FONT), nullptr, &TestDlgProc, 0);
  ASSERT_NE(dialog, nullptr);
  // A null font stands for the system font, both for the dialog and for its button.
  EXPECT_EQ(SendMessage(dialog, WM_GETFONT, 0, 0), 0);
  EXPECT_EQ(SendDlgItemMessage(dialog, IDOK, WM_GETFONT, 0, 0), 0);
  // Using the system font must not create a font object that someone would have to delete.
  EXPECT_EQ(platform::gdi::LiveObjectCount(), objects);
  EXPECT_FALSE(IsWindowVisible(dialog));  // no WS_VISIBLE in the template
  const LONG base = GetDialogBaseUnits();
  RECT r{4, 8, 0, 0};
  ASSERT_TRUE(MapDialogRect(dialog, &r));
  // GetDialogBaseUnits packs the horizontal unit in the low word and the vertical one in the high
  // word, and 4 by 8 dialog units map to exactly those.
  EXPECT_EQ(r, (RECT{LOWORD(static_cast<DWORD>(base)), HIWORD(static_cast<DWORD>(base)), 0, 0}));
  DestroyWindow(dialog);
}

TEST_F(DialogCreate, OwnedDialogIsPlacedFromItsOwnersClientArea) {
  HWND owner = PlainWindow({20, 40, 200, 200});
  HWND dialog = CreateDialogParam(Res(), MAKEINTRESOURCE(IDD_ALL_CONTROLS), owner, &TestDlgProc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);
  // The template's position in dialog units; the dialog itself converts it, so its own font
  // decides the offset in pixels.
  RECT r{10, 20, 0, 0};
  MapDialogRect(dialog, &r);
  // The client origin lies inside the owner's frame, so measuring from the window's corner would
  // give a different place.
  const POINT origin = OnScreen(owner, {0, 0});
  RECT window{};
  GetWindowRect(dialog, &window);
  EXPECT_EQ(window.left, origin.x + r.left);
  EXPECT_EQ(window.top, origin.y + r.top);
}

TEST_F(DialogCreate, FailsCleanlyAndLeavesNothingBehind) {
  const int objects = platform::gdi::LiveObjectCount();
  const int windows = platform::window::LiveWindowCount();
  EXPECT_EQ(CreateDialogParam(Res(), MAKEINTRESOURCE(999), nullptr, &TestDlgProc, 0), nullptr);
  // The modal form reports failure as -1, since 0 would be indistinguishable from a dialog that
  // ended with that result.
  EXPECT_EQ(RunDialog(999), -1);

  Bytes truncated;
  // The header announces two items but one follows, so reading the template runs out of data at
  // the second.
  truncated.Header(WS_POPUP | DS_SETFONT, 2, {0, 0, 50, 50}, u"Cut")
      .Item(WS_CHILD | WS_VISIBLE, {1, 1, 10, 10}, 5, u"Button", u"x");
  EXPECT_EQ(
      platform::dialog::CreateDialogFromBytes(Res(), truncated.Data(), nullptr, &TestDlgProc, 0),
      nullptr);
  EXPECT_EQ(platform::dialog::DialogBoxFromBytes(Res(), truncated.Data(), nullptr, &TestDlgProc, 0),
            -1);

  // Here the template reads correctly and the first button can be made; the failure comes at the
  // second item, so what was already created has to be undone.
  Bytes unknownClass;
  unknownClass.Header(WS_POPUP | DS_SETFONT, 2, {0, 0, 50, 50}, u"Unknown")
      .Item(WS_CHILD | WS_VISIBLE, {1, 1, 10, 10}, 5, u"Button", u"x")
      .Item(WS_CHILD | WS_VISIBLE, {1, 12, 10, 10}, 6, u"NoSuchClass", u"y");
  EXPECT_EQ(
      platform::dialog::CreateDialogFromBytes(Res(), unknownClass.Data(), nullptr, &TestDlgProc, 0),
      nullptr);
  // A class of its own must keep the dialog's window extra; a control class does not.
  Bytes foreignClass;
  // Written field by field to put a class name in the header: style, extended style, item count,
  // position and size, then no menu, the class, the title, and the font's size and face.
  foreignClass.Dword(WS_POPUP | DS_SETFONT).Dword(0).Word(0).Word(0).Word(0).Word(50).Word(50);
  foreignClass.Word(0).String(u"Static").String(u"Foreign").Word(8).String(u"System");
  EXPECT_EQ(
      platform::dialog::CreateDialogFromBytes(Res(), foreignClass.Data(), nullptr, &TestDlgProc, 0),
      nullptr);
  // None of the failed dialogs got as far as initialising. The two counts below then cover every
  // failure above at once, so a leak in one of them shows here.
  EXPECT_TRUE(CallsOf(WM_INITDIALOG).empty());
  EXPECT_EQ(platform::gdi::LiveObjectCount(), objects);
  EXPECT_EQ(platform::window::LiveWindowCount(), windows);

  // DS_NOFAILCREATE makes the dialog without the control that could not be made.
  Bytes lenient;
  // The same two items as in the unknown class case; the added flag alone turns failure into
  // success.
  lenient.Header(WS_POPUP | DS_SETFONT | DS_NOFAILCREATE, 2, {0, 0, 50, 50}, u"Lenient")
      .Item(WS_CHILD | WS_VISIBLE, {1, 1, 10, 10}, 5, u"Button", u"x")
      .Item(WS_CHILD | WS_VISIBLE, {1, 12, 10, 10}, 6, u"NoSuchClass", u"y");
  HWND dialog =
      platform::dialog::CreateDialogFromBytes(Res(), lenient.Data(), nullptr, &TestDlgProc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(GetDlgItem(dialog, 5), nullptr);
  EXPECT_EQ(GetDlgItem(dialog, 6), nullptr);
  DestroyWindow(dialog);
}

TEST_F(DialogCreate, IndirectFormsReadATemplateByPointer) {
  const auto bytes = platform::resource::Find(Res(), RT_DIALOG_N, IDD_KEYS);
  ASSERT_TRUE(bytes);
  // A copy in its own heap block: reading past the template's end would show.
  const std::vector<std::uint8_t> copy(bytes->begin(), bytes->end());
  auto tmpl = reinterpret_cast<LPCDLGTEMPLATE>(copy.data());
  HWND dialog = CreateDialogIndirectParam(Res(), tmpl, nullptr, &TestDlgProc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TextOf(dialog), u"Keys");
  EXPECT_NE(GetDlgItem(dialog, IDC_PLAIN), nullptr);
  DestroyWindow(dialog);

  // Queued first, because the modal call blocks; Return then presses the default button, hence
  // IDOK.
  Then([&] { Key(VK_RETURN); });
  EXPECT_EQ(DialogBoxIndirectParam(Res(), tmpl, nullptr, &TestDlgProc, 0), IDOK);
}

// The dialog over a black window: its client area is erased white, the frame around it is not.
TEST_F(DialogCreate, BackgroundIsErasedWhite) {
  // A dark window behind the dialog makes white pixels count as proof, since they can only come
  // from the dialog.
  PlainWindow({0, 0, 240, 320});
  HWND dialog = CreateDialogParam(Res(), MAKEINTRESOURCE(IDD_KEYS), nullptr, &TestDlgProc, 0);
  ASSERT_NE(dialog, nullptr);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  RECT client{};
  GetClientRect(dialog, &client);
  // Two pixels in from the far corner, the last place to turn white if the erase stopped short.
  EXPECT_EQ(ScreenAt(OnScreen(dialog, {client.right - 2, client.bottom - 2})), 0xFFFFFFu);
  RECT window{};
  GetWindowRect(dialog, &window);
  // Just outside the dialog the black window must still show, so the white has not spilled over
  // the frame.
  EXPECT_EQ(ScreenAt({window.right + 2, window.bottom + 2}), 0x000000u);
}

int WhitePixelsInCaption(HWND top) {
  RECT window{};
  GetWindowRect(top, &window);
  // The top of the client area marks where the caption ends, so the scan needs no fixed caption
  // height; one pixel is left out at the borders.
  const POINT client = OnScreen(top, {0, 0});
  int white = 0;
  for (int y = window.top + 1; y < client.y - 1; ++y) {
    for (int x = window.left + 1; x < window.right - 1; ++x) {
      if (ScreenAt({x, y}) == 0xFFFFFFu) ++white;
    }
  }
  return white;
}

TEST_F(DialogCreate, CaptionBarShowsTheWindowTextInWhite) {
  HWND dialog = CreateDialogParam(Res(), MAKEINTRESOURCE(IDD_KEYS), nullptr, &TestDlgProc, 0);
  ASSERT_NE(dialog, nullptr);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  const int withText = WhitePixelsInCaption(dialog);
  // A loose lower limit, so the test does not depend on exact glyph shapes; the zero after
  // clearing the text shows that the white came from the letters.
  EXPECT_GT(withText, 10);
  SetWindowText(dialog, u"");
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(WhitePixelsInCaption(dialog), 0);
  // The bar itself keeps the caption colour.
  RECT window{};
  GetWindowRect(dialog, &window);
  // Checked once the text is gone, so no letter can cover the sampled point.
  EXPECT_EQ(ScreenAt({window.left + 40, window.top + 6}), 0x000099u);
}

}  // namespace
