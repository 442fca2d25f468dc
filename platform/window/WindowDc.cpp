// DCs on window surfaces: the clip each one gets, what releasing it marks for composition, and
// the non-client frame drawn through one.
#include <vector>

#include <algorithm>

#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "win/Rect.h"
#include "window/Geometry.h"
#include "window/Paint.h"
#include "window/Window.h"

namespace platform::window {

namespace {

RECT OnSurface(const Window& w, bool whole) {
  const POINT origin = whole ? WindowOriginOnSurface(w) : ClientOriginOnSurface(w);
  const RECT client = ClientRectInWindow(w);
  const LONG width = whole ? WindowWidth(w) : client.right - client.left;
  const LONG height = whole ? WindowHeight(w) : client.bottom - client.top;
  return RECT{origin.x, origin.y, origin.x + width, origin.y + height};
}

// Siblings above `w` that are shown: a window never paints over them.
void AddSiblingsAbove(const Window& w, std::vector<RECT>& out) {
  const Window* parent = Find(w.parent);
  if (!parent) return;
  bool above = false;
  for (HWND h : parent->children) {
    if (h == w.self) {
      above = true;
      continue;
    }
    const Window* sibling = Find(h);
    if (above && sibling && sibling->Visible()) out.push_back(OnSurface(*sibling, true));
  }
}

}  // namespace

// A window may be far larger than the 240 x 320 screen (a template can ask for 32767 dialog units
// each way), but only its first kMaxSurfaceSide pixels each way can ever be seen: the surface
// stops there, and drawing beyond it is clipped, so no window costs gigabytes.
constexpr int kMaxSurfaceSide = 2048;

void SizeSurface(Window& top) {
  const int width = std::clamp(static_cast<int>(WindowWidth(top)), 0, kMaxSurfaceSide);
  const int height = std::clamp(static_cast<int>(WindowHeight(top)), 0, kMaxSurfaceSide);
  if (!top.surface) {
    top.surface = std::make_unique<gdi::Surface>(width, height);
  } else if (top.surface->width != width || top.surface->height != height) {
    // The same object gets the new pixels, so a DC still out keeps a valid target.
    *top.surface = gdi::Surface(width, height);
  }
}

HDC MakeWindowDc(Window& w, bool wholeWindow, const RECT* paintRect) {
  Window* top = TopLevelOf(&w);
  if (!top) return nullptr;
  SizeSurface(*top);
  const POINT origin = wholeWindow ? WindowOriginOnSurface(w) : ClientOriginOnSurface(w);
  RECT clip = OnSurface(w, wholeWindow);
  if (paintRect) clip = Intersect(clip, Offset(*paintRect, origin.x, origin.y));
  std::vector<RECT> excluded;
  // A window inside a hidden parent has nothing on the screen to draw on.
  bool hidden = false;
  for (const Window* cur = &w; cur && cur != top; cur = Find(cur->parent)) {
    if (!cur->Visible()) hidden = true;
    if (const Window* parent = Find(cur->parent)) clip = Intersect(clip, OnSurface(*parent, false));
    AddSiblingsAbove(*cur, excluded);
  }
  if (hidden) clip = RECT{0, 0, 0, 0};
  for (HWND h : w.children) {
    const Window* child = Find(h);
    if (child && child->Visible()) excluded.push_back(OnSurface(*child, true));
  }
  HDC hdc = gdi::CreateSurfaceDC(top->surface.get(), origin, clip);
  if (!hdc) return nullptr;
  for (const RECT& r : excluded) {
    if (IsEmpty(Intersect(r, clip))) continue;
    ExcludeClipRect(hdc, r.left - origin.x, r.top - origin.y, r.right - origin.x,
                    r.bottom - origin.y);
  }
  Sys().dcs[FromHandle(hdc)] = WindowDc{w.self, top->self, clip};
  return hdc;
}

bool ReleaseWindowDc(HDC hdc) {
  auto& dcs = Sys().dcs;
  const auto it = dcs.find(FromHandle(hdc));
  if (it == dcs.end()) return false;
  const WindowDc dc = it->second;
  dcs.erase(it);
  if (const Window* top = Find(dc.topLevel); top && top->Visible()) {
    MarkScreenDirty(Offset(dc.clip, top->rect.left, top->rect.top));
  }
  DeleteDC(hdc);
  return true;
}

void ReleaseDcsOn(HWND topLevel) {
  auto& dcs = Sys().dcs;
  for (auto it = dcs.begin(); it != dcs.end();) {
    if (it->second.topLevel == topLevel) {
      DeleteDC(ToHandle<HDC>(it->first));
      it = dcs.erase(it);
    } else {
      ++it;
    }
  }
}

void PaintFrame(Window& w) {
  w.ncPending = false;
  const FrameParts parts = FramePartsOf(w);
  if (!(parts.border || parts.modalFrame || parts.caption || parts.clientEdge)) return;
  HDC hdc = MakeWindowDc(w, true);
  if (!hdc) return;
  RECT r{0, 0, WindowWidth(w), WindowHeight(w)};
  const auto inset = [&r](LONG by) {
    r = RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
  };
  if (parts.border) {
    FrameRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    inset(1);
  }
  if (parts.modalFrame) {
    RECT edge = r;
    DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT);
    inset(2);
  }
  if (parts.caption) {
    const RECT bar{r.left, r.top, r.right, std::min<LONG>(r.bottom, r.top + kCaption)};
    FillRect(hdc, &bar, GetSysColorBrush(COLOR_ACTIVECAPTION));
    if (CaptionPainter painter = CurrentCaptionPainter()) painter(w.self, hdc, bar);
    r.top = bar.bottom;
  }
  if (parts.clientEdge) {
    RECT edge = r;
    DrawEdge(hdc, &edge, EDGE_SUNKEN, BF_RECT);
  }
  ReleaseWindowDc(hdc);
}

}  // namespace platform::window
