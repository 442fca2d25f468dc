// The modal loop: GetMessage, IsDialogMessage, else translate and dispatch, until the end flag
// is set; EndDialog only sets it, so a dialog ends once the running handler has returned.
#include "dialog/ModalLoop.h"

#include <algorithm>
#include <vector>

#include "dialog/Dialog.h"
#include "dialog/DialogCreate.h"
#include "dialog/DialogFocus.h"
#include "dialog/DialogState.h"
#include "window/RunState.h"
#include "window/Window.h"

namespace platform::dialog {

namespace {

// The dialogs whose modal loops are running, innermost last.
struct ModalLoops {
  std::vector<HWND> dialogs;
};

std::vector<HWND>& ModalStack() {
  return window::RunState<ModalLoops>().dialogs;
}

// Keeps the stack right however the loop is left.
class ModalEntry {
public:
  explicit ModalEntry(HWND dialog) : m_dialog(dialog) { ModalStack().push_back(dialog); }
  ~ModalEntry() {
    auto& stack = ModalStack();
    stack.erase(std::remove(stack.begin(), stack.end(), m_dialog), stack.end());
  }
  ModalEntry(const ModalEntry&) = delete;
  ModalEntry& operator=(const ModalEntry&) = delete;

private:
  HWND m_dialog;
};

// Whether `owner`, or a window that owns it, is a dialog that has been ended.
bool OwnerEnded(HWND owner) {
  int hops = 0;
  for (HWND h = owner; h != nullptr && hops < 64; h = GetWindow(h, GW_OWNER), ++hops) {
    if (auto state = FindDialog(h); state && state->ended) return true;
  }
  return false;
}

}  // namespace

HWND ModalOwner(HWND parent) {
  if (parent == nullptr || !IsWindow(parent)) return nullptr;
  return GetTopLevel(parent);
}

INT_PTR RunModal(HWND dialog, HWND owner) {
  auto state = FindDialog(dialog);
  if (!state) return -1;
  const bool disableOwner = owner != nullptr && IsWindowEnabled(owner);
  // Disabling the owner takes the focus from it; a dialog owner remembers first where it was,
  // so the focus comes back to the same control.
  if (owner != nullptr && FindDialog(owner)) SaveFocus(owner);
  if (disableOwner) EnableWindow(owner, FALSE);

  // A dialog that ends while a modal window runs over it could not leave its own loop until that
  // window had gone, and the window would be left over nothing: it closes with the dialog. One
  // opened over a dialog that had already ended (from a handler still running) is modal as usual.
  const bool ownerEndedBefore = OwnerEnded(owner);
  {
    ModalEntry entry(dialog);
    // A dialog that ended inside WM_INITDIALOG is never shown.
    if (!state->ended) {
      ShowWindow(dialog, SW_SHOWNORMAL);
      FocusAfterShow(dialog);
    }
    while (!state->ended && IsWindow(dialog) && (ownerEndedBefore || !OwnerEnded(owner))) {
      MSG msg{};
      const BOOL got = GetMessage(&msg, nullptr, 0, 0);
      if (got == 0) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (got < 0) break;
      if (!IsDialogMessage(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
  }

  const INT_PTR result = state->ended ? state->result : 0;
  // The owner comes back before the dialog goes, so activation falls to it and not elsewhere.
  if (disableOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) ShowWindow(dialog, SW_HIDE);
  if (owner != nullptr && IsWindow(owner)) SetActiveWindow(owner);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

HWND CurrentModalDialog() {
  const auto& stack = ModalStack();
  return stack.empty() ? nullptr : stack.back();
}

INT_PTR DialogBoxFromBytes(HINSTANCE instance, std::span<const std::uint8_t> bytes, HWND parent,
                           DLGPROC dialogProc, LPARAM initParam) {
  const TemplateResult parsed = ParseDialogTemplate(bytes);
  if (!parsed.Ok()) return -1;
  HWND dialog = CreateDialogFromTemplate(parsed.dialog, instance, parent, dialogProc, initParam,
                                         ShowMode::Later);
  if (dialog == nullptr) return -1;
  return RunModal(dialog, ModalOwner(parent));
}

}  // namespace platform::dialog

INT_PTR DialogBoxParam(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC dialogProc,
                       LPARAM initParam) {
  using namespace platform::dialog;
  const auto bytes = FindDialogResource(instance, templateName);
  if (bytes.empty()) return -1;
  return DialogBoxFromBytes(instance, bytes, parent, dialogProc, initParam);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent,
                               DLGPROC dialogProc, LPARAM initParam) {
  using namespace platform::dialog;
  const TemplateResult parsed = ParseUnsized(dialogTemplate);
  if (!parsed.Ok()) return -1;
  HWND dialog = CreateDialogFromTemplate(parsed.dialog, instance, parent, dialogProc, initParam,
                                         ShowMode::Later);
  if (dialog == nullptr) return -1;
  return RunModal(dialog, ModalOwner(parent));
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  auto state = platform::dialog::FindDialog(dialog);
  if (!state) return FALSE;
  state->ended = true;
  state->result = result;
  return TRUE;
}
