// The message box: a modal popup with a caption, an icon drawn by our own code, the text in
// lines and one OK button; and what tests and the scripted user may see of the open boxes.
#pragma once

#include <string>
#include <vector>

#include "win/WinDefs.h"
#include "win/WinTypes.h"

// Shows the box modally over `owner` (null: the active window) and returns IDOK once it is
// closed by its button, Enter, Esc, Space or a close request. A null caption reads "Error".
int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

namespace platform::dialog {

struct OpenBox {
  HWND hwnd;
  std::u16string caption, text;
  UINT type;
};
// The boxes open now, the innermost last.
std::vector<OpenBox> OpenMessageBoxes();

}  // namespace platform::dialog
