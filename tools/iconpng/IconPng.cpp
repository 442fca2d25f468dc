// Writes the program's own icon (icon group 128 of its resources) as PNG files for the desktop:
// the 16 x 16 and 32 x 32 images as they are, and the 32 x 32 one doubled for 64 x 64.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "resource/Resource.h"

namespace {

bool WritePng(const std::string& path, int size, const std::vector<std::uint32_t>& argb,
              int source) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::uint32_t p =
          argb[static_cast<std::size_t>(y * source / size) * source + x * source / size];
      png_byte* out = &row[static_cast<std::size_t>(x) * 4];
      out[0] = static_cast<png_byte>(p >> 16);
      out[1] = static_cast<png_byte>(p >> 8);
      out[2] = static_cast<png_byte>(p);
      out[3] = static_cast<png_byte>(p >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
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
      if (!WritePng(path, size, argb, source)) {
        std::fprintf(stderr, "iconpng: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  return 0;
}
