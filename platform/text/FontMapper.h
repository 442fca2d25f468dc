// The font mapper: turns a LOGFONT into the realised font that measures and draws it, through
// fontconfig (which face) and FreeType (which glyphs). One mapper serves the process; it owns
// the fontconfig and FreeType state and every realised font, and releases them at exit.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_set>

#include "text/FontConfig.h"
#include "text/FreeTypeLibrary.h"
#include "text/RealizedFont.h"
#include "text/Text.h"
#include "win/WinTypes.h"

namespace platform::text {

// The em height in pixels a LOGFONT asks for before the face is known: lfHeight < 0 is the em
// height itself, 0 is the system font's 11 px, and a positive cell height is first taken as
// the em (the mapper converts it once it knows the face).
int RequestedEmPixels(const LOGFONT& lf);

// The family fontconfig is asked for: the Windows user-interface names ("System", "Tahoma",
// "MS Sans Serif", "MS Shell Dlg", an empty name) all become "Tahoma", which fontconfig then
// substitutes; any other name goes through unchanged.
std::string MappedFamily(const LOGFONT& lf);

// What fontconfig is asked for a LOGFONT: the mapped family, the requested em, bold from weight
// 600 up, italic. Two LOGFONTs with the same request and height realise the same font.
FaceRequest RequestFor(const LOGFONT& lf);

class FontMapper {
public:
  // The mapper, made on first use: that initialises fontconfig and FreeType.
  static FontMapper& Instance();
  // Whether the mapper has been made (the font libraries initialised) in this process.
  static bool Started();

  RealizedFont& FontFor(const LOGFONT& lf);
  FaceInfo Describe(const LOGFONT& lf);

private:
  // What a LOGFONT resolved to: the face chosen and the font realised from it.
  struct Resolved {
    FaceMatch match;
    bool matched = false;
    RealizedFont* font = nullptr;
  };
  using LogFontKey = std::tuple<std::string, LONG, bool, bool>;
  using RealizedKey = std::tuple<std::string, int, int, bool, bool>;

  FontMapper();
  const Resolved& Resolve(const LOGFONT& lf);
  RealizedFont& Realize(const FaceMatch* match, int emPixels, const FaceRequest& request);
  RealizedFont* StandIn(const FaceRequest& request, int emPixels, char32_t cp);
  const char* Intern(const std::string& s);

  // Member order is release order reversed: realised fonts go first, then the faces and the
  // FreeType library, then fontconfig.
  FontConfig m_fontConfig;
  FreeTypeLibrary m_freeType;
  std::unordered_set<std::string> m_interned;  // nodes never move: c_str() stays valid
  std::map<RealizedKey, std::unique_ptr<RealizedFont>> m_realized;
  std::map<LogFontKey, Resolved> m_resolved;
};

}  // namespace platform::text
