// Face matching, coverage search and serif classification over fontconfig.
#include "text/FontConfig.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

#include "text/FontLibraries.h"

namespace platform::text {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { Fonts().FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

const FcChar8* Utf8(const std::string& s) {
  return reinterpret_cast<const FcChar8*>(s.c_str());
}

std::string StringOf(const FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (Fonts().FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) {
    return {};
  }
  return reinterpret_cast<const char*>(value);
}

// The request as a fontconfig pattern with the configuration's and the defaults'
// substitutions applied, ready for matching or sorting.
PatternPtr PatternFor(const FaceRequest& request) {
  PatternPtr pattern(Fonts().FcPatternCreate());
  if (!pattern) return nullptr;
  Fonts().FcPatternAddString(pattern.get(), FC_FAMILY, Utf8(request.family));
  Fonts().FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, request.pixelSize);
  Fonts().FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                              request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  Fonts().FcPatternAddInteger(pattern.get(), FC_SLANT,
                              request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  Fonts().FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  Fonts().FcDefaultSubstitute(pattern.get());
  return pattern;
}

FaceMatch MatchOf(const FcPattern* font, const FaceRequest& request) {
  FaceMatch match;
  match.file = StringOf(font, FC_FILE);
  Fonts().FcPatternGetInteger(font, FC_INDEX, 0, &match.index);
  match.family = StringOf(font, FC_FAMILY);
  FcBool embolden = FcFalse;
  if (Fonts().FcPatternGetBool(font, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) {
    match.embolden = embolden == FcTrue;
  }
  int slant = FC_SLANT_ROMAN;
  Fonts().FcPatternGetInteger(font, FC_SLANT, 0, &slant);
  match.oblique = request.italic && slant == FC_SLANT_ROMAN;
  int spacing = 0;
  if (Fonts().FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch) {
    match.monospace = spacing >= FC_MONO;
  }
  return match;
}

// Position of `family` in a substitution list; the list's length when it is not there.
std::size_t RankIn(const std::vector<std::string>& list, const std::string& family) {
  const auto it = std::find(list.begin(), list.end(), family);
  return static_cast<std::size_t>(it - list.begin());
}

}  // namespace

void FontConfig::FontSetDeleter::operator()(_FcFontSet* set) const {
  Fonts().FcFontSetDestroy(set);
}

FontConfig::FontConfig() : m_ready(LoadFontLibraries() != nullptr && Fonts().FcInit() == FcTrue) {}

FontConfig::~FontConfig() {
  // Everything fontconfig handed out goes back before it releases its own configuration and
  // caches, so a leak check at exit sees nothing of ours or of fontconfig's.
  m_sorted.clear();
  if (m_ready) Fonts().FcFini();
}

std::optional<FaceMatch> FontConfig::Match(const FaceRequest& request) {
  if (!m_ready) return std::nullopt;
  PatternPtr pattern = PatternFor(request);
  if (!pattern) return std::nullopt;
  FcResult result = FcResultNoMatch;
  PatternPtr font(Fonts().FcFontMatch(nullptr, pattern.get(), &result));
  if (!font || result != FcResultMatch) return std::nullopt;
  FaceMatch match = MatchOf(font.get(), request);
  if (match.file.empty()) return std::nullopt;
  return match;
}

const _FcFontSet* FontConfig::SortedFor(const FaceRequest& request) {
  SortKey key{request.family, request.bold, request.italic};
  auto it = m_sorted.find(key);
  if (it == m_sorted.end()) {
    PatternPtr pattern = PatternFor(request);
    FontSetPtr set;
    if (pattern) {
      FcResult result = FcResultNoMatch;
      // Trimmed: a face that adds no character to the ones before it can never be the first
      // to cover a code point, so it need not be kept.
      set.reset(Fonts().FcFontSort(nullptr, pattern.get(), FcTrue, nullptr, &result));
    }
    it = m_sorted.emplace(std::move(key), std::move(set)).first;
  }
  return it->second.get();
}

std::vector<FaceMatch> FontConfig::FacesCovering(const FaceRequest& request, char32_t cp) {
  std::vector<FaceMatch> faces;
  if (!m_ready) return faces;
  const FcFontSet* sorted = SortedFor(request);
  if (sorted == nullptr) return faces;
  for (int i = 0; i < sorted->nfont; ++i) {
    const FcPattern* font = sorted->fonts[i];
    FcCharSet* charset = nullptr;
    if (Fonts().FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) continue;
    if (Fonts().FcCharSetHasChar(charset, static_cast<FcChar32>(cp)) != FcTrue) continue;
    FaceMatch match = MatchOf(font, request);
    // A stand-in for one character keeps the face's own style: no synthetic slant or bold.
    match.embolden = false;
    match.oblique = false;
    if (!match.file.empty()) faces.push_back(std::move(match));
  }
  return faces;
}

std::vector<std::string> FontConfig::SubstitutesOf(const char* generic) {
  std::vector<std::string> families;
  if (!m_ready) return families;
  PatternPtr pattern(Fonts().FcPatternCreate());
  if (!pattern) return families;
  Fonts().FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
  Fonts().FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcChar8* value = nullptr;
  for (int i = 0; Fonts().FcPatternGetString(pattern.get(), FC_FAMILY, i, &value) == FcResultMatch;
       ++i) {
    families.push_back(Lower(reinterpret_cast<const char*>(value)));
  }
  return families;
}

bool FontConfig::IsSerifFamily(const std::string& family) {
  const std::string name = Lower(family);
  if (name.find("sans") != std::string::npos) return false;
  if (name.find("serif") != std::string::npos) return true;
  if (!m_serifFamilies) m_serifFamilies = SubstitutesOf("serif");
  if (!m_sansFamilies) m_sansFamilies = SubstitutesOf("sans-serif");
  const std::size_t serifRank = RankIn(*m_serifFamilies, name);
  const std::size_t sansRank = RankIn(*m_sansFamilies, name);
  return serifRank < m_serifFamilies->size() &&
         (sansRank >= m_sansFamilies->size() || serifRank < sansRank);
}

}  // namespace platform::text
