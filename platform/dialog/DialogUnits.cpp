// Base units of a dialog font and the conversion from dialog units to pixels.
#include "dialog/DialogUnits.h"

#include <algorithm>
#include <cstdint>

#include "gdi/Gdi.h"
#include "text/Text.h"

namespace platform::dialog {

namespace {
// A font goes in as a face and point size, which DialogFontFor turns into a LOGFONT, or as a
// handle, which MeasureBaseUnits measures on a temporary DC. BaseUnitsFrom reduces the
// measurements to base units, and DialogUnitsToPixels scales rectangles by them. Both the scaling
// and the font height round through MulDivRound.
constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;
}  // namespace

int MulDivRound(int a, int b, int c) {
  if (c == 0) return 0;
  std::int64_t numerator = static_cast<std::int64_t>(a) * b;
  std::int64_t denominator = c;
  // The sign moves to the numerator, so half below is never negative and only one sign needs
  // handling.
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  // Round the magnitude, then put the sign back, so -1.5 and 1.5 round alike.
  const std::int64_t half = denominator / 2;
  // Integer division drops the fraction, so half is added first: -3 * 1 / 2 gives -((3 + 1) / 2) =
  // -2, and 3 * 1 / 2 gives 2.
  const std::int64_t quotient =
      numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
  return static_cast<int>(quotient);
}

BaseUnits BaseUnitsFrom(int tmHeight, int alphabetExtent) {
  const int letters = static_cast<int>(kAlphabet.size());
  // Adding half the divisor rounds to nearest: an extent of 338 gives (338 + 26) / 52 = 7.
  return {(alphabetExtent + letters / 2) / letters, tmHeight};
}

BaseUnits MeasureBaseUnits(HFONT font) {
  HDC hdc = CreateCompatibleDC(nullptr);
  if (hdc == nullptr) return {};
  HGDIOBJ old = font ? SelectObject(hdc, font) : nullptr;
  TEXTMETRIC tm{};
  SIZE extent{};
  GetTextMetrics(hdc, &tm);
  GetTextExtentPoint32(hdc, kAlphabet.data(), static_cast<int>(kAlphabet.size()), &extent);
  if (old) SelectObject(hdc, old);
  DeleteDC(hdc);
  return BaseUnitsFrom(tm.tmHeight, extent.cx);
}

RECT DialogUnitsToPixels(const RECT& dlu, BaseUnits units) {
  return {MulDivRound(dlu.left, units.x, 4), MulDivRound(dlu.top, units.y, 8),
          MulDivRound(dlu.right, units.x, 4), MulDivRound(dlu.bottom, units.y, 8)};
}

LOGFONT DialogFontFor(std::u16string_view faceName, int pointSize) {
  LOGFONT lf{};
  // A negative height asks for the character height without internal leading: 9 points give -12.
  lf.lfHeight = -MulDivRound(pointSize, kScreenDpi, kPointsPerInch);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  // One element stays free for the terminating null, so a longer face name is cut.
  const std::size_t count = std::min<std::size_t>(faceName.size(), LF_FACESIZE - 1);
  std::copy_n(faceName.data(), count, lf.lfFaceName);
  lf.lfFaceName[count] = u'\0';
  return lf;
}

}  // namespace platform::dialog
