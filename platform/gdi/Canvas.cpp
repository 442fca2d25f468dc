// Resolving a DC into the surface, origin, visible area, brush and pen that drawing uses.
#include "gdi/Canvas.h"

#include "gdi/Color.h"

namespace platform::gdi {

// Turns a DC handle into what one drawing call needs. Origin and visible rectangles are taken once
// in Of, so later changes to the DC's clip or viewport do not reach an existing Canvas, while
// brush and pen are looked up on each call.
std::optional<Canvas> Canvas::Of(HDC hdc) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return std::nullopt;
  Surface* surface = TargetSurface(*dc);
  if (!surface) return std::nullopt;
  Canvas canvas;
  canvas.m_dc = dc;
  canvas.m_surface = surface;
  canvas.m_origin = EffectiveOrigin(*dc);
  canvas.m_visible = VisibleRegion(*dc);
  return canvas;
}

BrushObject Canvas::brush() const {
  if (const BrushObject* b = FindAs<BrushObject>(m_dc->state.brush)) return *b;
  return BrushObject{false, ToPixel(RGB(255, 255, 255))};
}

PenObject Canvas::pen() const {
  if (const PenObject* p = FindAs<PenObject>(m_dc->state.pen)) return *p;
  return PenObject{false, 1, 0};
}

std::uint32_t* Canvas::PixelAt(LONG x, LONG y) const {
  // The visible rectangles are in surface coordinates, so the logical point is shifted before the
  // test.
  const LONG sx = ClampedAdd(x, m_origin.x);
  const LONG sy = ClampedAdd(y, m_origin.y);
  for (const RECT& piece : m_visible) {
    if (Contains(piece, sx, sy)) return &m_surface->at(sx, sy);
  }
  return nullptr;
}

RECT Canvas::LogicalBounds() const {
  if (m_visible.empty()) return {0, 0, 0, 0};
  return ClampedOffset(BoundsOf(m_visible), -m_origin.x, -m_origin.y);
}

}  // namespace platform::gdi
