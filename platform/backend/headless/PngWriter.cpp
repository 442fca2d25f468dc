// Writing pixels as a PNG with libpng: recorded frames, for looking at a failed run, and any
// other image (the desktop icons).
#include <png.h>

#include <cstdio>
#include <memory>
#include <span>
#include <vector>

#include "backend/headless/HeadlessBackend.h"

namespace platform::headless {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// libpng reports errors by longjmp; this writer keeps every object it owns outside the jump's
// reach (the rows are built before the write starts) so nothing leaks when it fires.
bool WriteRows(std::FILE* file, const std::vector<png_bytep>& rows, int width, int height,
               bool alpha) {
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
               alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePngImage(const std::string& path, int width, int height,
                   std::span<const std::uint32_t> pixels, bool alpha) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height)
    return false;
  const std::size_t channels = alpha ? 4 : 3;
  std::vector<png_byte> bytes(pixels.size() * channels);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint32_t p = pixels[i];
    png_byte* out = &bytes[i * channels];
    out[0] = static_cast<png_byte>((p >> 16) & 0xFF);
    out[1] = static_cast<png_byte>((p >> 8) & 0xFF);
    out[2] = static_cast<png_byte>(p & 0xFF);
    if (alpha) out[3] = static_cast<png_byte>(p >> 24);
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[static_cast<std::size_t>(y)] = &bytes[static_cast<std::size_t>(y) * width * channels];

  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  bool ok = WriteRows(file.get(), rows, width, height, alpha);
  ok = std::fclose(file.release()) == 0 && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

bool WritePng(const std::string& path, const Frame& frame) {
  return WritePngImage(path, kScreenWidth, kScreenHeight, frame.pixels, false);
}

}  // namespace platform::headless
