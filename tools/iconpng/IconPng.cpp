// Writes the program's own icon (icon group 128 of its resources) for the desktop's icon theme:
// PNG files, the 16 x 16 and 32 x 32 images as they are and larger sizes as whole-factor
// enlargements of one of them, each source pixel a square block, so the pixel art stays sharp;
// and a scalable SVG of the 32 x 32 image, one crisp square per pixel, for every other size.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "resource/Resource.h"

namespace {

struct Output {
  int size;    // the PNG's width and height
  int source;  // the icon image it is made from
};

// 48 comes from the 16 x 16 image (the 32 x 32 one would need 1.5 pixels per pixel).
constexpr Output kOutputs[] = {{16, 16}, {32, 32}, {48, 16}, {64, 32}, {128, 32}, {256, 32}};

// `argb` (source × source pixels) enlarged to size × size, where size is a whole multiple of
// source, as PNG.
bool WriteIcon(const std::string& path, int size, const std::vector<std::uint32_t>& argb,
               int source) {
  const int factor = size / source;
  std::vector<std::uint32_t> scaled(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      scaled[static_cast<std::size_t>(y) * size + x] =
          argb[static_cast<std::size_t>(y / factor) * source + x / factor];
    }
  }
  return platform::headless::WritePngImage(path, size, size, scaled, true);
}

// `argb` (size × size pixels) as an SVG of size × size user units: each run of same-coloured
// pixels in a row is one rectangle, and crispEdges keeps a renderer from blending the squares'
// edges, so at a whole multiple of `size` the picture is the pixels enlarged. Fully transparent
// pixels are left out; a partly transparent one keeps its opacity.
bool WriteSvg(const std::string& path, int size, const std::vector<std::uint32_t>& argb) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size
      << "\" viewBox=\"0 0 " << size << ' ' << size << "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size;) {
      const std::uint32_t pixel = argb[static_cast<std::size_t>(y) * size + x];
      int run = 1;
      while (x + run < size && argb[static_cast<std::size_t>(y) * size + x + run] == pixel) ++run;
      const unsigned alpha = pixel >> 24;
      if (alpha != 0) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%06x", static_cast<unsigned>(pixel & 0xFFFFFF));
        out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << run
            << "\" height=\"1\" fill=\"" << colour << '"';
        if (alpha != 255) out << " fill-opacity=\"" << alpha / 255.0 << '"';
        out << "/>\n";
      }
      x += run;
    }
  }
  out << "</svg>\n";
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <output-folder> <icon-name>\n", argv[0]);
    std::fprintf(stderr,
                 "writes <output-folder>/<icon-name>-<size>.png for every size and "
                 "<output-folder>/<icon-name>.svg\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::string name = argv[2];
  std::map<int, std::vector<std::uint32_t>> images;
  for (const Output& out : kOutputs) {
    if (out.size % out.source != 0) {
      std::fprintf(stderr, "iconpng: %d is no whole multiple of %d\n", out.size, out.source);
      return 1;
    }
    auto found = images.find(out.source);
    if (found == images.end()) {
      HICON icon = ::LoadIconSized(platform::resource::ProgramInstance(), MAKEINTRESOURCE(128),
                                   out.source, out.source);
      int width = 0;
      int height = 0;
      std::vector<std::uint32_t> argb;
      const bool ok = icon != nullptr && platform::gdi::IconPixels(icon, &width, &height, &argb) &&
                      width == out.source && height == out.source;
      if (icon != nullptr) ::DestroyIcon(icon);
      if (!ok) {
        std::fprintf(stderr, "iconpng: the program has no %dx%d icon\n", out.source, out.source);
        return 1;
      }
      found = images.emplace(out.source, std::move(argb)).first;
    }
    const std::string path = dir + "/" + name + "-" + std::to_string(out.size) + ".png";
    if (!WriteIcon(path, out.size, found->second, out.source)) {
      std::fprintf(stderr, "iconpng: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  const std::string svg = dir + "/" + name + ".svg";
  if (!WriteSvg(svg, 32, images.at(32))) {
    std::fprintf(stderr, "iconpng: cannot write %s\n", svg.c_str());
    return 1;
  }
  return 0;
}
