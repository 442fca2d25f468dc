// A second start's side of the raise protocol: ask the running instance to come to the front.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform::instance {

enum class RaiseDelivery {
  Delivered,  // the request is in the running instance's socket, to be read when it next runs
  Waiting,    // its socket's queue is full: it is there but has not read the requests before
  Unreached   // nobody listens (the running instance has no window yet), or not one of ours
};

// Connects to the socket at `path` (whatever the length of its folder's path), checks that the
// process listening there belongs to user `expectedUid` and hands it the request with
// `activationToken` (dropped unless IsActivationToken holds), within `timeoutMs`. Delivered
// once the request is in the listener's socket, whether or not that process is able to read it
// yet. A full queue is Waiting: only a process of this user can have bound the socket in its
// private folder, and a socket whose process has ended or does not listen refuses at once
// instead, so a live copy is there that has yet to read.
RaiseDelivery AskToRaise(const std::string& path, uid_t expectedUid, int timeoutMs,
                         std::string_view activationToken = {});

}  // namespace platform::instance
