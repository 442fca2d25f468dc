// Whether SDL, as the environment configures it, will show its window to anyone. Header only:
// the choice of back end asks before it loads SDL at all.
#pragma once

#include <strings.h>

#include <string>
#include <string_view>

namespace platform::sdl2 {

// `videoDriver` is the value of SDL_VIDEODRIVER (null when unset). SDL's "dummy" and
// "offscreen" drivers draw where nobody sees; any other name is a real display. A list of names
// is tried in turn, so it shows a window unless every name in it is one of those two. Unset or
// empty: SDL picks a display of its own.
inline bool VideoDriverShowsWindow(const char* videoDriver) {
  if (videoDriver == nullptr || *videoDriver == '\0') return true;
  std::string_view names = videoDriver;
  for (;;) {
    const auto comma = names.find(',');
    const std::string name(names.substr(0, comma));
    // SDL matches driver names without regard to case.
    if (::strcasecmp(name.c_str(), "dummy") != 0 && ::strcasecmp(name.c_str(), "offscreen") != 0)
      return true;
    if (comma == std::string_view::npos) return false;
    names.remove_prefix(comma + 1);
  }
}

}  // namespace platform::sdl2
