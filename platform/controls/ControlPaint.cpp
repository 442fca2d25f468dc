// The shared look of the controls: edges, focus marks, highlight and the scroll bar.
#include "controls/ControlPaint.h"

#include <algorithm>

#include "gdi/Gdi.h"
#include "window/Window.h"

namespace platform::controls {

namespace {

// A thumb is never shorter than this, so it stays easy to grab with a stylus.
constexpr int kMinThumb = 8;

int Height(const RECT& r) {
  return r.bottom - r.top;
}
int Width(const RECT& r) {
  return r.right - r.left;
}

// A filled triangle pointing up or down, drawn row by row so every pixel is exact (no
// smoothing on so small a glyph).
void PaintArrowGlyph(HDC hdc, const RECT& box, bool up, bool enabled, int shift) {
  const int rows = std::max(2, std::min(Width(box), Height(box)) / 4 + 1);
  const int cx = box.left + Width(box) / 2 + shift;
  const int top = box.top + (Height(box) - rows) / 2 + shift;
  const HBRUSH brush = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  for (int i = 0; i < rows; ++i) {
    const int half = up ? i : rows - 1 - i;
    const RECT row{cx - half, top + i, cx + half + 1, top + i + 1};
    FillRect(hdc, &row, brush);
  }
}

void PaintArrowButton(HDC hdc, RECT box, bool up, bool enabled, bool pressed) {
  FillSys(hdc, box, COLOR_BTNFACE);
  if (pressed) {
    FrameRect(hdc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
  } else {
    RECT edge = box;
    DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT);
  }
  PaintArrowGlyph(hdc, box, up, enabled, pressed ? 1 : 0);
}

}  // namespace

RECT Inset(RECT rect, int by) {
  return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

void FillSys(HDC hdc, const RECT& rect, int colorIndex) {
  FillRect(hdc, &rect, GetSysColorBrush(colorIndex));
}

COLORREF TextColor(bool enabled) {
  return GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
}

RECT PaintButtonFrame(HDC hdc, RECT rect, bool pressed, bool isDefault) {
  FillSys(hdc, rect, COLOR_BTNFACE);
  if (isDefault) {
    FrameRect(hdc, &rect, GetSysColorBrush(COLOR_3DDKSHADOW));
    rect = Inset(rect, 1);
  }
  RECT edge = rect;
  DrawEdge(hdc, &edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  return Inset(rect, 2);
}

void PaintFocusMark(HDC hdc, const RECT& rect) {
  if (Width(rect) > 0 && Height(rect) > 0) DrawFocusRect(hdc, &rect);
}

void PaintHighlight(HDC hdc, const RECT& rect) {
  FillSys(hdc, rect, COLOR_HIGHLIGHT);
}

ScrollBarLayout LayoutScrollBar(RECT bar, int count, int page, int top) {
  ScrollBarLayout layout;
  layout.bar = bar;
  const int arrow = std::min(Width(bar), Height(bar) / 2);
  layout.up = RECT{bar.left, bar.top, bar.right, bar.top + arrow};
  layout.down = RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom};
  layout.track = RECT{bar.left, layout.up.bottom, bar.right, layout.down.top};
  page = std::max(page, 1);
  layout.maxTop = std::max(count - page, 0);
  layout.enabled = layout.maxTop > 0;
  const int trackLength = Height(layout.track);
  if (layout.enabled && trackLength >= kMinThumb) {
    const long long share = static_cast<long long>(trackLength) * page / count;
    const int thumbLength = std::clamp(static_cast<int>(share), kMinThumb, trackLength);
    const int travel = trackLength - thumbLength;
    const int clampedTop = std::clamp(top, 0, layout.maxTop);
    // Rounded both here and in TopForThumb, so a thumb let go where it is shows the same rows.
    const int offset = static_cast<int>(
        (static_cast<long long>(travel) * clampedTop + layout.maxTop / 2) / layout.maxTop);
    layout.thumb = RECT{bar.left, layout.track.top + offset, bar.right,
                        layout.track.top + offset + thumbLength};
  }
  return layout;
}

ScrollPart HitScrollBar(const ScrollBarLayout& layout, POINT pt) {
  if (!Contains(layout.bar, pt)) return ScrollPart::None;
  if (Contains(layout.up, pt)) return ScrollPart::LineUp;
  if (Contains(layout.down, pt)) return ScrollPart::LineDown;
  if (!layout.enabled) return ScrollPart::None;
  if (Height(layout.thumb) == 0) {
    // No room for a thumb: the upper half of the track pages up, the lower half down.
    return pt.y < layout.track.top + Height(layout.track) / 2 ? ScrollPart::PageUp
                                                              : ScrollPart::PageDown;
  }
  if (pt.y < layout.thumb.top) return ScrollPart::PageUp;
  if (pt.y >= layout.thumb.bottom) return ScrollPart::PageDown;
  return ScrollPart::Thumb;
}

int TopForThumb(const ScrollBarLayout& layout, int thumbTop) {
  const int travel = Height(layout.track) - Height(layout.thumb);
  if (travel <= 0 || layout.maxTop == 0) return 0;
  const int offset = std::clamp(thumbTop - static_cast<int>(layout.track.top), 0, travel);
  // Rounded to the nearest row so the thumb lands where it was let go.
  return static_cast<int>((static_cast<long long>(offset) * layout.maxTop + travel / 2) / travel);
}

void PaintScrollBar(HDC hdc, const ScrollBarLayout& layout, ScrollPart pressed) {
  // A track lighter than the face, so the thumb stands out from it as on the device.
  FillSys(hdc, layout.track, COLOR_3DLIGHT);
  if (Height(layout.thumb) > 0) {
    FillSys(hdc, layout.thumb, COLOR_BTNFACE);
    RECT edge = layout.thumb;
    DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT);
  }
  PaintArrowButton(hdc, layout.up, true, layout.enabled, pressed == ScrollPart::LineUp);
  PaintArrowButton(hdc, layout.down, false, layout.enabled, pressed == ScrollPart::LineDown);
}

}  // namespace platform::controls
