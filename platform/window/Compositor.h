// The screen and how it is composed: rectangles marked dirty as windows draw, move, show and
// hide, then filled white and covered with the visible top-level surfaces, bottom first. Only
// the pixels that really changed are reported for presenting.
#pragma once

#include <cstdint>
#include <vector>

#include "backend/Backend.h"
#include "gdi/Surface.h"
#include "win/WinTypes.h"

namespace platform::window {

// One top-level surface placed on the screen.
struct Layer {
  const gdi::Surface* surface = nullptr;
  POINT origin{0, 0};  // screen position of the surface's (0, 0)
};

class Compositor {
public:
  Compositor();

  // Screen coordinates; cut to the screen, merged with what is marked already.
  void MarkDirty(const RECT& screenRect);
  void MarkAllDirty();
  // Something is marked, or the first frame has not been presented yet.
  bool NeedsPresent() const { return m_firstPresent || !m_dirty.empty(); }

  // Composes the dirty rectangles from `layers` (bottom first) and returns the parts whose
  // pixels changed; the whole screen the first time.
  std::vector<ScreenRect> Compose(const std::vector<Layer>& layers);

  const gdi::Surface& Screen() const { return m_screen; }

private:
  // Past this many rectangles the list is folded into its bounding box: composing a little more
  // than needed is cheaper than tracking many small pieces.
  static constexpr std::size_t kMaxDirty = 16;

  gdi::Surface m_screen;
  std::vector<RECT> m_dirty;
  std::vector<std::uint32_t> m_scratch;
  bool m_firstPresent = true;
};

}  // namespace platform::window
