// The frame a window's styles reserve and the coordinate origins of its parts.
#include "window/Geometry.h"

#include <algorithm>

namespace platform::window {

FrameParts FramePartsOf(const Window& w) {
  FrameParts parts;
  // The shell shows a managed window's title in its own bar and the window fills the space it is
  // given edge to edge, so no frame of ours goes round it.
  const bool framed = !(w.IsTopLevel() && w.shellManaged);
  parts.border = framed && (w.style & WS_BORDER) != 0;
  parts.modalFrame = framed && (w.exStyle & WS_EX_DLGMODALFRAME) != 0;
  // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask is compared; a plain
  // non-zero test would give every bordered top level a caption.
  parts.caption = framed && w.IsTopLevel() && (w.style & WS_CAPTION) == WS_CAPTION;
  // The client edge and the scroll bar do not depend on `framed`: a window managed by the shell
  // keeps both.
  parts.clientEdge = (w.exStyle & WS_EX_CLIENTEDGE) != 0;
  parts.vscroll = (w.style & WS_VSCROLL) != 0;
  return parts;
}

// A rectangle turned inside out counts as having no width, so callers never see a negative size.
LONG WindowWidth(const Window& w) {
  return std::max<LONG>(0, w.rect.right - w.rect.left);
}
LONG WindowHeight(const Window& w) {
  return std::max<LONG>(0, w.rect.bottom - w.rect.top);
}

// Adds up what each part takes from each side. A 200 by 100 top level with border, caption, client
// edge and scroll bar loses 3 at the left, 23 at the top, 16 at the right and 3 at the bottom,
// which gives {3, 23, 184, 97}.
RECT ClientRectInWindow(const Window& w) {
  const FrameParts parts = FramePartsOf(w);
  LONG left = 0, top = 0, right = 0, bottom = 0;
  const LONG around = (parts.border ? kBorder : 0) + (parts.modalFrame ? kEdge : 0);
  left = top = right = bottom = around;
  if (parts.caption) top += kCaption;
  if (parts.clientEdge) {
    left += kEdge;
    top += kEdge;
    right += kEdge;
    bottom += kEdge;
  }
  if (parts.vscroll) right += kScrollBar;
  const LONG width = WindowWidth(w);
  const LONG height = WindowHeight(w);
  // A window smaller than its frame gets an empty client, not an inverted one: at 10 by 10 the
  // same parts give {3, 10, 0, 7} here, and the two checks below make it {3, 10, 3, 10}.
  RECT r{std::min(left, width), std::min(top, height), std::max<LONG>(0, width - right),
         std::max<LONG>(0, height - bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// A child's `rect` is relative to its parent's client area, so this and ClientOriginOnScreen call
// each other up to the top level. A child at (5, 5) in a top level at (100, 50) with border and
// caption lies at (106, 76).
POINT WindowOriginOnScreen(const Window& w) {
  if (w.IsTopLevel()) return POINT{w.rect.left, w.rect.top};
  const Window* parent = Find(w.parent);
  if (!parent) return POINT{w.rect.left, w.rect.top};
  const POINT base = ClientOriginOnScreen(*parent);
  return POINT{base.x + w.rect.left, base.y + w.rect.top};
}

POINT ClientOriginOnScreen(const Window& w) {
  const POINT origin = WindowOriginOnScreen(w);
  const RECT client = ClientRectInWindow(w);
  return POINT{origin.x + client.left, origin.y + client.top};
}

RECT WindowRectOnScreen(const Window& w) {
  const POINT origin = WindowOriginOnScreen(w);
  return RECT{origin.x, origin.y, origin.x + WindowWidth(w), origin.y + WindowHeight(w)};
}

// The top level's own position is subtracted again, so the top level itself yields (0, 0) and
// moving it does not change the result for its children.
POINT WindowOriginOnSurface(const Window& w) {
  const Window* top = TopLevelOf(&w);
  const POINT origin = WindowOriginOnScreen(w);
  if (!top) return origin;
  return POINT{origin.x - top->rect.left, origin.y - top->rect.top};
}

POINT ClientOriginOnSurface(const Window& w) {
  const POINT origin = WindowOriginOnSurface(w);
  const RECT client = ClientRectInWindow(w);
  return POINT{origin.x + client.left, origin.y + client.top};
}

}  // namespace platform::window
