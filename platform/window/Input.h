// Turning the back end's input into queued messages: mouse to the window under the stylus (or
// the capture), keys and text to the focus, the close button to the active window.
#pragma once

namespace platform::window {

// Moves every input event the back end has waiting into the queue. Only PeekMessage and
// GetMessage call it, so nothing is read while the program sleeps.
void PullInput();

}  // namespace platform::window
