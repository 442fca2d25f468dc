// A font built into the program: metrics and glyphs from the build-time table, and, for a
// character the table lacks, the glyph of the same request realised through the font mapper
// (fontconfig and FreeType are initialised then, and not before).
#pragma once

#include <array>
#include <optional>

#include "text/BakedFace.h"
#include "text/TextFont.h"
#include "win/WinTypes.h"

namespace platform::text {

class RealizedFont;

class BakedFont final : public TextFont {
public:
  // `lf` is one of the LOGFONTs that make `face`'s request; the table outlives the font.
  BakedFont(const BakedFace& face, const LOGFONT& lf);

  const FontMetrics& Metrics() const override { return m_face.metrics; }
  const Glyph& GlyphFor(char32_t cp) override;

private:
  const BakedFace& m_face;
  LOGFONT m_logFont;
  Glyph m_box;
  // Unpacked from the table on first use.
  std::array<std::optional<Glyph>, kBakedGlyphCount> m_glyphs;
  RealizedFont* m_live = nullptr;
};

}  // namespace platform::text
