// The fonts tests ask for: a LOGFONT by face, height, weight and slant, the way a program fills
// one in before CreateFontIndirect.
#pragma once

#include <string_view>

#include "win/WinDefs.h"
#include "win/WinTypes.h"

namespace norvale::test {

// `height` as in lfHeight: negative for the character height in pixels, positive for the cell.
inline LOGFONT LogFont(std::u16string_view face, LONG height, LONG weight = FW_NORMAL,
                       bool italic = false) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfItalic = italic ? 1 : 0;
  face.copy(lf.lfFaceName, LF_FACESIZE - 1);  // the zeroed last unit ends the name
  return lf;
}

}  // namespace norvale::test
