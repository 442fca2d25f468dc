// The dialog keyboard through the modal loop and the headless back end: Tab and Shift+Tab in
// template order with wrapping, the controls that keep keys for themselves, Enter, Esc and a
// close request, arrows within a group, and the characters navigation keys would make.
#include <string>
#include <vector>

#include "DialogTestSupport.h"

namespace {

using namespace norvale::test;

using DialogKeyboard = DialogTest;

TEST_F(DialogKeyboard, TabAndShiftTabVisitTheTabStopsInTemplateOrderAndWrap) {
  // Skipped: the disabled and the hidden button, and the texts, which are no tab stops.
  std::vector<int> trail;
  const std::vector<std::pair<unsigned, bool>> keys = {
      {VK_TAB, false}, {VK_TAB, false}, {VK_TAB, false}, {VK_TAB, false}, {VK_TAB, true},
      {VK_TAB, true},  {VK_TAB, true},  {VK_TAB, true},  {VK_TAB, true}};
  for (const auto& [vk, shift] : keys) {
    Then([&, vk = vk, shift = shift] {
      trail.push_back(FocusId());
      Key(vk, shift);
    });
  }
  Then([&] {
    trail.push_back(FocusId());
    Key(VK_ESCAPE);
  });
  EXPECT_EQ(RunDialog(IDD_KEYS), IDCANCEL);
  EXPECT_EQ(trail, (std::vector<int>{IDC_EDIT, IDC_LIST, IDC_FIRST_OF_GROUP, IDC_SECOND_OF_GROUP,
                                     IDC_EDIT, IDC_SECOND_OF_GROUP, IDC_FIRST_OF_GROUP, IDC_LIST,
                                     IDC_EDIT, IDC_SECOND_OF_GROUP}));
}

TEST_F(DialogKeyboard, TabbingIntoAnEditSelectsItsText) {
  DWORD start = 99, end = 99;
  Rec().all = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (msg == WM_INITDIALOG) SetDlgItemText(hwnd, IDC_EDIT, u"hello");
    return std::nullopt;
  };
  Then([&] {
    SendDlgItemMessage(GetParent(GetFocus()), IDC_EDIT, EM_SETSEL, 2, 2);
    Key(VK_TAB, true);  // to the second button, at the end
  });
  Then([&] { Key(VK_TAB); });  // and round to the edit
  Then([&] {
    SendMessage(GetFocus(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                reinterpret_cast<LPARAM>(&end));
    Key(VK_ESCAPE);
  });
  RunDialog(IDD_KEYS);
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 5u);
}

