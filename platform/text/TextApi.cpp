// The measuring and single-run functions of the API: GetTextMetrics, the extent functions,
// TextOut and ExtTextOut.
#include <algorithm>
#include <vector>

#include "text/DcText.h"
#include "text/Text.h"
#include "text/TextRun.h"
#include "text/Utf16.h"

using namespace platform::text;

// The sizes come from the realised font, but weight, style flags and character set are read from
// the DC's LOGFONT, so they report what was asked for. A null `tm`, or a DC for which TextOf gives
// nothing, returns FALSE and leaves `tm` untouched.
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
  if (tm == nullptr) return FALSE;
  std::optional<DcText> dc = TextOf(hdc);
  if (!dc) return FALSE;
  const FontMetrics& m = dc->font->Metrics();
  const LOGFONT& lf = dc->logFont;
  *tm = TEXTMETRIC{};
  tm->tmHeight = m.height;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  // The part of the cell beyond the em: height 16 with an em of 13 gives 3. A cell smaller than
  // its em gives 0, not a negative leading.
  tm->tmInternalLeading = std::max(0, m.height - m.emPixels);
  tm->tmExternalLeading = 0;
  tm->tmAveCharWidth = m.aveCharWidth;
  tm->tmMaxCharWidth = m.maxCharWidth;
  tm->tmWeight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
  tm->tmOverhang = 0;
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = u' ';
  tm->tmLastChar = 0xFFFC;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = u' ';
  tm->tmItalic = lf.lfItalic ? 1 : 0;
  tm->tmUnderlined = lf.lfUnderline ? 1 : 0;
  tm->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  tm->tmPitchAndFamily = m.pitchAndFamily;
  // The default set is not a set of its own: it is realised as the Western one.
  tm->tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
  return TRUE;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCWSTR text, int length, SIZE* size) {
  // With no `fit` or `extents` to fill, the limit of 0 has no effect: the size covers the whole
  // text.
  return GetTextExtentExPoint(hdc, text, length, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentExPoint(HDC hdc, LPCWSTR text, int length, int maxExtent, int* fit, int* extents,
                          SIZE* size) {
  if (size == nullptr || length < 0 || (text == nullptr && length > 0)) return FALSE;
  std::optional<DcText> dc = TextOf(hdc);
  if (!dc) return FALSE;
  const std::vector<int> advances = UnitAdvances(*dc->font, TextView(text, length, false));
  int total = 0;
  int fitting = 0;
  for (std::size_t i = 0; i < advances.size(); ++i) {
    total += advances[i];
    if (extents != nullptr) extents[i] = total;
    // Counts a prefix: once a unit fails to fit, `fitting` falls behind `i` and stays there.
    // Advances 6, 6, 6 with a limit of 13 total 6, 12, 18, so 2 fit. A surrogate pair's second
    // unit adds 0, so it fits whenever the first does.
    if (total <= maxExtent && fitting == static_cast<int>(i)) ++fitting;
  }
  if (fit != nullptr) *fit = fitting;
  size->cx = total;
  size->cy = dc->font->Metrics().height;
  return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCWSTR text, int length) {
  // Must be refused before the cast, which would turn -1 into a huge unsigned count.
  if (length < 0) return FALSE;
  return ExtTextOut(hdc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length,
                const int* dx) {
  if (text == nullptr && length > 0) return FALSE;
  std::optional<DcText> dc = TextOf(hdc);
  if (!dc) return FALSE;
  Canvas& canvas = dc->canvas;
  if (rect != nullptr) {
    if (options & ETO_OPAQUE) FillOnCanvas(canvas, *rect, dc->style.bkColor);
    if (options & ETO_CLIPPED) {
      // ClipCanvas wants surface coordinates, so the origin is added here, whereas FillOnCanvas
      // takes the logical rectangle and adds it itself.
      ClipCanvas(canvas, RECT{rect->left + canvas.origin.x, rect->top + canvas.origin.y,
                              rect->right + canvas.origin.x, rect->bottom + canvas.origin.y});
    }
  }
  const std::u16string_view view =
      TextView(text, static_cast<int>(std::min<UINT>(length, 0x7FFFFFFF)), false);
  // A caller's `dx` replaces measuring and must hold one entry per code unit, both halves of a
  // surrogate pair included.
  std::vector<int> advances =
      dx != nullptr ? std::vector<int>(dx, dx + view.size()) : UnitAdvances(*dc->font, view);
  DrawRun(canvas, *dc->font, view, advances, x, y, dc->style);
  return TRUE;
}
