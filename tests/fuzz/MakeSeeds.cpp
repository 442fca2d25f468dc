// The seed maker of the fuzz targets, run at build time: `norvale_fuzz_seeds <out> <file.res>...`
// writes <out>/<target>/ with each .res whole, its bitmaps, icon images and dialog templates,
// and small pictures and templates of its own that reach the cases the resources do not.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "TemplateWriter.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kBitmap = 2;
constexpr std::uint16_t kIcon = 3;
constexpr std::uint16_t kDialog = 5;

std::uint32_t U16(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(const Bytes& b, std::size_t at) {
  return U16(b, at) | (U16(b, at + 2) << 16);
}
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

bool Write(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Templates seed both the parser and the dialog maker (which a build may not have; its seeds
// cost nothing).
constexpr const char* kDialogCreate = "fuzz_dialog_create";

// What input method servers commit: each kind of segment and designation once.
constexpr const char* kCompoundText = "fuzz_compound_text";
struct CompoundTextSeed {
  const char* name;
  std::string_view text;
};
constexpr CompoundTextSeed kCompoundTextSeeds[] = {
    {"latin1", "caf\xe9 na\xefve\tend\n"},
    {"utf8_segment", "\x1b%G\xe6\x97\xa5\xe2\x98\xba\x1b%@ok"},
    {"japanese_right",
     "\x1b$)B\xc6\xfc\xcb\xdc"
     "abc"},
    {"japanese_left", "\x1b$(B\x46\x7c\x4b\x5c\x1b(Bok"},
    {"chinese", "\x1b$)A\xd6\xd0\xce\xc4"},
    {"korean", "\x1b$)C\xc7\xd1\xb1\xb9"},
    {"extended_segment",
     "\x1b%/2\x80\x8b"
     "big5-0\x02\xa4\xa4\xa4\xe5"
     "ok"},
    {"greek_then_latin1",
     "\x1b-F\xe1\x1b-A\xe1\x9b"
     "1]rtl\x9b]"},
};
bool WriteTemplate(const fs::path& out, const std::string& name, const Bytes& bytes) {
  return Write(out / "fuzz_dialog_template" / name, bytes) &&
         Write(out / kDialogCreate / name, bytes);
}

// The type or name field at `pos` as a file-name part: the id, or the string's ASCII letters
// and digits. Moves `pos` past it; false when the header ends first.
bool ReadName(const Bytes& file, std::size_t end, std::size_t* pos, std::string* id,
              bool* numeric) {
  if (end - *pos < 2) return false;
  if (U16(file, *pos) == 0xFFFF) {
    if (end - *pos < 4) return false;
    *id = std::to_string(U16(file, *pos + 2));
    *numeric = true;
    *pos += 4;
    return true;
  }
  *numeric = false;
  id->clear();
  for (; end - *pos >= 2; *pos += 2) {
    const std::uint32_t ch = U16(file, *pos);
    if (ch == 0) {
      *pos += 2;
      return true;
    }
    if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
      id->push_back(static_cast<char>(ch));
    }
  }
  return false;
}

// Splits a .res file into the seeds of the picture and template targets, and writes a small
// copy of it that keeps one bitmap of all (the .res fuzzer mutates a small file much faster).
// The program's own files are well formed; anything else stops the walk with a message.
bool SplitResFile(const Bytes& file, const std::string& stem, const fs::path& out) {
  Bytes small(file.begin(), file.begin() + 32);
  bool keptBitmap = false;
  std::size_t offset = 32;
  int written = 0;
  while (offset + 8 <= file.size()) {
    const std::size_t dataSize = U32(file, offset);
    const std::size_t headerSize = U32(file, offset + 4);
    if (headerSize < 32 || headerSize > file.size() - offset ||
        dataSize > file.size() - offset - headerSize) {
      std::fprintf(stderr, "norvale_fuzz_seeds: %s is malformed at %zu\n", stem.c_str(), offset);
      return false;
    }
    std::size_t pos = offset + 8;
    std::string type, name;
    bool typeNumeric = false, nameNumeric = false;
    if (!ReadName(file, offset + headerSize, &pos, &type, &typeNumeric) ||
        !ReadName(file, offset + headerSize, &pos, &name, &nameNumeric) ||
        offset + headerSize - pos < 16) {
      std::fprintf(stderr, "norvale_fuzz_seeds: a bad header in %s at %zu\n", stem.c_str(), offset);
      return false;
    }
    const std::size_t language = U16(file, ((pos + 3) & ~std::size_t{3}) + 6);
    const std::size_t dataAt = offset + headerSize;
    const std::size_t next = std::min(file.size(), dataAt + ((dataSize + 3) & ~std::size_t{3}));
    const Bytes data(file.begin() + static_cast<std::ptrdiff_t>(dataAt),
                     file.begin() + static_cast<std::ptrdiff_t>(dataAt + dataSize));
    const std::uint32_t typeId = typeNumeric ? static_cast<std::uint32_t>(std::stoul(type)) : 0;
    const std::string base = stem + "_" + name + "_" + std::to_string(language);
    bool ok = true;
    if (typeId == kBitmap) ok = Write(out / "fuzz_dib" / (base + ".bitmap"), data);
    if (typeId == kIcon) ok = Write(out / "fuzz_dib" / (base + ".icon"), data);
    if (typeId == kDialog) ok = WriteTemplate(out, base + ".dialog", data);
    if (!ok) return false;
    written += typeId == kBitmap || typeId == kIcon || typeId == kDialog;
    if (typeId != kBitmap || !keptBitmap) {
      small.insert(small.end(), file.begin() + static_cast<std::ptrdiff_t>(offset),
                   file.begin() + static_cast<std::ptrdiff_t>(next));
      keptBitmap = keptBitmap || typeId == kBitmap;
    }
    offset = next;
  }
  std::printf("norvale_fuzz_seeds: %s gave %d pictures and templates\n", stem.c_str(), written);
  return Write(out / "fuzz_resfile" / (stem + "_small.res"), small);
}

// A small packed DIB (or icon image, with its doubled height and AND mask) of any supported
// layout, its pixels a pattern that uses every colour index.
struct DibShape {
  const char* name;
  int width;
  int height;  // negative: top-down
  int bitsPerPixel;
  std::uint32_t compression = 0;
  std::uint32_t headerSize = 40;
  bool icon = false;
};

Bytes MakeDib(const DibShape& s) {
  Bytes b;
  const int rows = s.height < 0 ? -s.height : s.height;
  Put32(b, s.headerSize);
  Put32(b, static_cast<std::uint32_t>(s.width));
  Put32(b, static_cast<std::uint32_t>(s.icon ? 2 * s.height : s.height));
  Put16(b, 1);
  Put16(b, static_cast<std::uint32_t>(s.bitsPerPixel));
  Put32(b, s.compression);
  Put32(b, 0);  // image size
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);  // colours used: all
  Put32(b, 0);
  const std::uint32_t masks[3] = {s.bitsPerPixel == 16 ? 0xF800u : 0xFF0000u,
                                  s.bitsPerPixel == 16 ? 0x07E0u : 0x00FF00u,
                                  s.bitsPerPixel == 16 ? 0x001Fu : 0x0000FFu};
  // A larger header holds the masks at its start (V4 and V5), the rest is left zero.
  if (s.headerSize > 40 && s.compression == 3) {
    for (std::uint32_t m : masks) Put32(b, m);
  }
  while (b.size() < s.headerSize) b.push_back(0);
  if (s.headerSize == 40 && s.compression == 3) {
    for (std::uint32_t m : masks) Put32(b, m);
  }
  if (s.bitsPerPixel <= 8) {
    for (int i = 0; i < (1 << s.bitsPerPixel); ++i) {
      const auto c = static_cast<std::uint8_t>(i * 255 / ((1 << s.bitsPerPixel) - 1));
      b.insert(b.end(),
               {c, static_cast<std::uint8_t>(255 - c), static_cast<std::uint8_t>(c / 2), 0});
    }
  }
  const std::size_t stride = ((static_cast<std::size_t>(s.width) * s.bitsPerPixel + 31) / 32) * 4;
  for (int y = 0; y < rows; ++y) {
    for (std::size_t i = 0; i < stride; ++i)
      b.push_back(static_cast<std::uint8_t>(y * 37 + i * 11));
  }
  if (s.icon) {
    const std::size_t maskStride = ((static_cast<std::size_t>(s.width) + 31) / 32) * 4;
    for (int y = 0; y < rows; ++y) {
      for (std::size_t i = 0; i < maskStride; ++i)
        b.push_back(static_cast<std::uint8_t>(0x5A >> (y % 3)));
    }
  }
  return b;
}

const DibShape kDibShapes[] = {
    {"mono", 9, 3, 1},
    {"nibbles", 5, 4, 4},
    {"bytes", 3, 3, 8},
    {"rgb555", 3, 2, 16},
    {"rgb565", 3, 2, 16, 3},
    {"rgb", 3, 2, 24},
    {"rgb_topdown", 3, -2, 24},
    {"xrgb", 2, 2, 32},
    {"xrgb_masks", 2, 2, 32, 3},
    {"v5_masks", 2, 3, 32, 3, 124},
    {"v4", 4, 2, 8, 0, 108},
    {"icon_nibbles", 4, 4, 4, 0, 40, true},
    {"icon_xrgb", 3, 2, 32, 0, 40, true},
    {"icon_mono", 33, 2, 1, 0, 40, true},
};

// Templates that the program's one dialog does not show: no font, fields given as names or
// ordinals, creation data, an odd-length caption before the first control.
std::vector<std::pair<const char*, platform::dialog::DialogTemplate>> MadeTemplates() {
  using platform::dialog::DialogItemTemplate;
  using platform::dialog::DialogTemplate;
  using platform::dialog::NameOrOrdinal;
  DialogTemplate plain;
  plain.style = 0x80C80000;
  plain.cx = 100;
  plain.cy = 50;
  plain.caption = u"x";

  DialogTemplate named = plain;
  named.style |= 0x40;  // DS_SETFONT
  named.pointSize = 9;
  named.faceName = u"Tahoma";
  named.menu = NameOrOrdinal{std::nullopt, u"MENU"};
  named.windowClass = NameOrOrdinal{std::nullopt, u"Custom"};
  DialogItemTemplate button;
  button.style = 0x50010001;
  button.id = 1;
  button.cx = 30;
  button.cy = 12;
  button.windowClass = NameOrOrdinal{0x80, {}};
  button.title = NameOrOrdinal{std::nullopt, u"OK"};
  DialogItemTemplate picture = button;
  picture.id = 0xFFFF;
  picture.windowClass = NameOrOrdinal{std::nullopt, u"Static"};
  picture.title = NameOrOrdinal{130, {}};
  picture.creationData = {1, 2, 3};
  named.items = {button, picture, button};

  DialogTemplate menuOrdinal = plain;
  menuOrdinal.menu = NameOrOrdinal{28700, {}};
  menuOrdinal.windowClass = NameOrOrdinal{0x8002, {}};
  menuOrdinal.items = {picture};
  return {{"plain", plain}, {"named", named}, {"ordinals", menuOrdinal}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: norvale_fuzz_seeds <out-dir> <file.res>...\n");
    return 2;
  }
  const fs::path out = argv[1];
  for (const char* target :
       {"fuzz_resfile", "fuzz_dib", "fuzz_dialog_template", kDialogCreate, kCompoundText}) {
    fs::create_directories(out / target);
  }
  for (const auto& [name, text] : kCompoundTextSeeds) {
    if (!Write(out / kCompoundText / name, Bytes(text.begin(), text.end()))) return 1;
  }
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string stem = fs::path(argv[i]).stem().string();
    if (file.size() < 32) {
      std::fprintf(stderr, "norvale_fuzz_seeds: cannot read %s\n", argv[i]);
      return 1;
    }
    if (!Write(out / "fuzz_resfile" / (stem + ".res"), file) || !SplitResFile(file, stem, out)) {
      return 1;
    }
  }
  for (const DibShape& shape : kDibShapes) {
    if (!Write(out / "fuzz_dib" / (std::string("made_") + shape.name), MakeDib(shape))) return 1;
  }
  for (const auto& [name, dialog] : MadeTemplates()) {
    if (!WriteTemplate(out, std::string("made_") + name,
                       norvale::test::WriteDialogTemplate(dialog))) {
      return 1;
    }
  }
  return 0;
}
