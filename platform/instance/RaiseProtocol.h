// The little protocol between a second start and the running instance, over a Unix stream
// socket: the newcomer sends "raise\n" and ends, the running one brings its window up and
// answers "ok\n" (for a client that cares to wait). Here: the two lines and the socket chores
// both sides share.
#pragma once

#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>

#include <optional>
#include <string>
#include <string_view>

#include "instance/UniqueFd.h"

namespace platform::instance {

inline constexpr std::string_view kRaiseRequest = "raise\n";
inline constexpr std::string_view kRaiseAnswer = "ok\n";

// The socket address of `path`; nothing when the path does not fit in sun_path.
std::optional<sockaddr_un> SocketAddress(const std::string& path);

// An address for bind and connect that reaches the socket file at `path` whatever the length of
// its folder's path: the path itself when it fits in sun_path (108 bytes), else the folder
// opened here and named through /proc/self/fd/<fd>/, which stands for the open folder. Keep the
// object until bind or connect has returned; the folder is closed with it.
class SocketName {
public:
  explicit SocketName(const std::string& path);

  // False only when the path is too long and its folder cannot be opened (or /proc is missing,
  // or the file name alone is too long).
  bool Valid() const { return m_address.has_value(); }
  const sockaddr* Address() const { return reinterpret_cast<const sockaddr*>(&*m_address); }
  socklen_t Size() const { return sizeof(sockaddr_un); }

private:
  UniqueFd m_folder;
  std::optional<sockaddr_un> m_address;
};

// The user id of the process at the other end of a connected Unix socket (SO_PEERCRED).
std::optional<uid_t> PeerUid(int fd);

// Reads from the non-blocking `fd` up to and including the first '\n' into `line`, failing on
// end of file, on more than `maxLength` bytes, after `timeoutMs`, or as soon as `stopFd` (if not
// -1) becomes readable.
bool ReadLine(int fd, int timeoutMs, int stopFd, std::size_t maxLength, std::string* line);

// Writes all of `data` to the non-blocking `fd` within `timeoutMs`, never raising SIGPIPE.
bool WriteAll(int fd, std::string_view data, int timeoutMs);

}  // namespace platform::instance
