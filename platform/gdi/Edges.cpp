// DrawEdge: the classic 3D borders (raised, sunken, etched, bump) drawn one pixel per border
// with the 3D colours, on the sides that BF_* names.
#include "gdi/Canvas.h"
#include "gdi/Color.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"

using namespace platform;
using namespace platform::gdi;

namespace {

struct BorderColors {
  COLORREF topLeft;
  COLORREF bottomRight;
};

void Fill(const Canvas& canvas, const RECT& r, COLORREF color) {
  const std::uint32_t pixel = ToPixel(color);
  canvas.ForEachPixel(r, [pixel](std::uint32_t& p) { p = pixel; });
}

// One border ring of one pixel. The bottom and right sides own the corners they share with the
// top and left sides, as on the classic look: the top-right and bottom-left corner pixels of a
// raised edge are dark.
void DrawBorder(const Canvas& canvas, const RECT& r, UINT sides, BorderColors colors) {
  const LONG rightEnd = r.right - ((sides & BF_RIGHT) ? 1 : 0);
  const LONG bottomEnd = r.bottom - ((sides & BF_BOTTOM) ? 1 : 0);
  if (sides & BF_TOP) Fill(canvas, {r.left, r.top, rightEnd, r.top + 1}, colors.topLeft);
  if (sides & BF_LEFT) Fill(canvas, {r.left, r.top, r.left + 1, bottomEnd}, colors.topLeft);
  if (sides & BF_BOTTOM) {
    Fill(canvas, {r.left, r.bottom - 1, r.right, r.bottom}, colors.bottomRight);
  }
  if (sides & BF_RIGHT) Fill(canvas, {r.right - 1, r.top, r.right, r.bottom}, colors.bottomRight);
}

RECT Shrink(const RECT& r, UINT sides) {
  return {r.left + ((sides & BF_LEFT) ? 1 : 0), r.top + ((sides & BF_TOP) ? 1 : 0),
          r.right - ((sides & BF_RIGHT) ? 1 : 0), r.bottom - ((sides & BF_BOTTOM) ? 1 : 0)};
}

}  // namespace

BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags) {
  const auto canvas = Canvas::Of(hdc);
  if (!canvas || !rect) return FALSE;
  const bool outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
  const bool inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
  BorderColors outerColors = (edge & BDR_SUNKENOUTER) ? BorderColors{k3dShadow, k3dHighlight}
                                                      : BorderColors{k3dLight, k3dDarkShadow};
  BorderColors innerColors = (edge & BDR_SUNKENINNER) ? BorderColors{k3dDarkShadow, k3dLight}
                                                      : BorderColors{k3dHighlight, k3dShadow};
  if (flags & BF_MONO) {
    outerColors = {k3dDarkShadow, k3dDarkShadow};
    innerColors = {k3dHighlight, k3dHighlight};
  } else if (flags & BF_FLAT) {
    outerColors = {k3dShadow, k3dShadow};
    innerColors = {k3dFace, k3dFace};
  }

  const UINT sides = flags & BF_RECT;
  RECT r = Clamped(*rect);
  if (outer) {
    DrawBorder(*canvas, r, sides, outerColors);
    r = Shrink(r, sides);
  }
  if (inner) {
    DrawBorder(*canvas, r, sides, innerColors);
    r = Shrink(r, sides);
  }
  if (flags & BF_MIDDLE) Fill(*canvas, r, k3dFace);
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}
