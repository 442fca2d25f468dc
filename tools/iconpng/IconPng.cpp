// Writes the program's own icon (icon group 128 of its resources) as PNG files for the desktop's
// icon theme: the 16 x 16 and 32 x 32 images as they are, and larger sizes as whole-factor
// enlargements of one of them, each source pixel a square block, so the pixel art stays sharp.
#include <cstdio>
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <output-folder> <icon-name>\n", argv[0]);
    std::fprintf(stderr, "writes <output-folder>/<icon-name>-<size>.png for every size\n");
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
  return 0;
}
