// What the text functions need of a device context: the realised font of its selected font,
// where and through what clip it draws, its colours and background mode.
#pragma once

#include <optional>

#include "text/TextFont.h"
#include "text/TextRun.h"
#include "win/WinTypes.h"

namespace platform::text {

struct DcText {
  TextFont* font = nullptr;
  LOGFONT logFont{};
  Canvas canvas;
  RunStyle style;  // colours, OPAQUE mode and the font's underline and strike-out
};

// Nothing for a handle that is not a live DC.
std::optional<DcText> TextOf(HDC hdc);

}  // namespace platform::text
