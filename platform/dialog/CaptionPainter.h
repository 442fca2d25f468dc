// The caption bar's text: the window manager fills the bar of a top-level window with a
// caption, and this draws the window's text on it in white bold.
#pragma once

#include "win/WinTypes.h"

namespace platform::dialog {

void PaintCaption(HWND topLevel, HDC hdc, const RECT& bar);
// Hands PaintCaption to the window manager.
void InstallCaptionPainter();

}  // namespace platform::dialog
