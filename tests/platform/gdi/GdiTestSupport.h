// Helpers of the gdi tests: a small surface with a DC on it, pictures of surfaces as text, and a
// builder for the header and colour table of packed DIBs (pixel bytes are written by each test).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "gdi/Surface.h"

namespace norvale::test {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

// A surface of the given size filled with `fill`, and a DC drawing on all of it.
struct SurfaceWithDc {
  platform::gdi::Surface surface;
  HDC dc = nullptr;

  explicit SurfaceWithDc(int w = 10, int h = 10, std::uint32_t fill = kWhite, POINT origin = {0, 0},
                         RECT clip = {0, 0, 1 << 20, 1 << 20})
      : surface(w, h, fill), dc(platform::gdi::CreateSurfaceDC(&surface, origin, clip)) {}
  ~SurfaceWithDc() { DeleteDC(dc); }
  SurfaceWithDc(const SurfaceWithDc&) = delete;
  SurfaceWithDc& operator=(const SurfaceWithDc&) = delete;
};

// The surface as rows of characters, one per pixel, by the legend; '?' for other colours.
inline std::string Picture(const platform::gdi::Surface& s,
                           const std::map<std::uint32_t, char>& legend) {
  std::string out;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      const auto it = legend.find(s.at(x, y));
      out += it == legend.end() ? '?' : it->second;
    }
    out += '\n';
  }
  return out;
}

// Rows of a picture joined with line ends, so expected pictures read as pictures in the tests.
inline std::string Rows(std::initializer_list<const char*> rows) {
  std::string out;
  for (const char* row : rows) {
    out += row;
    out += '\n';
  }
  return out;
}

struct DibHeader {
  std::uint32_t headerSize = 40;
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::uint16_t planes = 1;
  std::uint16_t bitCount = 24;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
};

inline void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// The header (headerSize bytes, the rest zero), then `table` (colour entries as 0x00RRGGBB,
// written blue, green, red, 0), then `tail` (masks and pixel bytes) as given.
inline std::vector<std::uint8_t> MakeDib(const DibHeader& h,
                                         const std::vector<std::uint32_t>& table,
                                         const std::vector<std::uint8_t>& tail) {
  std::vector<std::uint8_t> b(h.headerSize, 0);
  if (b.size() >= 40) {
    Put32(b, 0, h.headerSize);
    Put32(b, 4, static_cast<std::uint32_t>(h.width));
    Put32(b, 8, static_cast<std::uint32_t>(h.height));
    Put16(b, 12, h.planes);
    Put16(b, 14, h.bitCount);
    Put32(b, 16, h.compression);
    Put32(b, 32, h.colorsUsed);
  }
  for (std::uint32_t c : table) {
    b.push_back(static_cast<std::uint8_t>(c));
    b.push_back(static_cast<std::uint8_t>(c >> 8));
    b.push_back(static_cast<std::uint8_t>(c >> 16));
    b.push_back(0);
  }
  b.insert(b.end(), tail.begin(), tail.end());
  return b;
}

}  // namespace norvale::test
