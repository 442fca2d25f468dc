// The message box: what it records, how it is built and placed, every way it closes (all give
// IDOK; the desktop's close request goes past it to its owner, see the modal loop), its owner
// (given or the active window) disabled meanwhile, and the drawn icons.
#include <functional>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "text/Text.h"

namespace {

using namespace norvale::test;

using MessageBoxTest = DialogTest;

// Gives the last recorded box, which is the innermost one when boxes are nested, or null when none
// is open. It has to be called from a step: once MessageBox has returned, its box is no longer in
// the record.
HWND OpenBox() {
  const auto boxes = platform::dialog::OpenMessageBoxes();
  return boxes.empty() ? nullptr : boxes.back().hwnd;
}

TEST_F(MessageBoxTest, IsACaptionedPopupWithOneFocusedOkButton) {
  HWND owner = PlainWindow({0, 0, 240, 320});
  // MessageBox returns only after the box has closed, so the checks are queued first and run from
  // inside its loop. The step has to end by closing the box, or the call below would go on
  // waiting.
  Then([&] {
    HWND box = OpenBox();
    ASSERT_NE(box, nullptr);
    const auto style = static_cast<DWORD>(GetWindowLong(box, GWL_STYLE));
    // WS_CAPTION is itself two bits, WS_BORDER and WS_DLGFRAME, so the result is compared with the
    // whole mask; a test for non-zero would accept a box with only a border.
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION), WS_POPUP | WS_CAPTION);
    EXPECT_EQ(TextOf(box), u"Error");  // a null caption
    EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
    EXPECT_FALSE(IsWindowEnabled(owner));
    HWND button = GetWindow(box, GW_CHILD);
    ASSERT_NE(button, nullptr);
    // The first child has no sibling after it, so the button is the only child window; the text
    // and the exclamation icon are not controls of their own.
    EXPECT_EQ(GetWindow(button, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetDlgCtrlID(button), IDOK);
    EXPECT_EQ(TextOf(button), u"OK");
    WCHAR name[16] = {};
    GetClassName(button, name, 16);
    EXPECT_EQ(std::u16string(name), u"Button");
    EXPECT_EQ(GetFocus(), button);
    EXPECT_EQ(platform::dialog::CurrentModalDialog(), box);
    Key(VK_RETURN);
  });
  EXPECT_EQ(MessageBox(owner, u"text", nullptr, MB_OK | MB_ICONEXCLAMATION), IDOK);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(MessageBoxTest, EveryWayOfClosingItReturnsIdOk) {
  // The key presses ignore the handle they are given and depend on the box having the focus.
  // WM_CLOSE is posted, not sent, so the box gets it from its queue and not from within the step.
  const std::vector<std::pair<const char*, std::function<void(HWND)>>> ways = {
      {"Enter", [this](HWND) { Key(VK_RETURN); }},
      {"Esc", [this](HWND) { Key(VK_ESCAPE); }},
      {"Space", [this](HWND) { Key(VK_SPACE); }},
      {"click on OK", [this](HWND box) { Tap(GetDlgItem(box, IDOK)); }},
      {"WM_CLOSE", [](HWND box) { PostMessage(box, WM_CLOSE, 0, 0); }},
  };
  HWND owner = PlainWindow({0, 0, 240, 320});
  // Both counts are taken with the owner already there and no box yet open, so each pass must come
  // back to the same numbers; a window or GDI object left behind is reported under the way of
  // closing that left it.
  const int windows = platform::window::LiveWindowCount();
  const int objects = platform::gdi::LiveObjectCount();
  for (const auto& [what, close] : ways) {
    SCOPED_TRACE(what);
    ClearSteps();
    // Before C++20 a lambda cannot capture a structured binding by name, so the function is copied
    // into a capture of its own.
    Then([&, close = close] {
      // A failed ASSERT leaves only this lambda, not the test, but that is enough to keep close
      // from being called with a null box.
      ASSERT_EQ(platform::dialog::OpenMessageBoxes().size(), 1u);
      close(OpenBox());
    });
    EXPECT_EQ(MessageBox(owner, u"Hello", u"Norvale", MB_OK | MB_ICONINFORMATION), IDOK);
    // Shows that the step did run; a box that returned IDOK at once, without waiting for an
    // answer, would pass the check above.
    EXPECT_EQ(StepsLeft(), 0u);
    EXPECT_TRUE(platform::dialog::OpenMessageBoxes().empty());
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(platform::window::LiveWindowCount(), windows);
    EXPECT_EQ(platform::gdi::LiveObjectCount(), objects);
  }
}

TEST_F(MessageBoxTest, WithoutOwnerTheActiveWindowOwnsIt) {
  PlainWindow({0, 0, 240, 320});
  // The second window takes the activation from the first, so the test can tell the active window
  // from one that merely exists.
  HWND active = PlainWindow({10, 10, 200, 200});
  ASSERT_EQ(GetActiveWindow(), active);
  Then([&] {
    EXPECT_EQ(GetWindow(OpenBox(), GW_OWNER), active);
    EXPECT_FALSE(IsWindowEnabled(active));
    Key(VK_RETURN);
  });
  EXPECT_EQ(MessageBox(nullptr, u"Hello", u"Cap", MB_OK), IDOK);
  EXPECT_TRUE(IsWindowEnabled(active));
}

TEST_F(MessageBoxTest, RecordsNestedBoxesInnermostLast) {
  HWND owner = PlainWindow({0, 0, 240, 320});
  std::vector<std::u16string> captions;
  // This step does not finish until the inner box closes. The second step therefore runs inside
  // the inner loop and answers that box, and the third answers the outer one.
  Then([&] { MessageBox(OpenBox(), u"inner", u"Two", MB_OK | MB_ICONQUESTION); });
  Then([&] {
    for (const auto& box : platform::dialog::OpenMessageBoxes()) captions.push_back(box.caption);
    // Index 0 is the outer box, disabled because it is the owner of the inner one.
    EXPECT_FALSE(IsWindowEnabled(platform::dialog::OpenMessageBoxes()[0].hwnd));
    Key(VK_RETURN);
  });
  Then([&] { Key(VK_RETURN); });
  EXPECT_EQ(MessageBox(owner, u"outer", u"One", MB_OK), IDOK);
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"One", u"Two"}));
}

