// Writes the program's own icon (icon group 128 of its resources) as PNG files for the desktop:
// the 16 x 16 and 32 x 32 images as they are, and the 32 x 32 one doubled for 64 x 64.
#include <cstdio>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "resource/Resource.h"

namespace {

// `argb` (source × source pixels) enlarged to size × size by whole pixels, as PNG.
bool WriteIcon(const std::string& path, int size, const std::vector<std::uint32_t>& argb,
               int source) {
  std::vector<std::uint32_t> scaled(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      scaled[static_cast<std::size_t>(y) * size + x] =
          argb[static_cast<std::size_t>(y * source / size) * source + x * source / size];
    }
  }
  return platform::headless::WritePngImage(path, size, size, scaled, true);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output-folder>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  for (const auto& [source, outputs] :
       {std::pair{16, std::vector{16}}, std::pair{32, std::vector{32, 64}}}) {
    HICON icon = ::LoadIconSized(platform::resource::ProgramInstance(), MAKEINTRESOURCE(128),
                                 source, source);
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    if (icon == nullptr || !platform::gdi::IconPixels(icon, &width, &height, &argb) ||
        width != source || height != source) {
      std::fprintf(stderr, "iconpng: the program has no %dx%d icon\n", source, source);
      return 1;
    }
    ::DestroyIcon(icon);
    for (int size : outputs) {
      const std::string path = dir + "/norvale-" + std::to_string(size) + ".png";
      if (!WriteIcon(path, size, argb, source)) {
        std::fprintf(stderr, "iconpng: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  return 0;
}
