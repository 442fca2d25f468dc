// Runs of text on one line: measuring a string with a realised font code unit by code unit,
// and drawing it onto a canvas. This is the layer under the API functions; it knows nothing of
// device contexts, so it can be tried on a bare surface.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "gdi/Surface.h"
#include "text/TextFont.h"
#include "win/WinTypes.h"

namespace platform::text {

// Where a run is drawn: a surface, where logical (0, 0) lies on it, and the visible area as
// disjoint rectangles in surface coordinates (a clip with holes is more than one).
struct Canvas {
  gdi::Surface* surface = nullptr;
  POINT origin{0, 0};
  std::vector<RECT> visible;
};

struct RunStyle {
  COLORREF textColor = 0;
  COLORREF bkColor = 0x00FFFFFF;
  bool opaque = false;  // fill the text's cell with bkColor before the glyphs
  bool underline = false;
  bool strikeout = false;
  bool tabsBlank = false;  // tabs were expanded by the caller: they draw nothing
};

// The advance of each code unit. A surrogate pair's character advances on its first unit;
// its second unit adds 0, so the sum is the run's width and a prefix sum is a caret position.
std::vector<int> UnitAdvances(TextFont& font, std::u16string_view text);
int SumOf(std::span<const int> values);

// Limits the canvas to a rectangle (surface coordinates).
void ClipCanvas(Canvas& canvas, const RECT& surfaceRect);
// Fills a rectangle given in logical coordinates, within the canvas's visible area.
void FillOnCanvas(Canvas& canvas, const RECT& logical, COLORREF color);

// Draws `text` with its cell's top-left at logical (x, y), the pen moving by `advances` (one
// per code unit). `underlined`, when not empty, marks code units that get an underline of
// their own (the mnemonic of a prefixed label).
void DrawRun(Canvas& canvas, TextFont& font, std::u16string_view text,
             std::span<const int> advances, int x, int y, const RunStyle& style,
             std::span<const std::uint8_t> underlined = {});

}  // namespace platform::text
