// The fontconfig half of the font mapper: one initialisation for the process, matching a
// request to the best installed face, finding faces that cover a character, and telling serif
// families from sans-serif ones.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

struct _FcFontSet;

namespace platform::text {

// What the mapper asks fontconfig for. `family` is already mapped from the Windows name.
struct FaceRequest {
  std::string family;
  double pixelSize = 11;
  bool bold = false;
  bool italic = false;

  friend bool operator==(const FaceRequest&, const FaceRequest&) = default;
};

// The face fontconfig chose.
struct FaceMatch {
  std::string file;
  int index = 0;
  std::string family;
  bool embolden = false;  // bold asked for but the face is not: embolden the outlines
  bool oblique = false;   // italic asked for but the face is upright: slant the outlines
  bool monospace = false;
};

class FontConfig {
public:
  FontConfig();
  ~FontConfig();
  FontConfig(const FontConfig&) = delete;
  FontConfig& operator=(const FontConfig&) = delete;

  // False when fontconfig could not load its configuration; every match then fails.
  bool Ready() const { return m_ready; }

  // The best installed face for the request, substituted the way fontconfig substitutes it.
  std::optional<FaceMatch> Match(const FaceRequest& request);

  // Faces that claim to have `cp`, best first for this request (from fontconfig's sorted
  // list). The caller still checks the face's own character map.
  std::vector<FaceMatch> FacesCovering(const FaceRequest& request, char32_t cp);

  // Whether a family is a serif face: by its name when it says "Sans" or "Serif", otherwise by
  // whether fontconfig lists it earlier among its substitutes for "serif" than for
  // "sans-serif". Unknown families count as sans-serif.
  bool IsSerifFamily(const std::string& family);

private:
  struct FontSetDeleter {
    void operator()(_FcFontSet* set) const;
  };
  using FontSetPtr = std::unique_ptr<_FcFontSet, FontSetDeleter>;
  using SortKey = std::tuple<std::string, bool, bool>;

  const _FcFontSet* SortedFor(const FaceRequest& request);
  std::vector<std::string> SubstitutesOf(const char* generic);

  bool m_ready = false;
  std::map<SortKey, FontSetPtr> m_sorted;
  std::optional<std::vector<std::string>> m_serifFamilies;
  std::optional<std::vector<std::string>> m_sansFamilies;
};

}  // namespace platform::text
