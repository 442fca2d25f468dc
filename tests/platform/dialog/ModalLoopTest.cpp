// The modal loop: the owner disabled while it runs and back (and active) before the dialog
// goes; EndDialog seen only once the running handler has returned, even from a nested pump; a
// message box nested in a handler; a WM_QUIT in a nested loop posted again for the outer one.
#include <string>
#include <vector>

#include "DialogTestSupport.h"

namespace {

using namespace norvale::test;

using ModalLoop = DialogTest;

constexpr UINT kEndFromInside = WM_APP + 1;

TEST_F(ModalLoop, OwnerIsDisabledWhileItRunsAndBackBeforeTheDialogGoes) {
  HWND owner = PlainWindow({0, 0, 240, 320});
  ASSERT_EQ(GetActiveWindow(), owner);
  HWND seen = nullptr;
  BOOL ownerEnabledWhileOpen = TRUE;
  BOOL ownerEnabledAtDestroy = FALSE;
  Rec().all = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (msg == WM_DESTROY) ownerEnabledAtDestroy = IsWindowEnabled(owner);
    return std::nullopt;
  };
  Then([&] {
    seen = platform::dialog::CurrentModalDialog();
    ownerEnabledWhileOpen = IsWindowEnabled(owner);
    EXPECT_EQ(GetWindow(seen, GW_OWNER), owner);
    EXPECT_EQ(GetActiveWindow(), seen);
    Key(VK_ESCAPE);
  });
  EXPECT_EQ(RunDialog(IDD_KEYS, owner), IDCANCEL);
  EXPECT_NE(seen, nullptr);
  EXPECT_FALSE(ownerEnabledWhileOpen);
  EXPECT_TRUE(ownerEnabledAtDestroy);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_FALSE(IsWindow(seen));
  EXPECT_EQ(platform::dialog::CurrentModalDialog(), nullptr);
}

TEST_F(ModalLoop, EndDialogInANestedPumpEndsTheDialogOnlyAfterTheHandlerReturns) {
  std::vector<std::string> events;
  Rec().all = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (msg == kEndFromInside) {
      events.push_back("EndDialog");
      EndDialog(hwnd, 42);
      return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == IDC_FIRST_OF_GROUP) {
      events.push_back("handler starts");
      PostMessage(hwnd, kEndFromInside, 0, 0);
      Pump();
      // Still open and shown: the loop has not had its turn yet.
      if (IsWindow(hwnd) && IsWindowVisible(hwnd)) events.push_back("still open after the pump");
      Sleep(300);
      Pump();
      events.push_back("handler returns");
      return TRUE;
    }
    if (msg == WM_DESTROY) events.push_back("destroyed");
    return std::nullopt;
  };
  HWND dialog = nullptr;
  Then([&] {
    dialog = platform::dialog::CurrentModalDialog();
    Tap(GetDlgItem(dialog, IDC_FIRST_OF_GROUP));
  });
  EXPECT_EQ(RunDialog(IDD_KEYS), 42);
  EXPECT_EQ(events,
            (std::vector<std::string>{"handler starts", "EndDialog", "still open after the pump",
                                      "handler returns", "destroyed"}));
  EXPECT_EQ(clock.NowMs() >= 300, true);
}

// The notice opened from a handler, answered either way a user would.
TEST_F(ModalLoop, MessageBoxInAHandlerIsModalOverTheDialog) {
  for (const bool byClick : {false, true}) {
    SCOPED_TRACE(byClick ? "click on OK" : "Enter");
    ClearSteps();
    Rec() = Recording{};
    int boxResult = 0;
    Rec().all = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
      if (msg == WM_COMMAND && LOWORD(wParam) == IDC_FIRST_OF_GROUP) {
        boxResult = MessageBox(hwnd, u"Must select one row", nullptr, MB_OK | MB_ICONERROR);
        return TRUE;
      }
      return std::nullopt;
    };
    HWND dialog = nullptr;
    HWND box = nullptr;
    Then([&] {
      dialog = platform::dialog::CurrentModalDialog();
      Tap(GetDlgItem(dialog, IDC_FIRST_OF_GROUP));
    });
    Then([&] {
      const auto boxes = platform::dialog::OpenMessageBoxes();
      ASSERT_EQ(boxes.size(), 1u);
      box = boxes[0].hwnd;
      EXPECT_EQ(boxes[0].caption, u"Error");
      EXPECT_EQ(boxes[0].text, u"Must select one row");
      EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONERROR);
      EXPECT_EQ(platform::dialog::CurrentModalDialog(), box);
      EXPECT_EQ(GetWindow(box, GW_OWNER), dialog);
      EXPECT_FALSE(IsWindowEnabled(dialog));
      EXPECT_EQ(GetFocus(), GetDlgItem(box, IDOK));
      if (byClick) {
        Tap(GetDlgItem(box, IDOK));
      } else {
        Key(VK_RETURN);
      }
    });
    int focusAfter = 0;
    Then([&] {
      EXPECT_TRUE(platform::dialog::OpenMessageBoxes().empty());
      EXPECT_FALSE(IsWindow(box));
      EXPECT_TRUE(IsWindowEnabled(dialog));
      EXPECT_EQ(GetActiveWindow(), dialog);
      EXPECT_EQ(platform::dialog::CurrentModalDialog(), dialog);
      focusAfter = FocusId();
      Key(VK_ESCAPE);
    });
    EXPECT_EQ(RunDialog(IDD_KEYS), IDCANCEL);
    EXPECT_EQ(boxResult, IDOK);
    // The button that was clicked to open the box has the focus again.
    EXPECT_EQ(focusAfter, IDC_FIRST_OF_GROUP);
    EXPECT_EQ(StepsLeft(), 0u);
  }
}

