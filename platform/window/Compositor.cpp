// Composing the screen from the top-level surfaces over the dirty rectangles only.
#include "window/Compositor.h"

#include <algorithm>

#include "win/Rect.h"

namespace platform::window {

namespace {

constexpr std::uint32_t kGround = 0x00FFFFFF;  // what shows where no window is
constexpr RECT kScreenRect{0, 0, kScreenWidth, kScreenHeight};

}  // namespace

Compositor::Compositor() : m_screen(kScreenWidth, kScreenHeight, kGround) {}

void Compositor::MarkDirty(const RECT& screenRect) {
  RECT r = Intersect(screenRect, kScreenRect);
  if (IsEmpty(r)) return;
  // Fold every rectangle that meets the new one into it, until none meets it any more.
  bool merged = true;
  while (merged) {
    merged = false;
    for (auto it = m_dirty.begin(); it != m_dirty.end(); ++it) {
      if (!IsEmpty(Intersect(*it, r))) {
        r = Union(*it, r);
        m_dirty.erase(it);
        merged = true;
        break;
      }
    }
  }
  m_dirty.push_back(r);
  if (m_dirty.size() > kMaxDirty) {
    RECT all{0, 0, 0, 0};
    for (const RECT& d : m_dirty) all = Union(all, d);
    m_dirty.assign(1, all);
  }
}

void Compositor::MarkAllDirty() {
  m_dirty.assign(1, kScreenRect);
}

std::vector<ScreenRect> Compositor::Compose(const std::vector<Layer>& layers) {
  std::vector<ScreenRect> changed;
  for (const RECT& r : m_dirty) {
    const int width = r.right - r.left;
    // One row at a time: the layers are laid into a row of scratch, then the row is copied into
    // the screen where it differs. A scratch as large as the rectangle would cost a second
    // screen's worth of memory for the first frame.
    m_scratch.resize(static_cast<std::size_t>(width));
    RECT diff{r.right, r.bottom, r.left, r.top};
    for (LONG y = r.top; y < r.bottom; ++y) {
      std::fill(m_scratch.begin(), m_scratch.end(), kGround);
      for (const Layer& layer : layers) {
        const RECT placed{layer.origin.x, layer.origin.y, layer.origin.x + layer.surface->width,
                          layer.origin.y + layer.surface->height};
        if (y < placed.top || y >= placed.bottom) continue;
        const LONG left = std::max(placed.left, r.left);
        const LONG right = std::min(placed.right, r.right);
        if (left >= right) continue;
        const std::uint32_t* from = layer.surface->pixels.data() +
                                    static_cast<std::size_t>(y - layer.origin.y) *
                                        static_cast<std::size_t>(layer.surface->width) +
                                    static_cast<std::size_t>(left - layer.origin.x);
        std::copy(from, from + (right - left), m_scratch.begin() + (left - r.left));
      }
      std::uint32_t* to = &m_screen.pixels[static_cast<std::size_t>(y) * kScreenWidth +
                                           static_cast<std::size_t>(r.left)];
      for (LONG x = 0; x < width; ++x) {
        if (to[x] == m_scratch[static_cast<std::size_t>(x)]) continue;
        to[x] = m_scratch[static_cast<std::size_t>(x)];
        diff.left = std::min(diff.left, r.left + x);
        diff.right = std::max(diff.right, r.left + x + 1);
        diff.top = std::min(diff.top, y);
        diff.bottom = std::max(diff.bottom, y + 1);
      }
    }
    if (!IsEmpty(diff)) changed.push_back(ScreenRect{diff.left, diff.top, diff.right, diff.bottom});
  }
  m_dirty.clear();
  if (m_firstPresent) {
    m_firstPresent = false;
    changed.assign(1, ScreenRect{0, 0, kScreenWidth, kScreenHeight});
  }
  return changed;
}

}  // namespace platform::window
