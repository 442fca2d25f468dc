// Text on a DC: measuring, metrics and single-line drawing with real fonts (fontconfig picks
// the face, FreeType renders smoothed glyphs). Implemented in platform/text.
#pragma once

#include <string>

#include "win/WinDefs.h"
#include "win/WinTypes.h"

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm);
BOOL GetTextExtentPoint32(HDC hdc, LPCWSTR text, int length, SIZE* size);
// Partial extents: how many of the `length` code units fit in `maxExtent` pixels, and the
// extent after each one (for caret placement and hit testing).
BOOL GetTextExtentExPoint(HDC hdc, LPCWSTR text, int length, int maxExtent, int* fit, int* extents,
                          SIZE* size);
BOOL TextOut(HDC hdc, int x, int y, LPCWSTR text, int length);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length,
                const int* dx);
// length -1: up to the terminating null. Single-line with DT_LEFT/CENTER/RIGHT, DT_VCENTER,
// DT_BOTTOM, DT_CALCRECT, DT_NOCLIP; several lines split at "\n" otherwise. Text is clipped to
// the rectangle unless DT_NOCLIP.
int DrawText(HDC hdc, LPCWSTR text, int length, RECT* rect, UINT format);

constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

namespace platform::text {

// The file and family that draw a LOGFONT (for tests and diagnostics): for a font built into
// the program, the face the build chose; otherwise what the font mapper picks (empty when no
// installed face matches).
struct FaceInfo {
  const char* family = "";
  const char* file = "";
  bool serif = false;
};
FaceInfo DescribeFace(const LOGFONT& lf);

// Whether the program carries this font's glyphs for printable ASCII and Latin-1, so that text
// in it draws without fontconfig, FreeType or any installed font.
bool HasBuiltInGlyphs(const LOGFONT& lf);

// Called once, on the thread that found it, the first time fontconfig turns out to have no usable
// font at all (no face matches anything); text outside the built-in glyphs then shows as boxes.
void SetNoFontHandler(void (*handler)());

// For that handler: why there is no usable font when the cause is not a system without fonts,
// but FreeType or fontconfig that cannot be loaded (naming the library); empty otherwise.
std::string NoFontReason();

}  // namespace platform::text
