// Room on the stack for handlers nested inside handlers: a call that would start with too little
// of its thread's stack left runs on a fresh stack segment instead, chained to the one it left,
// so pumps inside handlers may nest as deep as the messages waiting ask for, exactly as they
// would on a stack without end, within what memory allows.
#pragma once

#include <cstddef>
#include <functional>

namespace platform::window {

// How much stack a dispatched handler may use before it dispatches the next one inside itself
// (what a handler does in between: drawing text, creating a dialog, reading the fonts the first
// time). A call made with less than this left goes to a fresh segment.
inline constexpr std::size_t kStackRoomPerCall = std::size_t{512} << 10;

// The size of each fresh segment, of which kStackRoomPerCall is kept free; only the pages a
// call touches take memory.
inline constexpr std::size_t kStackSegmentBytes = std::size_t{4} << 20;

// How many bytes the segments of one thread may take together: a quarter of the address-space
// limit (RLIMIT_AS) when one is set, else 1 GiB, which holds hundreds of thousands of nested
// handlers. Read whenever a segment is to be made.
std::size_t StackSegmentBudget();

// Whether a call made now starts with kStackRoomPerCall of stack: on this stack, or on a
// segment that is then kept ready for it. False only once the segments have used up their
// budget or no memory is left for one; a pump then takes no message it would have to run
// deeper than the stack allows.
bool HasRoomForACall();

// Runs `call` on this stack when kStackRoomPerCall of it is left, else on a fresh segment, and
// returns once it has returned; an exception it throws comes out of here, on the caller's own
// stack. With no segment to be had it runs here all the same (it may still fit).
void CallWithStackRoom(const std::function<void()>& call);

// The segments of the calling thread in use now (calls running on them), for tests.
int StackSegmentsInUse();

}  // namespace platform::window
