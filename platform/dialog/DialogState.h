// What the dialog manager keeps for each dialog window beyond its window extra: its font and
// base units, the focus to restore, the default id and the end flag of its modal loop.
#pragma once

#include <memory>
#include <optional>

#include "dialog/DialogUnits.h"
#include "win/WinTypes.h"

namespace platform::dialog {

struct DialogState {
  HFONT font = nullptr;  // null: the system font
  bool ownsFont = false;
  BaseUnits units;
  HWND lastFocus = nullptr;
  std::optional<WORD> defaultId;  // set by DM_SETDEFID
  bool ended = false;
  INT_PTR result = 0;
};

// Shared, so a modal loop still reads the end flag of a dialog destroyed under it.
std::shared_ptr<DialogState> FindDialog(HWND dialog);
std::shared_ptr<DialogState> AttachDialog(HWND dialog);
// Forgets the dialog and deletes the font it owns (at WM_NCDESTROY, once its controls are gone).
void DetachDialog(HWND dialog);

}  // namespace platform::dialog
