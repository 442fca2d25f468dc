// Dialog units: the base units of a dialog font (average character width and height) and the
// conversion of template coordinates to pixels; and the font a template asks for.
#pragma once

#include <string_view>

#include "win/WinTypes.h"

namespace platform::dialog {

struct BaseUnits {
  int x = 0;  // average character width: 4 horizontal dialog units
  int y = 0;  // character height: 8 vertical dialog units
  friend bool operator==(const BaseUnits&, const BaseUnits&) = default;
};

// a * b / c in 64 bits, rounded to nearest (halves away from zero); 0 when c is 0, so a
// broken font yields an empty layout rather than a fault.
int MulDivRound(int a, int b, int c);

// The average width is the extent of the 52 ASCII letters over 52, rounded to nearest; a
// font's own average width is no use here, as it differs between faces that lay out alike.
BaseUnits BaseUnitsFrom(int tmHeight, int alphabetExtent);

// Measures the font on a memory DC; a null font stands for the system font.
BaseUnits MeasureBaseUnits(HFONT font);

// The text whose extent gives the average character width.
inline constexpr std::u16string_view kAlphabet =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// A rectangle from dialog units to pixels, as MapDialogRect does: each field on its own axis,
// so a template's (x, y, cx, cy) converts the same way.
RECT DialogUnitsToPixels(const RECT& dlu, BaseUnits units);

// The dialog font of a template: its face (passed as written; the font mapper knows what
// "System" means), the point size at the screen's 96 dpi, normal weight.
LOGFONT DialogFontFor(std::u16string_view faceName, int pointSize);

}  // namespace platform::dialog
