// The thread the program runs on: one with a stack deep enough for handlers that pump messages
// inside handlers.
#pragma once

#include <cstddef>
#include <functional>

namespace platform::start {

// A handler that pumps messages (as the main dialog does after every change of its text) runs
// the next waiting handler inside itself, one level deeper for every message already queued;
// a thousand levels take about 1.5 MB of stack, nearly 5 MB under the sanitizers. This stack
// holds the usual depths, and the window system goes on on fresh stack segments of its own
// beyond it (window/StackRoom.h), so a default 8 MB one (where this thread cannot be made)
// serves too, only sooner. It is only reserved address space; what is never touched costs no
// memory.
inline constexpr std::size_t kProgramStackBytes = std::size_t{16} << 20;

// Runs `body` on a thread with a kProgramStackBytes stack and returns its result once it has
// ended; an exception it throws is thrown again here. Where no such thread can be made, `body`
// runs on the calling thread instead.
int RunOnProgramThread(const std::function<int()>& body);

}  // namespace platform::start
