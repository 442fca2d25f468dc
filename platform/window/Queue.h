// The one thread's message queue: posting at either end, filtered look-ups, and the key state
// a key message brings when it is taken out.
#pragma once

#include "win/WinTypes.h"
#include "window/WindowState.h"

namespace platform::window {

// Appends (or, for the character TranslateMessage makes, puts first) a message.
void Enqueue(QueuedMessage message);
void EnqueueFront(QueuedMessage message);
// A message stamped with the current tick and stylus position.
QueuedMessage MakeQueued(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The first queued message that passes the filter (window, or a window inside it; (HWND)-1 for
// thread messages only; message range, 0-0 for all). Messages for windows destroyed since
// they were posted are dropped on the way. With `remove`, it is taken out and its key state
// applied.
bool TakeQueued(MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove);
bool InRange(UINT message, UINT filterMin, UINT filterMax);

}  // namespace platform::window
