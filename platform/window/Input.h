// Turning the back end's input into queued messages: mouse to the window under the stylus (or
// the capture), keys and text to the focus, the close button to the active window.
#pragma once

#include "backend/Backend.h"

namespace platform::window {

// Moves every input event the back end has waiting into the queue. Only PeekMessage and
// GetMessage call it, so nothing is read while the program sleeps.
void PullInput();

// The raise hand-off of Desktop.h: Start attaches the run's back end (Stop detaches it), so a
// request wakes its wait; PullInput makes the request that waits, on the program's thread.
void AttachRaiseRequests(Backend* backend);
void MakeRequestedRaise();
// The next event handed over by RequestInput, if any.
std::optional<InputEvent> TakeRequestedInput();

}  // namespace platform::window
