// One face at one pixel size, as text is measured and drawn with it: its metrics, its glyphs
// (rendered once, grey-smoothed, then cached), and the way to the stand-in face for a
// character it lacks.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "text/Glyph.h"
#include "text/TextFont.h"

namespace platform::text {

// Synthetic styles, for a face that lacks the bold or italic that was asked for.
struct Synthesis {
  bool embolden = false;
  bool oblique = false;
};

class RealizedFont final : public TextFont {
public:
  // A stand-in for a character this font's face lacks (null when no face has it).
  using FallbackFinder = std::function<RealizedFont*(char32_t)>;

  // `face` may be null (no usable face at all): every character is then a box and the metrics
  // are derived from the em size alone.
  RealizedFont(FT_Face face, int emPixels, Synthesis synthesis);
  ~RealizedFont() override;
  RealizedFont(const RealizedFont&) = delete;
  RealizedFont& operator=(const RealizedFont&) = delete;

  void SetFallback(FallbackFinder finder) { m_fallback = std::move(finder); }
  void SetPitchAndFamily(std::uint8_t value) { m_metrics.pitchAndFamily = value; }

  const FontMetrics& Metrics() const override { return m_metrics; }
  bool HasFace() const { return m_face != nullptr; }
  FT_Face Face() const { return m_face; }

  // The glyph that draws `cp`: this face's, a stand-in face's, or the box.
  const Glyph& GlyphFor(char32_t cp) override;
  // This face's own glyph for `cp`, or null when its character map has none.
  const Glyph* OwnGlyph(char32_t cp);
  bool IsBox(const Glyph& glyph) const { return &glyph == &m_box; }

private:
  const Glyph& Render(FT_UInt index);
  void Activate() const;
  void MeasureFace();

  FT_Face m_face = nullptr;
  FT_Size m_size = nullptr;
  Synthesis m_synthesis;
  FontMetrics m_metrics;
  Glyph m_box;
  FallbackFinder m_fallback;
  std::unordered_map<FT_UInt, Glyph> m_glyphs;          // by glyph index
  std::unordered_map<char32_t, const Glyph*> m_byChar;  // resolved, fallbacks and boxes too
};

// Characters drawn as the box whatever the face has: control characters (C0, DEL and C1) and
// lone surrogates.
bool DrawsAsBox(char32_t cp);

}  // namespace platform::text
