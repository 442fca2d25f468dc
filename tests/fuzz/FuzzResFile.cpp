// The .res fuzz body: Validate and OpenResFile must agree; every resource the file holds must be
// found where it is, in every way a caller can name it, and loaded without leaving an object.
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "FuzzBodies.h"
#include "FuzzCheck.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "resource/Resource.h"

namespace norvale::test {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr WORD kNeutral = 0x0000;
constexpr WORD kItalian = 0x0410;
// What a buffer holds where LoadString has not written.
constexpr WCHAR kUntouched = 0xBEEF;

WORD U16(Bytes b, std::size_t at) {
  return static_cast<WORD>(b[at] | (b[at + 1] << 8));
}
DWORD U32(Bytes b, std::size_t at) {
  return U16(b, at) | (static_cast<DWORD>(U16(b, at + 2)) << 16);
}

// A type or name as the file holds it, and as a caller hands it to the API: MAKEINTRESOURCE
// for an id, a null-terminated string otherwise.
struct Name {
  std::optional<WORD> id;
  std::u16string text;

  LPCWSTR Api() const { return id ? MAKEINTRESOURCE(*id) : text.c_str(); }
  // Whether the API can name it at all: id 0 is a null pointer, and "#123" means id 123.
  bool Nameable() const {
    if (id) return *id != 0;
    if (text.size() < 2 || text.size() > 6 || text[0] != u'#') return true;
    unsigned value = 0;
    for (char16_t ch : std::u16string_view(text).substr(1)) {
      if (ch < u'0' || ch > u'9') return true;
      value = value * 10 + static_cast<unsigned>(ch - u'0');
    }
    return value > 0xFFFF;
  }
  bool SameAs(const Name& other) const {
    if (id || other.id) return id == other.id;
    return std::equal(text.begin(), text.end(), other.text.begin(), other.text.end(),
                      [](char16_t a, char16_t b) { return _totupper(a) == _totupper(b); });
  }
};

struct Entry {
  Name type;
  Name name;
  WORD language = 0;
  std::size_t dataAt = 0;
  std::size_t dataSize = 0;
};

// Reads a type or name field of a header that Validate accepted; the checks here only make
// sure that this walk, too, never leaves the file.
Name ReadName(Bytes header, std::size_t* pos) {
  NV_FUZZ_CHECK(header.size() - *pos >= 2, "an accepted header ends inside a name");
  Name name;
  if (U16(header, *pos) == 0xFFFF) {
    NV_FUZZ_CHECK(header.size() - *pos >= 4, "an accepted header ends inside an id");
    name.id = U16(header, *pos + 2);
    *pos += 4;
    return name;
  }
  for (;;) {
    NV_FUZZ_CHECK(header.size() - *pos >= 2, "an accepted name has no terminating null");
    const char16_t ch = U16(header, *pos);
    *pos += 2;
    if (ch == 0) return name;
    name.text.push_back(ch);
  }
}

// The resources of an accepted file in file order, read independently of the parser under
// test so that the two can be compared.
std::vector<Entry> WalkAcceptedFile(Bytes file) {
  std::vector<Entry> entries;
  std::size_t offset = 32;  // the leading empty entry
  while (offset < file.size()) {
    NV_FUZZ_CHECK(file.size() - offset >= 8, "an accepted file ends inside an entry's sizes");
    const std::size_t dataSize = U32(file, offset);
    const std::size_t headerSize = U32(file, offset + 4);
    NV_FUZZ_CHECK(headerSize <= file.size() - offset, "an accepted header runs past the end");
    const Bytes header = file.subspan(offset, headerSize);
    std::size_t pos = 8;
    Entry entry;
    entry.type = ReadName(header, &pos);
    entry.name = ReadName(header, &pos);
    pos = (pos + 3) & ~std::size_t{3};
    NV_FUZZ_CHECK(pos <= headerSize && headerSize - pos >= 16,
                  "an accepted header has no room for its fixed fields");
    entry.language = U16(header, pos + 6);
    entry.dataAt = offset + headerSize;
    entry.dataSize = dataSize;
    NV_FUZZ_CHECK(dataSize <= file.size() - entry.dataAt, "accepted data runs past the end");
    offset = entry.dataAt + std::min((dataSize + 3) & ~std::size_t{3}, file.size() - entry.dataAt);
    if (entry.type.id != std::optional<WORD>(0)) entries.push_back(std::move(entry));
  }
  return entries;
}

// FindResource's choice among the entries of one type and name: neutral, Italian, then the
// first in the file.
const Entry* PreferredEntry(const std::vector<Entry>& entries, const Entry& of) {
  const Entry* any = nullptr;
  const Entry* neutral = nullptr;
  const Entry* italian = nullptr;
  for (const Entry& e : entries) {
    if (!e.type.SameAs(of.type) || !e.name.SameAs(of.name)) continue;
    if (!any) any = &e;
    if (e.language == kNeutral) neutral = &e;
    if (e.language == kItalian) italian = &e;
  }
  return neutral ? neutral : italian ? italian : any;
}

std::u16string Lowered(const std::u16string& text) {
  std::u16string out = text;
  for (char16_t& ch : out) {
    if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
  }
  return out;
}

std::u16string NumericName(WORD id) {
  // Built up rather than as "#" + std::to_string(id): GCC 12 at -O3 takes that operator+ for
  // an overlapping copy (a false -Wrestrict inside std::string).
  std::u16string name = u"#";
  for (const char digit : std::to_string(id)) name.push_back(static_cast<char16_t>(digit));
  return name;
}

void CheckBitmap(HBITMAP bitmap) {
  BITMAP bm{};
  NV_FUZZ_CHECK(GetObject(bitmap, sizeof bm, &bm) == sizeof bm, "GetObject of a loaded bitmap");
  const platform::gdi::Surface* pixels = platform::gdi::BitmapPixels(bitmap);
  NV_FUZZ_CHECK(pixels && pixels->width == bm.bmWidth && pixels->height == bm.bmHeight &&
                    pixels->pixels.size() == static_cast<std::size_t>(bm.bmWidth) *
                                                 static_cast<std::size_t>(bm.bmHeight),
                "a loaded bitmap's pixels match its size");
  NV_FUZZ_CHECK(DeleteObject(bitmap) == TRUE, "DeleteObject of a loaded bitmap");
}

void CheckIcon(HICON icon) {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
  NV_FUZZ_CHECK(platform::gdi::IconPixels(icon, &width, &height, &argb), "pixels of an icon");
  NV_FUZZ_CHECK(
      width > 0 && height > 0 &&
          argb.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
      "a loaded icon's pixels match its size");
  NV_FUZZ_CHECK(DestroyIcon(icon) == TRUE, "DestroyIcon of a loaded icon");
}

void CheckStrings(Bytes file, HINSTANCE instance, WORD block) {
  for (UINT index = 0; index < 16; ++index) {
    const UINT id = (UINT{block} - 1) * 16 + index;
    // With no buffer length, a pointer to the string itself, which must lie inside the file.
    const WCHAR* direct = nullptr;
    // LoadString stores the pointer into the buffer, which must hold one.
    constexpr std::size_t kPointerUnits = sizeof(const WCHAR*) / sizeof(WCHAR);
    WCHAR pointerBuffer[kPointerUnits] = {};
    const int length = LoadString(instance, id, pointerBuffer, 0);
    std::memcpy(&direct, pointerBuffer, sizeof direct);
    NV_FUZZ_CHECK(length >= 0, "LoadString's length");
    if (length > 0) {
      const auto* begin = reinterpret_cast<const std::uint8_t*>(direct);
      NV_FUZZ_CHECK(
          begin >= file.data() && static_cast<std::size_t>(length) * 2 <=
                                      static_cast<std::size_t>(file.data() + file.size() - begin),
          "LoadString's pointer lies inside the file");
    }
    for (const int capacity : {1, 2, 9, 600}) {
      std::vector<WCHAR> buffer(static_cast<std::size_t>(capacity) + 1, kUntouched);
      const int copied = LoadString(instance, id, buffer.data(), capacity);
      NV_FUZZ_CHECK(copied >= 0 && copied < capacity, "LoadString copies less than its buffer");
      NV_FUZZ_CHECK(buffer[static_cast<std::size_t>(capacity)] == kUntouched,
                    "LoadString writes past its buffer");
      if (copied > 0) {
        NV_FUZZ_CHECK(buffer[static_cast<std::size_t>(copied)] == 0,
                      "LoadString ends what it copies with a null");
      }
      if (length == 0) continue;
      NV_FUZZ_CHECK(copied == std::min(length, capacity - 1), "LoadString copies as much as fits");
      NV_FUZZ_CHECK(buffer[static_cast<std::size_t>(copied)] == 0, "LoadString ends with a null");
      for (int i = 0; i < copied; ++i) {
        WCHAR unit = 0;
        std::memcpy(&unit, reinterpret_cast<const std::uint8_t*>(direct) + 2 * i, sizeof unit);
        NV_FUZZ_CHECK(buffer[static_cast<std::size_t>(i)] == unit,
                      "LoadString copies the string it points to");
      }
    }
  }
}

// Every way a caller can name the entry finds it (or, without a language, the one preferred).
void CheckLookUps(Bytes file, HINSTANCE instance, const std::vector<Entry>& entries,
                  const Entry& entry) {
  const HRSRC exact = FindResourceEx(instance, entry.type.Api(), entry.name.Api(), entry.language);
  NV_FUZZ_CHECK(exact != nullptr, "FindResourceEx finds a resource of the file");
  NV_FUZZ_CHECK(LoadResource(instance, exact) == file.data() + entry.dataAt &&
                    LockResource(LoadResource(instance, exact)) == file.data() + entry.dataAt,
                "LoadResource gives the resource's own bytes");
  NV_FUZZ_CHECK(SizeofResource(instance, exact) == entry.dataSize, "SizeofResource");

  const HRSRC preferred = FindResource(instance, entry.name.Api(), entry.type.Api());
  const Entry* expected = PreferredEntry(entries, entry);
  NV_FUZZ_CHECK(
      preferred != nullptr && LoadResource(instance, preferred) == file.data() + expected->dataAt,
      "FindResource prefers neutral, then Italian, then the first");

  // The same resource under the other spellings of its names.
  const std::u16string typeText =
      entry.type.id ? NumericName(*entry.type.id) : Lowered(entry.type.text);
  const std::u16string nameText =
      entry.name.id ? NumericName(*entry.name.id) : Lowered(entry.name.text);
  NV_FUZZ_CHECK(
      FindResourceEx(instance, typeText.c_str(), nameText.c_str(), entry.language) == exact,
      "\"#123\" and any letter case name the same resource");

  if (entry.type.id && entry.name.id) {
    const auto found =
        platform::resource::Find(instance, *entry.type.id, *entry.name.id, entry.language);
    NV_FUZZ_CHECK(
        found && found->data() == file.data() + entry.dataAt && found->size() == entry.dataSize,
        "Find gives the resource's bytes");
  }
}

void LoadAsItsType(Bytes file, HINSTANCE instance, const Entry& entry) {
  if (!entry.type.id) return;
  switch (*entry.type.id) {
    case RT_BITMAP_N:
      if (const HBITMAP bitmap = LoadBitmap(instance, entry.name.Api())) CheckBitmap(bitmap);
      break;
    case RT_GROUP_ICON_N:
      if (const HICON icon = LoadIcon(instance, entry.name.Api())) CheckIcon(icon);
      for (const auto& [w, h] :
           std::array<std::pair<int, int>, 4>{{{16, 16}, {32, 32}, {1, 300}, {0, 0}}}) {
        if (const HICON icon = LoadIconSized(instance, entry.name.Api(), w, h)) CheckIcon(icon);
      }
      break;
    case RT_STRING_N:
      if (entry.name.id) CheckStrings(file, instance, *entry.name.id);
      break;
    default:
      break;
  }
}

}  // namespace

