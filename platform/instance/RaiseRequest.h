// A second start's side of the raise protocol: ask the running instance to come to the front.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform::instance {

// Connects to the socket at `path`, checks that the process listening there belongs to user
// `expectedUid`, sends "raise\n" and waits up to `timeoutMs` for "ok\n". True only when that
// answer came; false when nobody listens, the listener is someone else's, or it stays silent.
bool AskToRaise(const std::string& path, uid_t expectedUid, int timeoutMs);

}  // namespace platform::instance
