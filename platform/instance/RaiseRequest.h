// A second start's side of the raise protocol: ask the running instance to come to the front.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform::instance {

// Connects to the socket at `path` (whatever the length of its folder's path), checks that the
// process listening there belongs to user `expectedUid` and hands it "raise\n" (within
// `timeoutMs`). True once the request is in the listener's socket, whether or not that process
// is able to read it yet; false when nobody listens (no window of the running instance exists
// yet), the listener is someone else's, or its queue is full.
bool AskToRaise(const std::string& path, uid_t expectedUid, int timeoutMs);

}  // namespace platform::instance
