// Writes the image files that the test resource script compiles in: small.bmp and three.ico,
// into the directory given as the one argument.
#include <cstdio>
#include <fstream>
#include <string>

#include "FixtureImages.h"

using namespace norvale::test;

namespace {

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::fprintf(stderr, "make_fixtures: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const bool ok = WriteFile(dir + "/small.bmp", BitmapFile(SmallBitmapDib())) &&
                  WriteFile(dir + "/three.ico", IconFile(kTestIconImages));
  return ok ? 0 : 1;
}
