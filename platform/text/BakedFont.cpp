// Glyphs of a built-in font: unpacked from the table, the box for what is always a box, and the
// font mapper's glyph for anything else.
#include "text/BakedFont.h"

#include "text/FontMapper.h"
#include "text/RealizedFont.h"

namespace platform::text {

BakedFont::BakedFont(const BakedFace& face, const LOGFONT& lf)
    : m_face(face), m_logFont(lf), m_box(MakeBoxGlyph(face.metrics.emPixels)) {}

const Glyph& BakedFont::GlyphFor(char32_t cp) {
  // The same box a realised font of this size draws, so no face is needed for it.
  if (DrawsAsBox(cp)) return m_box;
  const int index = BakedIndex(cp);
  if (index < 0) {
    if (m_live == nullptr) m_live = &FontMapper::Instance().FontFor(m_logFont);
    return m_live->GlyphFor(cp);
  }
  std::optional<Glyph>& slot = m_glyphs[static_cast<std::size_t>(index)];
  if (!slot) {
    const BakedGlyph& baked = m_face.glyphs[index];
    Glyph glyph;
    glyph.advance = baked.advance;
    glyph.left = baked.left;
    glyph.top = baked.top;
    glyph.width = baked.width;
    glyph.height = baked.height;
    const std::uint8_t* begin = m_face.coverage + baked.offset;
    glyph.coverage.assign(begin, begin + static_cast<std::size_t>(baked.width) * baked.height);
    slot = std::move(glyph);
  }
  return *slot;
}

}  // namespace platform::text
