// The font that measures and draws a LOGFONT: the built-in one when the build-time table has
// its request, otherwise the one the font mapper realises. Also what tests and diagnostics ask
// of that choice.
#pragma once

#include "text/TextFont.h"
#include "win/WinTypes.h"

namespace platform::text {

TextFont& FontFor(const LOGFONT& lf);

// Whether fontconfig and FreeType have been initialised in this process (the font mapper made).
bool FontLibrariesStarted();

// With false, every request goes to the font mapper as if nothing were built in: the reference
// that the built-in fonts are compared with. True at start.
void UseBuiltInFonts(bool use);

}  // namespace platform::text
