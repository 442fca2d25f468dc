// Reading a DC's font, target, clip and colours for the text functions.
#include "text/DcText.h"

#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "text/FontCatalog.h"

namespace platform::text {

std::optional<DcText> TextOf(HDC hdc) {
  // Every live DC draws into something (a memory DC has its stock bitmap), so no target means
  // no DC.
  gdi::Surface* target = gdi::TargetOf(hdc);
  if (target == nullptr) return std::nullopt;
  DcText dc;
  dc.logFont = gdi::FontOf(hdc);
  dc.font = &FontFor(dc.logFont);
  dc.canvas.surface = target;
  dc.canvas.origin = gdi::OriginOf(hdc);
  dc.canvas.visible = gdi::VisibleRectsOf(hdc);
  dc.style.textColor = GetTextColor(hdc);
  dc.style.bkColor = GetBkColor(hdc);
  dc.style.opaque = GetBkMode(hdc) == OPAQUE;
  dc.style.underline = dc.logFont.lfUnderline != 0;
  dc.style.strikeout = dc.logFont.lfStrikeOut != 0;
  return dc;
}

}  // namespace platform::text