// A control of the test's own that asks for Tab (or for every key) keeps it.
LRESULT KeyEaterProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_GETDLGCODE) return GetWindowLongPtr(hwnd, GWLP_USERDATA);
  if (msg == WM_KEYDOWN || msg == WM_CHAR) {
    Rec().calls.push_back({hwnd, msg, wParam, lParam});
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(DialogKeyboard, AControlThatWantsAKeyKeepsIt) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &KeyEaterProc;
  wc.lpszClassName = u"KeyEater";
  ASSERT_NE(RegisterClass(&wc), 0);
  struct Case {
    LRESULT code;
    unsigned key;
    bool kept;
  };
  const Case cases[] = {
      {DLGC_WANTTAB, VK_TAB, true},        {DLGC_WANTALLKEYS, VK_TAB, true},
      {DLGC_WANTALLKEYS, VK_RETURN, true}, {DLGC_WANTALLKEYS, VK_ESCAPE, true},
      {DLGC_WANTARROWS, VK_TAB, false},    {DLGC_WANTTAB, VK_RETURN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ClearSteps();
    Rec().calls.clear();
    HWND eater = nullptr;
    Rec().all = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<INT_PTR> {
      if (msg != WM_INITDIALOG) return std::nullopt;
      eater = CreateWindowEx(0, u"KeyEater", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 10, 10,
                             hwnd, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(77)),
                             nullptr, nullptr);
      SetWindowLongPtr(eater, GWLP_USERDATA, c.code);
      SetFocus(eater);
      return FALSE;
    };
    int focusAfter = 0;
    Then([&] { Key(c.key); });
    Then([&] {
      focusAfter = FocusId();
      // Whatever the key did, end the dialog.
      EndDialog(GetParent(eater), 100);
      PostMessage(GetParent(eater), WM_NULL, 0, 0);
    });
    const INT_PTR result = RunDialog(IDD_KEYS);
    std::vector<UINT> got;
    for (const Call& call : Rec().calls) {
      if (call.hwnd == eater) got.push_back(call.msg);
    }
    if (c.kept) {
      EXPECT_EQ(result, 100);
      EXPECT_EQ(focusAfter, 77);
      EXPECT_EQ(got, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
    } else {
      EXPECT_TRUE(got.empty());
      if (c.key == VK_TAB) {
        EXPECT_EQ(focusAfter, IDC_EDIT);
      } else {
        EXPECT_EQ(result, IDOK);
      }
    }
  }
}

TEST_F(DialogKeyboard, EnterEscAndCloseArriveAsButtonClicks) {
  struct Case {
    const char* what;
    WORD dialog;
    std::function<void()> input;
    int expected;
    bool setDefId = false;
    bool answerDefId = false;  // the procedure answers DM_GETDEFID through DWLP_MSGRESULT
  };
  const std::vector<Case> cases = {
      {"Enter without a default button", IDD_KEYS, [this] { Key(VK_RETURN); }, IDOK},
      {"Enter with a default button", IDD_DEFAULT_BUTTON, [this] { Key(VK_RETURN); }, IDC_DEFAULT},
      {"Enter after DM_SETDEFID", IDD_KEYS, [this] { Key(VK_RETURN); }, IDC_SECOND_OF_GROUP, true},
      {"Enter with DM_GETDEFID answered by the procedure", IDD_KEYS, [this] { Key(VK_RETURN); },
       IDC_FIRST_OF_GROUP, false, true},
      {"Esc", IDD_KEYS, [this] { Key(VK_ESCAPE); }, IDCANCEL},
      {"Esc with a default button", IDD_DEFAULT_BUTTON, [this] { Key(VK_ESCAPE); }, IDCANCEL},
      {"close request", IDD_KEYS, [this] { CloseRequest(); }, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearSteps();
    Rec() = Recording{};
    std::u16string editText = u"unread";
    Rec().all = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
      if (msg == WM_INITDIALOG && c.setDefId) SendMessage(hwnd, DM_SETDEFID, c.expected, 0);
      if (msg == DM_GETDEFID && c.answerDefId) {
        SetWindowLongPtr(hwnd, DWLP_MSGRESULT,
                         MAKELPARAM(static_cast<WORD>(c.expected), DC_HASDEFID));
        return TRUE;
      }
      if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        editText = TextOf(GetDlgItem(hwnd, IDC_EDIT));
      }
      return std::nullopt;
    };
    Then(c.input);
    EXPECT_EQ(RunDialog(c.dialog), c.expected);
    std::vector<Call> commands;
    for (const Call& call : CallsOf(WM_COMMAND)) {
      if (HIWORD(call.wParam) == BN_CLICKED) commands.push_back(call);
    }
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(static_cast<WORD>(c.expected), BN_CLICKED));
    // The click comes from the button of that id when the dialog has one.
    EXPECT_EQ(commands[0].lParam == 0, c.expected == IDOK || c.expected == IDCANCEL);
    // Nothing of the key reached the focused edit as a character.
    EXPECT_EQ(editText, u"");
  }
}

TEST_F(DialogKeyboard, ArrowsMoveWithinAGroupUnlessTheControlWantsThem) {
  Rec().all = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (msg != WM_INITDIALOG) return std::nullopt;
    for (const char16_t* row : {u"a", u"b", u"c"}) {
      SendDlgItemMessage(hwnd, IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    }
    SendDlgItemMessage(hwnd, IDC_LIST, LB_SETCURSEL, 0, 0);
    return std::nullopt;
  };
  std::vector<int> trail;
  LRESULT selection = -1;
  HWND dialog = nullptr;
  Then([&] {
    dialog = GetParent(GetFocus());
    SetFocus(GetDlgItem(dialog, IDC_FIRST_OF_GROUP));
    Key(VK_RIGHT);
  });
  for (unsigned key : {VK_RIGHT, VK_LEFT, VK_DOWN}) {
    Then([&, key] {
      trail.push_back(FocusId());
      Key(key);
    });
  }
  Then([&] {
    trail.push_back(FocusId());
    SetFocus(GetDlgItem(dialog, IDC_LIST));
    Key(VK_DOWN);
  });
  Then([&] {
    trail.push_back(FocusId());
    selection = SendDlgItemMessage(dialog, IDC_LIST, LB_GETCURSEL, 0, 0);
    Key(VK_ESCAPE);
  });
  RunDialog(IDD_KEYS);
  // The group is the two buttons: the text after them opens the next one.
  EXPECT_EQ(trail, (std::vector<int>{IDC_SECOND_OF_GROUP, IDC_FIRST_OF_GROUP, IDC_SECOND_OF_GROUP,
                                     IDC_FIRST_OF_GROUP, IDC_LIST}));
  EXPECT_EQ(selection, 1);
}

