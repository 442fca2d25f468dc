// The little protocol between a second start and the running instance, over a Unix stream
// socket: the newcomer sends "raise\n", the running one brings its window up and answers
// "ok\n". Here: the two lines and the socket chores both sides share.
#pragma once

#include <sys/types.h>
#include <sys/un.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform::instance {

inline constexpr std::string_view kRaiseRequest = "raise\n";
inline constexpr std::string_view kRaiseAnswer = "ok\n";

// The socket address of `path`; nothing when the path does not fit in sun_path.
std::optional<sockaddr_un> SocketAddress(const std::string& path);

// The user id of the process at the other end of a connected Unix socket (SO_PEERCRED).
std::optional<uid_t> PeerUid(int fd);

// Reads from the non-blocking `fd` up to and including the first '\n' into `line`, failing on
// end of file, on more than `maxLength` bytes, after `timeoutMs`, or as soon as `stopFd` (if not
// -1) becomes readable.
bool ReadLine(int fd, int timeoutMs, int stopFd, std::size_t maxLength, std::string* line);

// Writes all of `data` to the non-blocking `fd` within `timeoutMs`, never raising SIGPIPE.
bool WriteAll(int fd, std::string_view data, int timeoutMs);

}  // namespace platform::instance
