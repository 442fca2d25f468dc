// A DC resolved for one drawing call: its target surface, origin, visible rectangles and
// selected brush and pen. Every primitive writes its pixels through it, so all of them honour
// the clip (with its excluded holes) and the origin the same way.
#pragma once

#include <cstdint>
#include <optional>

#include "gdi/DeviceContext.h"
#include "gdi/Objects.h"
#include "gdi/Region.h"
#include "gdi/Surface.h"
#include "win/WinTypes.h"

namespace platform::gdi {

class Canvas {
public:
  // Nothing for a bad handle or a DC without a target.
  static std::optional<Canvas> Of(HDC hdc);

  DeviceContext& dc() const { return *m_dc; }
  Surface& surface() const { return *m_surface; }
  POINT origin() const { return m_origin; }

  // The selected brush and pen; a deleted one gives way to the DC's default (white brush,
  // black pen).
  BrushObject brush() const;
  PenObject pen() const;

  // Calls f(pixel) for each visible pixel of a rectangle in logical coordinates; each pixel
  // once, since the visible rectangles are disjoint.
  template <typename F>
  void ForEachPixel(const RECT& logical, F&& f) const {
    ForEachPixelXY(logical, [&](std::uint32_t& pixel, LONG, LONG) { f(pixel); });
  }

  // The same, also passing the pixel's logical coordinates.
  template <typename F>
  void ForEachPixelXY(const RECT& logical, F&& f) const {
    // Clamped: a logical rectangle may reach the limits of LONG, past which the sum overflows.
    const RECT target = ClampedOffset(logical, m_origin.x, m_origin.y);
    for (const RECT& piece : m_visible) {
      const RECT cut = Intersect(piece, target);
      for (LONG y = cut.top; y < cut.bottom; ++y) {
        std::uint32_t* row = &m_surface->at(0, y);
        for (LONG x = cut.left; x < cut.right; ++x) {
          f(row[x], x - m_origin.x, y - m_origin.y);
        }
      }
    }
  }

  // The pixel at logical (x, y), or null when it is clipped away.
  std::uint32_t* PixelAt(LONG x, LONG y) const;
  void Plot(LONG x, LONG y, std::uint32_t pixel) const {
    if (std::uint32_t* p = PixelAt(x, y)) *p = pixel;
  }
  // The bounding box of the visible area, in logical coordinates.
  RECT LogicalBounds() const;

private:
  DeviceContext* m_dc = nullptr;
  Surface* m_surface = nullptr;
  POINT m_origin{0, 0};
  Region m_visible;
};

}  // namespace platform::gdi
