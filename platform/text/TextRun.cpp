// Measuring and drawing one line of text with a realised font.
#include "text/TextRun.h"

#include <numeric>

#include "text/Raster.h"
#include "text/Utf16.h"

namespace platform::text {
namespace {

void DrawLine(gdi::Surface& surface, const RECT& clip, int left, int right, int top, int thickness,
              COLORREF color) {
  FillArea(surface, clip, RECT{left, top, right, top + thickness}, color);
}

// Works in surface coordinates, with `left` and `top` the corner of the text cell. The order
// matters: the background goes first so that it doesn't cover the glyphs, and the full-width lines
// go last, over them.
void DrawRunIn(gdi::Surface& surface, const RECT& clip, TextFont& font, std::u16string_view text,
               std::span<const int> advances, int left, int top, const RunStyle& style,
               std::span<const std::uint8_t> underlined) {
  const FontMetrics& m = font.Metrics();
  const int baseline = top + m.ascent;
  const int width = SumOf(advances);
  if (style.opaque) {
    FillArea(surface, clip, RECT{left, top, left + width, top + m.height}, style.bkColor);
  }
  int pen = left;
  for (const Character& c : DecodeUtf16(text)) {
    const auto first = static_cast<std::size_t>(c.firstUnit);
    int advance = advances[first];
    // Both halves count, so a caller's own advances may put width on the second unit; UnitAdvances
    // leaves 0 there.
    if (c.unitCount == 2) advance += advances[first + 1];
    const bool blankTab = style.tabsBlank && c.codePoint == u'\t';
    if (!blankTab) {
      BlendGlyph(surface, clip, font.GlyphFor(c.codePoint), pen, baseline, style.textColor);
    }
    // The size check lets an empty `underlined` mean that no unit is marked. The line spans the
    // character's whole advance, even under a blank tab.
    if (first < underlined.size() && underlined[first]) {
      DrawLine(surface, clip, pen, pen + advance, baseline + m.underlineOffset, m.lineThickness,
               style.textColor);
    }
    pen += advance;
  }
  if (style.underline) {
    DrawLine(surface, clip, left, left + width, baseline + m.underlineOffset, m.lineThickness,
             style.textColor);
  }
  if (style.strikeout) {
    // Surface y grows downwards, so subtracting the offset puts this line above the baseline,
    // while the underline's is added.
    DrawLine(surface, clip, left, left + width, baseline - m.strikeoutOffset, m.lineThickness,
             style.textColor);
  }
}

}  // namespace

std::vector<int> UnitAdvances(TextFont& font, std::u16string_view text) {
  // Starting from zeros is what gives a surrogate pair's second unit its advance of 0, as the loop
  // writes first units only.
  std::vector<int> advances(text.size(), 0);
  for (const Character& c : DecodeUtf16(text)) {
    advances[static_cast<std::size_t>(c.firstUnit)] = font.GlyphFor(c.codePoint).advance;
  }
  return advances;
}

int SumOf(std::span<const int> values) {
  return std::accumulate(values.begin(), values.end(), 0);
}

// Cuts each visible rectangle separately and drops those left empty. The pieces stay disjoint, and
// if none remains, later drawing on this canvas does nothing.
void ClipCanvas(Canvas& canvas, const RECT& surfaceRect) {
  std::vector<RECT> kept;
  for (const RECT& r : canvas.visible) {
    const RECT cut = Intersect(r, surfaceRect);
    if (!IsEmpty(cut)) kept.push_back(cut);
  }
  canvas.visible = std::move(kept);
}

void FillOnCanvas(Canvas& canvas, const RECT& logical, COLORREF color) {
  if (canvas.surface == nullptr) return;
  const RECT area{logical.left + canvas.origin.x, logical.top + canvas.origin.y,
                  logical.right + canvas.origin.x, logical.bottom + canvas.origin.y};
  for (const RECT& clip : canvas.visible) FillArea(*canvas.surface, clip, area, color);
}

void DrawRun(Canvas& canvas, TextFont& font, std::u16string_view text,
             std::span<const int> advances, int x, int y, const RunStyle& style,
             std::span<const std::uint8_t> underlined) {
  if (canvas.surface == nullptr) return;
  // The whole run is drawn again for each visible rectangle, clipped to it. This relies on the
  // rectangles being disjoint: where two overlapped, the smoothed edges of glyphs would be blended
  // twice and come out heavier.
  for (const RECT& clip : canvas.visible) {
    DrawRunIn(*canvas.surface, clip, font, text, advances, canvas.origin.x + x, canvas.origin.y + y,
              style, underlined);
  }
}

}  // namespace platform::text