// Characters that a translated Tab, Enter or Esc makes are swallowed unless the control asks
// for them; other text gets through. Messages for windows outside the dialog are left to the
// caller.
TEST_F(DialogKeyboard, IsDialogMessageSwallowsNavigationCharacters) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &KeyEaterProc;
  wc.lpszClassName = u"KeyEater";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND dialog = CreateDialogParam(Res(), MAKEINTRESOURCE(IDD_KEYS), nullptr, &TestDlgProc, 0);
  ASSERT_NE(dialog, nullptr);
  HWND eater = CreateWindowEx(0, u"KeyEater", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, dialog,
                              nullptr, nullptr, nullptr);
  struct Case {
    LRESULT code;
    char16_t ch;
    bool reaches;
  };
  const Case cases[] = {
      {DLGC_WANTCHARS, u'\t', false}, {DLGC_WANTCHARS, u'\r', false},
      {DLGC_WANTCHARS, 0x1B, false},  {DLGC_WANTCHARS, u'a', true},
      {DLGC_WANTTAB, u'\t', true},    {DLGC_WANTALLKEYS, u'\r', true},
      {DLGC_WANTALLKEYS, 0x1B, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ch));
    SetWindowLongPtr(eater, GWLP_USERDATA, c.code);
    Rec().calls.clear();
    MSG msg{eater, WM_CHAR, c.ch, 1, 0, {}};
    EXPECT_TRUE(IsDialogMessage(dialog, &msg));
    EXPECT_EQ(Rec().calls.size(), c.reaches ? 1u : 0u);
  }
  HWND other = PlainWindow({0, 0, 10, 10});
  MSG outside{other, WM_KEYDOWN, VK_TAB, 1, 0, {}};
  EXPECT_FALSE(IsDialogMessage(dialog, &outside));
  DestroyWindow(dialog);
}

TEST_F(DialogKeyboard, GetNextDlgItemFunctionsWalkTheirOrder) {
  HWND dialog = CreateDialogParam(Res(), MAKEINTRESOURCE(IDD_KEYS), nullptr, &TestDlgProc, 0);
  ASSERT_NE(dialog, nullptr);
  auto item = [&](int id) { return GetDlgItem(dialog, id); };
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), item(IDC_EDIT));
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, TRUE), item(IDC_SECOND_OF_GROUP));
  EXPECT_EQ(GetNextDlgTabItem(dialog, item(IDC_EDIT), FALSE), item(IDC_LIST));
  EXPECT_EQ(GetNextDlgTabItem(dialog, item(IDC_EDIT), TRUE), item(IDC_SECOND_OF_GROUP));
  // A control that is no tab stop still has a place to start from.
  EXPECT_EQ(GetNextDlgTabItem(dialog, item(IDC_TEXT), FALSE), item(IDC_FIRST_OF_GROUP));
  EXPECT_EQ(GetNextDlgGroupItem(dialog, item(IDC_SECOND_OF_GROUP), FALSE),
            item(IDC_FIRST_OF_GROUP));
  EXPECT_EQ(GetNextDlgGroupItem(dialog, item(IDC_FIRST_OF_GROUP), TRUE), item(IDC_SECOND_OF_GROUP));
  // The first group runs from the edit to the text: the disabled and hidden buttons are passed.
  EXPECT_EQ(GetNextDlgGroupItem(dialog, item(IDC_EDIT), FALSE), item(IDC_LIST));
  EXPECT_EQ(GetNextDlgGroupItem(dialog, item(IDC_LIST), FALSE), item(IDC_EDIT));
  // A control alone in its group stays.
  EXPECT_EQ(GetNextDlgGroupItem(dialog, item(IDC_PLAIN), FALSE), item(IDC_PLAIN));

  EXPECT_EQ(SendDlgItemMessage(dialog, IDC_FIRST_OF_GROUP, WM_GETTEXTLENGTH, 0, 0), 3);
  EXPECT_EQ(SendDlgItemMessage(dialog, 4242, WM_GETTEXTLENGTH, 0, 0), 0);
  WCHAR buffer[8] = {u'?'};
  EXPECT_EQ(GetDlgItemText(dialog, IDC_SECOND_OF_GROUP, buffer, 8), 3u);
  EXPECT_EQ(std::u16string(buffer), u"Two");
  EXPECT_EQ(GetDlgItemText(dialog, 4242, buffer, 8), 0u);
  EXPECT_EQ(buffer[0], u'\0');
  DestroyWindow(dialog);
}

}  // namespace
