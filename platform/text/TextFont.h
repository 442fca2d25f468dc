// What measuring and drawing need of a font: its metrics and the glyph that draws a character.
// A font realised through FreeType and a font built into the program both provide it.
#pragma once

#include "text/FontMetrics.h"
#include "text/Glyph.h"

namespace platform::text {

class TextFont {
public:
  virtual ~TextFont() = default;

  virtual const FontMetrics& Metrics() const = 0;
  // The glyph that draws `cp`: the face's, a stand-in face's, or the box. The reference stays
  // valid for as long as the font does.
  virtual const Glyph& GlyphFor(char32_t cp) = 0;

protected:
  TextFont() = default;
  TextFont(const TextFont&) = default;
  TextFont& operator=(const TextFont&) = default;
};

}  // namespace platform::text
