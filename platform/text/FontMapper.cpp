// LOGFONT to realised font: mapping the Windows names and sizes, matching through fontconfig,
// realising with FreeType, finding stand-in faces for missing characters, caching all of it.
#include "text/FontMapper.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "text/FontLibraries.h"
#include "text/Utf16.h"
#include "win/Utf.h"

namespace platform::text {
namespace {

constexpr int kDefaultEmPixels = 11;  // the system font, Tahoma 8 pt at 96 dpi
// Far beyond any text on a 240 x 320 screen; keeps a wild lfHeight from asking FreeType for
// glyph bitmaps of gigabytes.
constexpr int kMaxEmPixels = 2048;

std::atomic<void (*)()> g_noFontHandler{nullptr};
std::atomic<bool> g_noFontSaid{false};

// fontconfig answers every request with its best face while it knows any: no match at all means
// it knows none (or could not load its configuration).
void SayNoFont() {
  void (*handler)() = g_noFontHandler.load();
  if (handler != nullptr && !g_noFontSaid.exchange(true)) handler();
}

std::atomic<bool> g_started{false};

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i];
    char16_t y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

std::u16string_view FaceName(const LOGFONT& lf) {
  const WCHAR* begin = lf.lfFaceName;
  const WCHAR* end = std::find(begin, begin + LF_FACESIZE, u'\0');
  return std::u16string_view(begin, static_cast<std::size_t>(end - begin));
}

// TEXTMETRIC's pitch and family byte. Its low bit is set for a variable-pitch face (the
// name of the flag says the opposite, as it always has); scalable faces count as vector
// TrueType faces.
std::uint8_t PitchAndFamily(const FaceMatch* match, FT_Face face, FontConfig& fontConfig) {
  constexpr std::uint8_t kVariablePitch = 0x01;
  constexpr std::uint8_t kVector = 0x02;
  constexpr std::uint8_t kTrueType = 0x04;
  constexpr std::uint8_t kRoman = 0x10;
  constexpr std::uint8_t kSwiss = 0x20;
  constexpr std::uint8_t kModern = 0x30;
  if (match == nullptr) return kVariablePitch | kSwiss;
  std::uint8_t value = match->monospace                          ? kModern
                       : fontConfig.IsSerifFamily(match->family) ? kRoman
                                                                 : kSwiss;
  if (!match->monospace) value |= kVariablePitch;
  if (face != nullptr && FT_IS_SCALABLE(face)) value |= kVector | kTrueType;
  return value;
}

}  // namespace

void SetNoFontHandler(void (*handler)()) {
  g_noFontHandler = handler;
}

std::string NoFontReason() {
  return FontLibrariesFailure();
}

int RequestedEmPixels(const LOGFONT& lf) {
  const std::int64_t height = lf.lfHeight;
  if (height == 0) return kDefaultEmPixels;
  const std::int64_t pixels = height < 0 ? -height : height;
  return static_cast<int>(std::clamp<std::int64_t>(pixels, 1, kMaxEmPixels));
}

std::string MappedFamily(const LOGFONT& lf) {
  const std::u16string_view name = FaceName(lf);
  for (std::u16string_view ui :
       {u"", u"System", u"Tahoma", u"MS Sans Serif", u"MS Shell Dlg", u"MS Shell Dlg 2"}) {
    if (EqualsIgnoringCase(name, ui)) return "Tahoma";
  }
  return platform::Utf16ToUtf8(name);
}

FaceRequest RequestFor(const LOGFONT& lf) {
  FaceRequest request;
  request.family = MappedFamily(lf);
  request.pixelSize = RequestedEmPixels(lf);
  request.bold = lf.lfWeight >= 600;
  request.italic = lf.lfItalic != 0;
  return request;
}

FontMapper::FontMapper() {
  g_started = true;
}

bool FontMapper::Started() {
  return g_started;
}

FontMapper& FontMapper::Instance() {
  static FontMapper mapper;
  return mapper;
}

RealizedFont& FontMapper::FontFor(const LOGFONT& lf) {
  return *Resolve(lf).font;
}

FaceInfo FontMapper::Describe(const LOGFONT& lf) {
  const Resolved& resolved = Resolve(lf);
  FaceInfo info;
  if (resolved.matched) {
    info.family = Intern(resolved.match.family);
    info.file = Intern(resolved.match.file);
    info.serif = m_fontConfig.IsSerifFamily(resolved.match.family);
  }
  return info;
}

const FontMapper::Resolved& FontMapper::Resolve(const LOGFONT& lf) {
  FaceRequest request = RequestFor(lf);
  LogFontKey key{request.family, lf.lfHeight, request.bold, request.italic};
  auto it = m_resolved.find(key);
  if (it != m_resolved.end()) return it->second;

  Resolved resolved;
  if (std::optional<FaceMatch> match = m_fontConfig.Match(request)) {
    resolved.match = std::move(*match);
    resolved.matched = true;
  } else {
    SayNoFont();
  }
  int em = RequestedEmPixels(lf);
  FT_Face face =
      resolved.matched ? m_freeType.Face(resolved.match.file, resolved.match.index) : nullptr;
  if (lf.lfHeight > 0 && face != nullptr && FT_IS_SCALABLE(face)) {
    // A positive height is the cell (ascent plus descent); the em is that share of it which
    // the face's design gives the em square.
    const long cell = face->ascender - face->descender;
    if (cell > 0) {
      const double scaled =
          static_cast<double>(lf.lfHeight) * face->units_per_EM / static_cast<double>(cell);
      em = static_cast<int>(std::clamp<long>(std::lround(scaled), 1, kMaxEmPixels));
    }
  }
  request.pixelSize = em;
  resolved.font = &Realize(resolved.matched ? &resolved.match : nullptr, em, request);
  return m_resolved.emplace(std::move(key), std::move(resolved)).first->second;
}

RealizedFont& FontMapper::Realize(const FaceMatch* match, int emPixels,
                                  const FaceRequest& request) {
  RealizedKey key{match ? match->file : std::string(), match ? match->index : 0, emPixels,
                  request.bold, request.italic};
  auto it = m_realized.find(key);
  if (it != m_realized.end()) return *it->second;

  FT_Face face = match ? m_freeType.Face(match->file, match->index) : nullptr;
  Synthesis synthesis;
  if (match) synthesis = {match->embolden, match->oblique};
  auto font = std::make_unique<RealizedFont>(face, emPixels, synthesis);
  font->SetPitchAndFamily(PitchAndFamily(match, face, m_fontConfig));
  FaceRequest standInRequest = request;
  standInRequest.pixelSize = emPixels;
  font->SetFallback([this, standInRequest, emPixels](char32_t cp) {
    return StandIn(standInRequest, emPixels, cp);
  });
  return *m_realized.emplace(std::move(key), std::move(font)).first->second;
}

RealizedFont* FontMapper::StandIn(const FaceRequest& request, int emPixels, char32_t cp) {
  for (const FaceMatch& candidate : m_fontConfig.FacesCovering(request, cp)) {
    RealizedFont& font = Realize(&candidate, emPixels, request);
    // fontconfig's character set is a claim; the face's own character map decides.
    if (font.OwnGlyph(cp) != nullptr) return &font;
  }
  return nullptr;
}

const char* FontMapper::Intern(const std::string& s) {
  return m_interned.insert(s).first->c_str();
}

}  // namespace platform::text
