// The native X11 back end: the device screen in an X window through XCB, presented with MIT-SHM
// (or plain PutImage), the keyboard through xkbcommon, the CLIPBOARD selection, EWMH raising.
// The header declares nothing of XCB, so users need none of its include paths.
#pragma once

#include <memory>
#include <string>

#include "backend/Backend.h"

namespace platform::x11 {

// Connects to the X display `options` name, opens the window with their title and scale and
// returns it mapped. Without a
// display (or one this back end cannot draw on) it returns null and puts a one-line reason in
// `error`. Once the display goes away later, the back end prints one line on standard error and
// ends the process with a non-zero status: there is nothing left to show the program on.
std::unique_ptr<Backend> CreateX11Backend(const BackendOptions& options, std::string* error);

// Why XCB could not connect, from its connection error `code` and the errno its connect left:
// the reason said after "cannot connect to X display NAME: ".
std::string ConnectFailure(int code, int error);

}  // namespace platform::x11
