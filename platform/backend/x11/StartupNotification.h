// The X side of a launcher's startup notification: the startup id a window carries
// (_NET_STARTUP_ID), the "remove" message that tells the launcher the start is complete (its
// busy cursor stops), and the server time a startup id names, which the window manager's
// focus-stealing prevention takes as the time of the user's request.
#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <string>
#include <string_view>

#include "backend/x11/Connection.h"

namespace platform::x11 {

// Whether `id` may be used: 1 to 512 printable ASCII characters. Anything else (the environment
// can hold megabytes, the id is sent 20 bytes a message) is ignored.
bool UsableStartupId(std::string_view id);

// The time in a startup id "<anything>_TIME<decimal>", or nothing when it has none that fits
// 32 bits.
std::optional<xcb_timestamp_t> StartupIdTime(std::string_view id);

// The message text a "remove" sends: `remove: ID=<id>`, the id quoted where it must be.
std::string RemoveMessage(std::string_view id);

// Sets `id` as `window`'s _NET_STARTUP_ID.
void SetStartupId(Connection& conn, xcb_window_t window, std::string_view id);

// Sends the "remove" message for `id` to the root window, from `window`: a
// _NET_STARTUP_INFO_BEGIN client message of its first 20 bytes, then _NET_STARTUP_INFO ones for
// the rest, up to its terminating NUL.
void SendStartupComplete(Connection& conn, xcb_window_t window, std::string_view id);

}  // namespace platform::x11
