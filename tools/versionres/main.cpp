// norvale_versionres <version a.b.c.d> <output file>: writes Norvale's version record, the data
// of the program's RT_VERSION resource, which the resource script includes as raw bytes.
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "NorvaleVersion.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <version a.b.c.d> <output file>\n", argv[0]);
    return 2;
  }
  const std::optional<versionres::FourPartVersion> version = versionres::ParseVersion(argv[1]);
  if (!version) {
    std::fprintf(stderr, "norvale_versionres: '%s' is not a four-part version\n", argv[1]);
    return 2;
  }
  try {
    const std::vector<std::uint8_t> bytes =
        versionres::Serialize(versionres::NorvaleVersionRecord(*version));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "norvale_versionres: cannot write %s\n", argv[2]);
      return 1;
    }
  } catch (const std::length_error& error) {
    std::fprintf(stderr, "norvale_versionres: %s\n", error.what());
    return 1;
  }
  return 0;
}
