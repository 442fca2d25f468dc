// CreateX11Backend: the connection, the checks of the display, the factor the window opens at,
// and the window (X11Window) made on them.
#include "backend/x11/X11Backend.h"

#include <xcb/xcb.h>

#include "backend/WindowFit.h"
#include "backend/x11/Connection.h"
#include "backend/x11/WindowSetup.h"
#include "backend/x11/X11Window.h"

namespace platform::x11 {

std::unique_ptr<Backend> CreateX11Backend(const BackendOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Backend> {
    if (error != nullptr) *error = why;
    return nullptr;
  };
  const std::string& display = options.x11Display;
  if (display.empty()) return fail("cannot open a display: DISPLAY is not set");
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(display.c_str(), &screenNumber);
  if (xcb_connection_has_error(c) != 0) {
    xcb_disconnect(c);
    return fail("cannot open a display: cannot connect to X display " + display);
  }
  auto conn = std::make_unique<Connection>(c, screenNumber, display);
  if (!DrawableVisual(c, conn->Screen())) {
    return fail("cannot open a window: the X display has no 24-bit true-colour visual");
  }
  const PixelSize usable = UsableArea(*conn);
  const bool automatic = !options.scale.has_value();
  // The frame is not known before the window is framed; it is taken into account then.
  const int scale = ChooseScale(usable, PixelSize{0, 0}, options.scale);
  auto backend = std::make_unique<X11Window>(std::move(conn), options, scale, automatic, usable);
  if (!backend->Valid()) return fail("cannot open a window: no eventfd");
  return backend;
}

}  // namespace platform::x11
