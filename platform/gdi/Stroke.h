// Pen strokes shared by the line and shape primitives: one-pixel Bresenham steps, each stamped
// as a square as wide as the pen.
#pragma once

#include "gdi/Canvas.h"
#include "gdi/Objects.h"

namespace platform::gdi {

// Draws from `from` to `to` with the pen, leaving out the end point as lines do on the device,
// so that a polyline does not draw its joints twice. Nothing for a null pen.
void StrokeLine(const Canvas& canvas, const PenObject& pen, POINT from, POINT to);

}  // namespace platform::gdi
