// CreateX11Backend: the connection, the checks of the display, the factor the window opens at,
// and the window (X11Window) made on them.
#include "backend/x11/X11Backend.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <cstring>

#include "backend/WindowFit.h"
#include "backend/x11/Connection.h"
#include "backend/x11/WindowSetup.h"
#include "backend/x11/X11Window.h"

namespace platform::x11 {

std::string ConnectFailure(int code, int error) {
  switch (code) {
    case XCB_CONN_ERROR:
      // A socket that could not be made or connected (no server there, no descriptor left),
      // or a server that refused us (XCB has said why on standard error then).
      return error != 0 ? std::strerror(error) : "the server refused the connection";
    case XCB_CONN_CLOSED_PARSE_ERR:
      return "it is not a valid display name";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      return "it has no such screen";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
      return "out of memory";
    default:
      return "error " + std::to_string(code);
  }
}

std::unique_ptr<Backend> CreateX11Backend(const BackendOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Backend> {
    if (error != nullptr) *error = why;
    return nullptr;
  };
  const std::string& display = options.x11Display;
  if (display.empty()) return fail("cannot open a display: DISPLAY is not set");
  int screenNumber = 0;
  errno = 0;
  xcb_connection_t* c = xcb_connect(display.c_str(), &screenNumber);
  const int connectErrno = errno;
  if (const int code = xcb_connection_has_error(c); code != 0) {
    xcb_disconnect(c);
    return fail("cannot open a display: cannot connect to X display " + display + ": " +
                ConnectFailure(code, connectErrno));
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
