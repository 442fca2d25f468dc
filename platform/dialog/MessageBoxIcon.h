// The message box icons, drawn with our own shapes: a red disc with a white X (error), a blue
// disc with a white "i" (information) or "?" (question), a yellow triangle with a black "!".
#pragma once

#include "win/WinTypes.h"

namespace platform::dialog {

// Draws the icon that `type`'s MB_ICON bits name into the 32 x 32 square at (left, top);
// false (and nothing drawn) when they name none.
bool DrawMessageBoxIcon(HDC hdc, int left, int top, UINT type);

}  // namespace platform::dialog
