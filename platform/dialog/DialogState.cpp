// The table of dialog states, keyed by window handle (handles carry a generation, so a
// destroyed dialog's key never names a new window).
#include "dialog/DialogState.h"

#include <unordered_map>

#include "gdi/Gdi.h"
#include "win/HandleTable.h"
#include "window/RunState.h"

namespace platform::dialog {

namespace {

struct DialogStates {
  std::unordered_map<std::uintptr_t, std::shared_ptr<DialogState>> byWindow;
};

std::unordered_map<std::uintptr_t, std::shared_ptr<DialogState>>& States() {
  return window::RunState<DialogStates>().byWindow;
}

}  // namespace

std::shared_ptr<DialogState> FindDialog(HWND dialog) {
  auto it = States().find(FromHandle(dialog));
  return it == States().end() ? nullptr : it->second;
}

std::shared_ptr<DialogState> AttachDialog(HWND dialog) {
  auto state = std::make_shared<DialogState>();
  States()[FromHandle(dialog)] = state;
  return state;
}

void DetachDialog(HWND dialog) {
  auto it = States().find(FromHandle(dialog));
  if (it == States().end()) return;
  std::shared_ptr<DialogState> state = std::move(it->second);
  States().erase(it);
  if (state->ownsFont && state->font) DeleteObject(state->font);
  state->font = nullptr;
  state->ownsFont = false;
}

}  // namespace platform::dialog
