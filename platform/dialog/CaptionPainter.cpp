// Drawing the window text on a caption bar: the system face in bold, white, left-aligned and
// centred vertically, cut off at the bar's end.
#include "dialog/CaptionPainter.h"

#include <string>

#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "text/Text.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace platform::dialog {

namespace {
constexpr int kTextIndent = 4;
}  // namespace

void PaintCaption(HWND topLevel, HDC hdc, const RECT& bar) {
  const int length = GetWindowTextLength(topLevel);
  if (length <= 0) return;
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  text.resize(static_cast<std::size_t>(GetWindowText(topLevel, text.data(), length + 1)));

  LOGFONT lf = gdi::SystemFontData();
  lf.lfWeight = FW_BOLD;
  HFONT bold = CreateFontIndirect(&lf);
  HGDIOBJ oldFont = bold ? SelectObject(hdc, bold) : nullptr;
  const COLORREF oldColor = SetTextColor(hdc, RGB(255, 255, 255));
  const int oldMode = SetBkMode(hdc, TRANSPARENT);
  RECT area{bar.left + kTextIndent, bar.top, bar.right - kTextIndent, bar.bottom};
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &area,
           DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetBkMode(hdc, oldMode);
  SetTextColor(hdc, oldColor);
  if (oldFont) SelectObject(hdc, oldFont);
  if (bold) DeleteObject(bold);
}

void InstallCaptionPainter() {
  window::SetCaptionPainter(&PaintCaption);
}

}  // namespace platform::dialog
