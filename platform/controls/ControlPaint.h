// The look of the controls, in the Pocket PC manner: 3D edges, focus marks, the selection
// highlight and the vertical scroll bar (its layout, its hit test and its painting).
#pragma once

#include "win/Rect.h"
#include "win/WinDefs.h"
#include "win/WinTypes.h"

namespace platform::controls {

RECT Inset(RECT rect, int by);

// Fills with a system colour (COLOR_WINDOW, COLOR_HIGHLIGHT, ...).
void FillSys(HDC hdc, const RECT& rect, int colorIndex);

// Text colour for a control's text: window text, or grey when the control is disabled.
COLORREF TextColor(bool enabled);

// A push button's frame on 3D face: raised when up, sunken while pressed, with the heavy black
// border of the default button outside the edge. Returns the rectangle left for the label.
RECT PaintButtonFrame(HDC hdc, RECT rect, bool pressed, bool isDefault);

// The dotted focus mark.
void PaintFocusMark(HDC hdc, const RECT& rect);

// A selected row or run of text: dark-blue fill; the caller draws the text in
// COLOR_HIGHLIGHTTEXT on it.
void PaintHighlight(HDC hdc, const RECT& rect);

// The vertical scroll bar of a list: an arrow button at each end and between them a track
// holding a thumb whose length is the visible share of the rows. Everything fitting disables it.
enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollBarLayout {
  RECT bar{};
  RECT up{};
  RECT down{};
  RECT track{};
  RECT thumb{};  // empty when there is no thumb
  bool enabled = false;
  int maxTop = 0;
};

// `bar` in the coordinates the caller hit-tests and paints in; `count` rows of which `page`
// fit, the first shown being `top`.
ScrollBarLayout LayoutScrollBar(RECT bar, int count, int page, int top);
ScrollPart HitScrollBar(const ScrollBarLayout& layout, POINT pt);
// The top row that puts the thumb's top edge at `thumbTop` (pixels, as in the layout).
int TopForThumb(const ScrollBarLayout& layout, int thumbTop);

// `pressed` shows an arrow button held down.
void PaintScrollBar(HDC hdc, const ScrollBarLayout& layout, ScrollPart pressed);

}  // namespace platform::controls
