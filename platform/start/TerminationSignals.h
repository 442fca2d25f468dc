// How the process ends on SIGTERM and SIGINT: at once, with exit status 0.
#pragma once

namespace platform::start {

// Makes SIGTERM (a session ending, `kill`) and SIGINT (Ctrl+C) end the process at once with
// exit status 0, whatever the program is doing: a playback has nobody left to watch it, and the
// program keeps nothing that would need saving. A close made inside the program is not this: it
// goes through the dialog and keeps its rules. A signal that was ignored when the process
// started (a background job's SIGINT) stays ignored.
//
// Call it first in main, before any other thread starts: the signals are blocked in the calling
// thread, so every thread started later inherits the block, and one watcher thread takes them.
// Where that thread cannot be started, a handler ends the process instead.
void EndProcessOnTerminationSignals();

}  // namespace platform::start
