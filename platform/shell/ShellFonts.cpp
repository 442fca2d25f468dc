// The shell's two fonts, made once per window-system run's first use and kept for the process:
// they are the shell's own, like the device's system fonts.
#include <algorithm>
#include <string>

#include "gdi/Gdi.h"
#include "shell/ShellState.h"

namespace platform::shell {

namespace {

HFONT MakeFont(const char16_t* face, LONG height, LONG weight) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  const std::size_t n =
      std::min<std::size_t>(std::char_traits<char16_t>::length(face), LF_FACESIZE - 1);
  std::copy_n(face, n, lf.lfFaceName);
  return ::CreateFontIndirect(&lf);
}

}  // namespace

HFONT TitleFont() {
  static HFONT font = MakeFont(u"Tahoma", -12, FW_BOLD);
  return font;
}

HFONT KeyFont() {
  static HFONT font = MakeFont(u"Tahoma", -10, FW_NORMAL);
  return font;
}

}  // namespace platform::shell
