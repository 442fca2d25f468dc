// Helpers of the text API tests: a small surface with a DC and a selected font, and the
// bounding box of the ink that drawing left on it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "Fonts.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "gdi/Surface.h"
#include "text/Text.h"

namespace norvale::test {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// A surface filled with `ground`, a DC drawing on it (origin and clip as given), and a font
// selected into the DC; all released at the end of the test.
struct TextSurface {
  platform::gdi::Surface surface;
  HDC dc = nullptr;
  HFONT font = nullptr;
  HGDIOBJ previous = nullptr;

  TextSurface(int w, int h, const LOGFONT& lf, std::uint32_t ground = kWhite, POINT origin = {0, 0},
              RECT clip = {0, 0, 1 << 20, 1 << 20})
      : surface(w, h, ground), dc(platform::gdi::CreateSurfaceDC(&surface, origin, clip)) {
    font = CreateFontIndirect(&lf);
    previous = SelectObject(dc, font);
  }
  ~TextSurface() {
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);
  }
  TextSurface(const TextSurface&) = delete;
  TextSurface& operator=(const TextSurface&) = delete;

  void Clear(std::uint32_t ground = kWhite) {
    surface.pixels.assign(surface.pixels.size(), ground);
  }
};

// Where pixels differ from the ground: their bounding box (right and bottom exclusive) and count.
struct Ink {
  RECT box{0, 0, 0, 0};
  int pixels = 0;
  bool Any() const { return pixels > 0; }
  double CentreX() const { return (box.left + box.right) / 2.0; }
  double CentreY() const { return (box.top + box.bottom) / 2.0; }
};

inline Ink InkOn(const platform::gdi::Surface& s, std::uint32_t ground = kWhite,
                 RECT area = {0, 0, 1 << 20, 1 << 20}) {
  Ink ink;
  for (int y = std::max(0, static_cast<int>(area.top));
       y < std::min(s.height, static_cast<int>(area.bottom)); ++y) {
    for (int x = std::max(0, static_cast<int>(area.left));
         x < std::min(s.width, static_cast<int>(area.right)); ++x) {
      if (s.at(x, y) == ground) continue;
      if (ink.pixels == 0) ink.box = RECT{x, y, x + 1, y + 1};
      ink.box.left = std::min<LONG>(ink.box.left, x);
      ink.box.top = std::min<LONG>(ink.box.top, y);
      ink.box.right = std::max<LONG>(ink.box.right, x + 1);
      ink.box.bottom = std::max<LONG>(ink.box.bottom, y + 1);
      ++ink.pixels;
    }
  }
  return ink;
}

// Whether no pixel of `area` is the ground any more.
inline bool Covered(const platform::gdi::Surface& s, RECT area, std::uint32_t ground) {
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (s.at(x, y) == ground) return false;
    }
  }
  return true;
}

// Whether `inner` lies inside `outer` widened by `slack` pixels left and right (glyphs may
// reach a pixel past their advance).
inline bool Within(const RECT& inner, const RECT& outer, int slack = 0) {
  return inner.left >= outer.left - slack && inner.right <= outer.right + slack &&
         inner.top >= outer.top && inner.bottom <= outer.bottom;
}

inline SIZE ExtentOf(HDC dc, std::u16string_view text) {
  SIZE size{-1, -1};
  GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
  return size;
}

inline TEXTMETRIC MetricsOf(HDC dc) {
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  return tm;
}

}  // namespace norvale::test