struct Placed {
  RECT window;
  RECT client;
};

class MessageBoxGeometry : public DialogTest {
protected:
  // Copies both rectangles while the box is open, since its handle is of no use after MessageBox
  // returns. The window rectangle is in screen coordinates, the client one starts at 0, 0.
  Placed Measure(const char16_t* text, UINT type) {
    Placed placed{};
    Then([&] {
      HWND box = OpenBox();
      GetWindowRect(box, &placed.window);
      GetClientRect(box, &placed.client);
      Key(VK_RETURN);
    });
    MessageBox(nullptr, text, u"Size", type);
    return placed;
  }
  static int Width(const RECT& r) { return r.right - r.left; }
  static int Height(const RECT& r) { return r.bottom - r.top; }
};

TEST_F(MessageBoxGeometry, IsSizedToItsTextCappedAndCentredOnTheScreen) {
  // These three have no icon on purpose: its 32 pixels would set the height for short texts, and a
  // second 13-pixel line (26 in all) would not make the box higher.
  const Placed one = Measure(u"a", MB_OK);
  const Placed two = Measure(u"a\nb", MB_OK);
  const Placed three = Measure(u"a\nb\nc", MB_OK);
  // A new memory DC has the system font selected, so tmHeight is the line height expected of the
  // box.
  TEXTMETRIC tm{};
  HDC hdc = CreateCompatibleDC(nullptr);
  GetTextMetrics(hdc, &tm);
  DeleteDC(hdc);
  // Each line of text makes the box one line higher.
  EXPECT_EQ(Height(two.window) - Height(one.window), tm.tmHeight);
  EXPECT_EQ(Height(three.window) - Height(two.window), tm.tmHeight);

  const Placed notice = Measure(
      u"Copyright (C) 2026 The Norvale authors\nhttps://norvale.example.org\nWrite a string then "
      u"press translate button to obtain Phonetic words\nFinally select one row and press Morse "
      u"button to observe morse char; moreover press Sign to observe sign language",
      MB_OK | MB_ICONINFORMATION);
  for (const Placed& p : {one, two, three, notice}) {
    EXPECT_LE(Width(p.window), 224);
    // The division drops half a pixel when the space left is odd: a width of 101 gives 139 / 2 =
    // 69, with 70 pixels on the right.
    EXPECT_EQ(p.window.left, (240 - Width(p.window)) / 2);
    EXPECT_EQ(p.window.top, (320 - Height(p.window)) / 2);
  }
  EXPECT_GT(Width(notice.window), Width(one.window));
  // The two long lines are wrapped: more than four lines' height.
  EXPECT_GT(Height(notice.client), 6 * tm.tmHeight);
}

// The icon's square is at the client's top left, inset by the margin; its colours are read
// from the screen while the box is open.
TEST_F(MessageBoxTest, DrawsTheIconOfItsType) {
  constexpr std::uint32_t kWhite = 0xFFFFFF, kRed = 0xCC0000, kBlue = 0x0040C0, kYellow = 0xFFCC00,
                          kBlack = 0x000000;
  struct Probe {
    POINT at;  // in the icon's 32 x 32 square
    std::uint32_t color;
  };
  struct Case {
    const char* what;
    UINT type;
    std::vector<Probe> probes;
  };
  // The last case probes places where other types have colour and expects the plain background.
  // Without an icon the text moves to the margin, but 16 rows down is below its single line.
  const std::vector<Case> cases = {
      {"error",
       MB_ICONERROR,
       {{{16, 16}, kWhite}, {{16, 3}, kRed}, {{3, 16}, kRed}, {{10, 10}, kWhite}}},
      {"information",
       MB_ICONINFORMATION,
       {{{16, 20}, kWhite}, {{16, 8}, kWhite}, {{6, 16}, kBlue}}},
      {"exclamation",
       MB_ICONEXCLAMATION,
       {{{16, 14}, kBlack}, {{16, 24}, kBlack}, {{16, 27}, kYellow}, {{8, 25}, kYellow}}},
      {"question", MB_ICONQUESTION, {{{3, 16}, kBlue}, {{28, 16}, kBlue}}},
      {"no icon", MB_OK, {{{16, 16}, kWhite}, {{3, 16}, kWhite}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearSteps();
    std::vector<std::uint32_t> seen;
    Then([&] {
      HWND box = OpenBox();
      // The 8 is the margin before the icon, so probe {16, 3} is read at client point (24, 11).
      for (const Probe& p : c.probes)
        seen.push_back(ScreenAt(OnScreen(box, {8 + p.at.x, 8 + p.at.y})));
      Key(VK_RETURN);
    });
    MessageBox(nullptr, u"Look", u"Icon", c.type);
    // Had the step not run, seen would be empty and the loop below would pass without comparing
    // anything.
    ASSERT_EQ(seen.size(), c.probes.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i], c.probes[i].color) << "probe " << i;
    }
  }
}

}  // namespace
