// Writing a recorded frame as a PNG with libpng, for looking at a failed run.
#include <png.h>

#include <cstdio>
#include <memory>

#include "backend/headless/HeadlessBackend.h"

namespace platform::headless {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// libpng reports errors by longjmp; this writer keeps every object it owns outside the jump's
// reach (the rows are built before the write starts) so nothing leaks when it fires.
bool WriteRows(std::FILE* file, const std::vector<png_bytep>& rows, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const Frame& frame) {
  constexpr int width = kScreenWidth;
  constexpr int height = kScreenHeight;
  if (frame.pixels.size() != static_cast<std::size_t>(width) * height) return false;
  std::vector<png_byte> rgb(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    const std::uint32_t p = frame.pixels[i];
    rgb[i * 3 + 0] = static_cast<png_byte>((p >> 16) & 0xFF);
    rgb[i * 3 + 1] = static_cast<png_byte>((p >> 8) & 0xFF);
    rgb[i * 3 + 2] = static_cast<png_byte>(p & 0xFF);
  }
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y)
    rows[static_cast<std::size_t>(y)] = &rgb[static_cast<std::size_t>(y) * width * 3];

  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  const bool ok = WriteRows(file.get(), rows, width, height);
  if (!ok) {
    file.reset();
    std::remove(path.c_str());
  }
  return ok;
}

}  // namespace platform::headless
