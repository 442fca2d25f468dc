// What happens when the X server loses the window for us: another client destroyed it, or the
// connection to the display broke. Xlib's own handler prints a raw protocol error and exits;
// the program says in one line what happened instead.
#pragma once

struct SDL_Window;

namespace platform::sdl2 {

// Watches `window` (an SDL window on the X11 driver): an X error about it having gone, or the
// display connection breaking, prints one line on standard error and ends the process with
// status 1 (there is no window left to close through, and nothing to save). Other X errors go
// to the handler that was there before. Null stops watching and puts the earlier handlers back.
void EndWhenWindowIsDestroyed(SDL_Window* window);

// The program is closing the watched window itself: from now until watching stops, X errors are
// ignored (the server may still answer requests made before the window went), so the handlers
// stay until SDL has closed its connection.
void ClosingWindow();

// The line printed for an X error (`errorCode`, about resource `resource`) when the watched
// window is `watched`; empty for an error that is not about the window being gone.
const char* WindowLossMessage(unsigned char errorCode, unsigned long resource,
                              unsigned long watched);

}  // namespace platform::sdl2