// The desktop's close request, made while a box is in front, is for the dialog under it: the
// dialog ends, and the box over it closes with it, before the handler that opened it returns.
// A box opened by a handler after its dialog has ended is modal as usual and waits for its
// answer.
TEST_F(ModalLoop, CloseRequestUnderABoxEndsTheDialogAndTheBoxWithIt) {
  for (const bool endedFirst : {false, true}) {
    SCOPED_TRACE(endedFirst ? "box opened after the dialog ended" : "box open at the close");
    ClearSteps();
    Rec() = Recording{};
    std::vector<std::string> events;
    Rec().all = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
      if (msg == WM_COMMAND && LOWORD(wParam) == IDC_FIRST_OF_GROUP) {
        if (endedFirst) EndDialog(hwnd, 9);
        events.push_back("box " + std::to_string(MessageBox(hwnd, u"?", u"Box", MB_OK)));
        return TRUE;
      }
      if (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        events.push_back("cancel");
        EndDialog(hwnd, IDCANCEL);
        return TRUE;
      }
      return std::nullopt;
    };
    Then([&] { Tap(GetDlgItem(platform::dialog::CurrentModalDialog(), IDC_FIRST_OF_GROUP)); });
    Then([&] {
      ASSERT_EQ(platform::dialog::OpenMessageBoxes().size(), 1u);
      CloseRequest();
    });
    if (endedFirst) {
      // The close went to the dialog, which had ended already; the box is still up.
      Then([&] {
        EXPECT_EQ(platform::dialog::OpenMessageBoxes().size(), 1u);
        Key(VK_RETURN);
      });
    }
    const INT_PTR result = RunDialog(IDD_KEYS);
    events.push_back("dialog " + std::to_string(result));
    // The close is the dialog's cancel, handled inside the box's loop; the box returns its one
    // answer, and the dialog the cancel's result.
    EXPECT_EQ(events, (std::vector<std::string>{"cancel", "box 1", "dialog 2"}));
    EXPECT_EQ(StepsLeft(), 0u);
    EXPECT_TRUE(platform::dialog::OpenMessageBoxes().empty());
    EXPECT_EQ(platform::dialog::CurrentModalDialog(), nullptr);
  }
}

TEST_F(ModalLoop, QuitInANestedLoopIsPostedAgainForTheOuterOne) {
  std::vector<std::string> events;
  Rec().all = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (msg == WM_COMMAND && LOWORD(wParam) == IDC_FIRST_OF_GROUP) {
      MessageBox(hwnd, u"inner", u"Box", MB_OK);
      events.push_back("box returned");
      return TRUE;
    }
    return std::nullopt;
  };
  Then([&] { Tap(GetDlgItem(platform::dialog::CurrentModalDialog(), IDC_FIRST_OF_GROUP)); });
  Then([&] {
    EXPECT_EQ(platform::dialog::OpenMessageBoxes().size(), 1u);
    PostQuitMessage(7);
  });
  const INT_PTR result = RunDialog(IDD_KEYS);
  events.push_back("dialog returned");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"box returned", "dialog returned"}));
  EXPECT_EQ(platform::dialog::CurrentModalDialog(), nullptr);
  MSG msg{};
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(ModalLoop, EndDialogDuringInitDialogReturnsWithoutShowingOrWaiting) {
  HWND owner = PlainWindow({0, 0, 100, 100});
  Rec().all = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (msg == WM_INITDIALOG) EndDialog(hwnd, 5);
    return std::nullopt;
  };
  // No step and no script: a loop that waited would fail the run.
  EXPECT_EQ(RunDialog(IDD_KEYS, owner), 5);
  for (const Call& c : CallsOf(WM_SHOWWINDOW)) EXPECT_EQ(c.wParam, static_cast<WPARAM>(FALSE));
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(backend.WaitCount(), 0);
}

TEST_F(ModalLoop, EndDialogIsRefusedForAWindowThatIsNoDialog) {
  HWND plain = PlainWindow({0, 0, 10, 10});
  EXPECT_FALSE(EndDialog(plain, 1));
  EXPECT_FALSE(EndDialog(nullptr, 1));
}

}  // namespace