void FuzzResFile(std::span<const std::uint8_t> bytes) {
  const int objects = platform::gdi::LiveObjectCount();
  const platform::resource::ResError error = platform::resource::Validate(bytes);
  NV_FUZZ_CHECK(*Message(error) != '\0', "every error has a text");
  const HINSTANCE instance = platform::resource::OpenResFile(bytes);
  NV_FUZZ_CHECK((error == platform::resource::ResError::None) == (instance != nullptr),
                "Validate and OpenResFile agree");
  if (!instance) return;

  const std::vector<Entry> entries = WalkAcceptedFile(bytes);
  std::optional<Entry> someNameable;
  for (const Entry& entry : entries) {
    if (!entry.type.Nameable() || !entry.name.Nameable()) continue;
    if (!someNameable) someNameable = entry;
    CheckLookUps(bytes, instance, entries, entry);
    LoadAsItsType(bytes, instance, entry);
  }

  platform::resource::CloseResFile(instance);
  if (someNameable) {
    NV_FUZZ_CHECK(FindResourceEx(instance, someNameable->type.Api(), someNameable->name.Api(),
                                 someNameable->language) == nullptr,
                  "a closed set still finds resources");
  }
  NV_FUZZ_CHECK(platform::gdi::LiveObjectCount() == objects, "a drawing object was leaked");
}

}  // namespace norvale::test
