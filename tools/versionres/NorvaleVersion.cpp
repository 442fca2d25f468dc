// The content of Norvale's version record. The version appears twice, as numbers in the fixed
// part and as text in the string table; both are made from one value so they cannot disagree.
#include "NorvaleVersion.h"

#include <charconv>
#include <string>

namespace versionres {
namespace {

// Italian (0x0410) in UTF-16 (code page 1200, 0x04B0): the string table's key and the
// translation pair say the same.
constexpr std::uint16_t kLanguage = 0x0410;
constexpr std::uint16_t kCodePage = 0x04B0;
constexpr char16_t kStringTableKey[] = u"041004b0";

void PutU32(std::vector<std::uint8_t>* out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out->push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t High(const FourPartVersion& v) {
  return (std::uint32_t{v[0]} << 16) | v[1];
}
std::uint32_t Low(const FourPartVersion& v) {
  return (std::uint32_t{v[2]} << 16) | v[3];
}

// VS_FIXEDFILEINFO: thirteen 32-bit fields.
std::vector<std::uint8_t> FixedFileInfo(const FourPartVersion& version) {
  constexpr std::uint32_t kSignature = 0xFEEF04BD;
  constexpr std::uint32_t kStructVersion = 0x00010000;
  constexpr std::uint32_t kFlagsMask = 0x3F;
  constexpr std::uint32_t kFlags = 0;
  constexpr std::uint32_t kOsWindows32 = 4;
  constexpr std::uint32_t kTypeApplication = 1;
  constexpr std::uint32_t kSubtype = 0;
  std::vector<std::uint8_t> out;
  for (std::uint32_t field :
       {kSignature, kStructVersion, High(version), Low(version), High(version), Low(version),
        kFlagsMask, kFlags, kOsWindows32, kTypeApplication, kSubtype, 0u /* date, high */,
        0u /* date, low */}) {
    PutU32(&out, field);
  }
  return out;
}

std::u16string VersionText(const FourPartVersion& version) {
  std::u16string text;
  for (std::size_t i = 0; i < version.size(); ++i) {
    if (i != 0) text += u", ";
    for (char ch : std::to_string(version[i])) text.push_back(static_cast<char16_t>(ch));
  }
  return text;
}

}  // namespace

std::optional<FourPartVersion> ParseVersion(std::string_view text) {
  FourPartVersion version{};
  const char* pos = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < version.size(); ++i) {
    if (i != 0) {
      if (pos == end || *pos != '.') return std::nullopt;
      ++pos;
    }
    const auto [next, error] = std::from_chars(pos, end, version[i]);
    if (error != std::errc{}) return std::nullopt;
    pos = next;
  }
  if (pos != end) return std::nullopt;
  return version;
}

VersionNode NorvaleVersionRecord(const FourPartVersion& version) {
  const std::u16string versionText = VersionText(version);
  // In this order; the empty entries are there with their keys and no value.
  std::vector<VersionNode> strings;
  strings.push_back(TextNode(u"Comments", u""));
  strings.push_back(TextNode(u"CompanyName", u"The Norvale authors"));
  strings.push_back(TextNode(u"FileDescription", u"Norvale Applicazione WCE MFC"));
  strings.push_back(TextNode(u"FileVersion", versionText));
  strings.push_back(TextNode(u"InternalName", u"Norvale"));
  strings.push_back(TextNode(u"LegalCopyright", u"Copyright (C) 2026 The Norvale authors"));
  strings.push_back(TextNode(u"LegalTrademarks", u""));
  strings.push_back(TextNode(u"OriginalFilename", u"Norvale.exe"));
  strings.push_back(TextNode(u"PrivateBuild", u""));
  strings.push_back(TextNode(u"ProductName", u"Norvale Applicazione"));
  strings.push_back(TextNode(u"ProductVersion", versionText));
  strings.push_back(TextNode(u"SpecialBuild", u""));

  std::vector<std::uint8_t> translation;
  for (std::uint16_t word : {kLanguage, kCodePage}) {
    translation.push_back(static_cast<std::uint8_t>(word & 0xFF));
    translation.push_back(static_cast<std::uint8_t>(word >> 8));
  }

  std::vector<VersionNode> stringTables;
  stringTables.push_back(BlockNode(kStringTableKey, std::move(strings)));
  std::vector<VersionNode> translations;
  translations.push_back(BinaryNode(u"Translation", std::move(translation)));

  VersionNode root = BinaryNode(u"VS_VERSION_INFO", FixedFileInfo(version));
  root.children.push_back(BlockNode(u"StringFileInfo", std::move(stringTables)));
  root.children.push_back(BlockNode(u"VarFileInfo", std::move(translations)));
  return root;
}

}  // namespace versionres
