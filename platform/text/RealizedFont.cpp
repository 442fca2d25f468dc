// Sizing a face, reading its metrics, rendering and caching its glyphs, and resolving a
// character to this face, a stand-in face or the box.
#include "text/RealizedFont.h"

#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "text/FontLibraries.h"
#include "text/Utf16.h"

namespace platform::text {
namespace {

// Rounds FreeType's 26.6 fixed point, 64 units to a pixel, to whole pixels: 100 becomes 1.5625 and
// so 2.
int Pixels26(FT_Pos value) {
  return static_cast<int>(std::lround(static_cast<double>(value) / 64.0));
}

// A face with only bitmap strikes is shown at the strike nearest the size asked for.
bool SelectNearestStrike(FT_Face face, int emPixels) {
  if (face->num_fixed_sizes <= 0) return false;
  int best = 0;
  FT_Pos bestDistance = -1;
  for (int i = 0; i < face->num_fixed_sizes; ++i) {
    // y_ppem is in 26.6 units, hence the em times 64. On a tie the strike listed first wins: for
    // em 11, strikes of 10 and 12 are both 64 away.
    const FT_Pos distance = std::labs(face->available_sizes[i].y_ppem - emPixels * 64L);
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return Fonts().FT_Select_Size(face, best) == 0;
}

// Converts a FreeType bitmap to one byte per pixel, rows packed from the top without the padding
// that pitch may include.
void CopyBitmap(const FT_Bitmap& bitmap, Glyph* glyph) {
  glyph->width = static_cast<int>(bitmap.width);
  glyph->height = static_cast<int>(bitmap.rows);
  // Zero filling leaves blank coverage when there is no buffer or the pixel mode is not handled
  // below.
  glyph->coverage.assign(
      static_cast<std::size_t>(glyph->width) * static_cast<std::size_t>(glyph->height), 0);
  if (bitmap.buffer == nullptr) return;
  const int pitch = std::abs(bitmap.pitch);
  for (int y = 0; y < glyph->height; ++y) {
    // A negative pitch means the rows are stored bottom first.
    const int row = bitmap.pitch >= 0 ? y : glyph->height - 1 - y;
    const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * pitch;
    std::uint8_t* dst = glyph->coverage.data() +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(glyph->width);
    for (int x = 0; x < glyph->width; ++x) {
      switch (bitmap.pixel_mode) {
        case FT_PIXEL_MODE_GRAY: {
          // Stretches fewer grey levels to 0..255: with 16 greys, levels is 15 and a value of 5
          // becomes 85.
          const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
          dst[x] = static_cast<std::uint8_t>(src[x] * 255 / levels);
          break;
        }
        case FT_PIXEL_MODE_MONO:
          // Eight pixels share a byte, leftmost in the high bit: x = 10 reads byte 1 with mask
          // 0x20.
          dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
          break;
        default:
          break;  // colour bitmaps are not asked for (no FT_LOAD_COLOR)
      }
    }
  }
}

}  // namespace

bool DrawsAsBox(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || IsSurrogate(cp);
}

// Faces are shared between sizes, so each font makes its own FT_Size. If that or the sizing fails,
// m_face stays or becomes null and the font works with the box alone.
RealizedFont::RealizedFont(FT_Face face, int emPixels, Synthesis synthesis)
    : m_synthesis(synthesis), m_box(MakeBoxGlyph(emPixels)) {
  m_metrics.emPixels = emPixels;
  if (face != nullptr && Fonts().FT_New_Size(face, &m_size) == 0) {
    m_face = face;
    // FreeType sizes whichever size object is active on the face; without this call another font's
    // size would be changed.
    Activate();
    const bool sized = FT_IS_SCALABLE(face) ? Fonts().FT_Set_Pixel_Sizes(
                                                  face, 0, static_cast<FT_UInt>(emPixels)) == 0
                                            : SelectNearestStrike(face, emPixels);
    if (!sized) {
      // Clearing both members keeps the rule that a non-null m_face has a usable m_size, which
      // MeasureFace and Render rely on.
      Fonts().FT_Done_Size(m_size);
      m_size = nullptr;
      m_face = nullptr;
    }
  }
  MeasureFace();
}

RealizedFont::~RealizedFont() {
  // Must run while the face is still open, since FT_Done_Face also frees the sizes belonging to
  // it.
  if (m_size != nullptr) Fonts().FT_Done_Size(m_size);
}

void RealizedFont::Activate() const {
  if (m_size != nullptr) Fonts().FT_Activate_Size(m_size);
}

void RealizedFont::MeasureFace() {
  FontMetrics& m = m_metrics;
  const int em = m.emPixels;
  if (m_face == nullptr) {
    // Taking the descent as the remainder makes the two add up to the em: 11 gives 9 and 2.
    m.ascent = static_cast<int>(std::lround(0.8 * em));
    m.descent = em - m.ascent;
    m.maxCharWidth = m_box.advance;
  } else if (FT_IS_SCALABLE(m_face)) {
    const FT_Size_Metrics& sm = m_size->metrics;
    // FT_MulFix turns design units into 26.6 pixels. At 11 px with 2048 units per em, y_scale is
    // 22528, so an ascender of 2048 gives 704, or 11 pixels.
    m.ascent = Pixels26(Fonts().FT_MulFix(m_face->ascender, sm.y_scale));
    m.descent = Pixels26(Fonts().FT_MulFix(-m_face->descender, sm.y_scale));
    m.maxCharWidth = Pixels26(Fonts().FT_MulFix(m_face->max_advance_width, sm.x_scale));
    m.lineThickness =
        std::max(1, Pixels26(Fonts().FT_MulFix(m_face->underline_thickness, sm.y_scale)));
    // FreeType gives the centre of the underline, negative below the baseline; the sign is flipped
    // here and half the thickness taken off to get the line's top.
    const double underlineCentre =
        -static_cast<double>(Fonts().FT_MulFix(m_face->underline_position, sm.y_scale)) / 64.0;
    m.underlineOffset = static_cast<int>(std::lround(underlineCentre - m.lineThickness / 2.0));
    const auto* os2 = static_cast<const TT_OS2*>(Fonts().FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
    // Version 0xFFFF is FreeType's mark for a face without an OS/2 table.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0) {
      m.strikeoutOffset = Pixels26(Fonts().FT_MulFix(os2->yStrikeoutPosition, sm.y_scale));
    } else {
      m.strikeoutOffset = static_cast<int>(std::lround(0.3 * em));
    }
  } else {
    const FT_Size_Metrics& sm = m_size->metrics;
    m.ascent = Pixels26(sm.ascender);
    m.descent = Pixels26(-sm.descender);
    m.maxCharWidth = Pixels26(sm.max_advance);
  }
  // Covers a face whose own metrics give no positive height, using the same split as the box font.
  if (m.ascent + m.descent <= 0) {
    m.ascent = static_cast<int>(std::lround(0.8 * em));
    m.descent = em - m.ascent;
  }
  if (m.strikeoutOffset <= 0) m.strikeoutOffset = static_cast<int>(std::lround(0.3 * em));
  m.height = m.ascent + m.descent;
  // Keeps the underline within the descent: descent 2 and thickness 1 allow offsets 0 to 1. The
  // inner max stops the upper bound falling below 0, which std::clamp requires.
  m.underlineOffset = std::clamp(m.underlineOffset, 0, std::max(0, m.descent - m.lineThickness));
  const Glyph* x = OwnGlyph(u'x');
  m.aveCharWidth = x != nullptr ? x->advance : m_box.advance;
  m.maxCharWidth = std::max({m.maxCharWidth, m.aveCharWidth, m_box.advance});
}

const Glyph& RealizedFont::Render(FT_UInt index) {
  auto it = m_glyphs.find(index);
  if (it != m_glyphs.end()) return it->second;
  Glyph glyph;
  // Another font sharing this face may have been active since the last call, and loading would
  // then use its size.
  Activate();
  // Light hinting keeps the shapes true to the design and only snaps them vertically; the
  // normal render mode gives 256 grey levels.
  if (Fonts().FT_Load_Glyph(m_face, index, FT_LOAD_TARGET_LIGHT) != 0) {
    glyph = m_box;
  } else {
    FT_GlyphSlot slot = m_face->glyph;
    // Synthesis has to precede rendering because it alters the outline. Bitmap glyphs are not
    // slanted, but can be emboldened.
    if (m_synthesis.oblique && slot->format == FT_GLYPH_FORMAT_OUTLINE)
      Fonts().FT_GlyphSlot_Oblique(slot);
    if (m_synthesis.embolden) Fonts().FT_GlyphSlot_Embolden(slot);
    if (slot->format == FT_GLYPH_FORMAT_BITMAP ||
        Fonts().FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
      // Read after synthesis, so any widening from emboldening is included.
      glyph.advance = Pixels26(slot->advance.x);
      glyph.left = slot->bitmap_left;
      glyph.top = slot->bitmap_top;
      CopyBitmap(slot->bitmap, &glyph);
    } else {
      glyph = m_box;
    }
  }
  return m_glyphs.emplace(index, std::move(glyph)).first->second;
}

const Glyph* RealizedFont::OwnGlyph(char32_t cp) {
  if (m_face == nullptr) return nullptr;
  const FT_UInt index = Fonts().FT_Get_Char_Index(m_face, cp);
  if (index == 0) return nullptr;
  return &Render(index);
}

const Glyph& RealizedFont::GlyphFor(char32_t cp) {
  auto it = m_byChar.find(cp);
  if (it != m_byChar.end()) return *it->second;
  const Glyph* glyph = nullptr;
  if (!DrawsAsBox(cp)) {
    glyph = OwnGlyph(cp);
    if (glyph == nullptr && m_fallback) {
      if (RealizedFont* standIn = m_fallback(cp)) glyph = standIn->OwnGlyph(cp);
    }
  }
  if (glyph == nullptr) glyph = &m_box;
  // The box is remembered too, so a character without a glyph is searched for once per font.
  m_byChar.emplace(cp, glyph);
  return *glyph;
}

}  // namespace platform::text
