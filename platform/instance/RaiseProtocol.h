// The little protocol between a second start and the running instance, over a Unix stream
// socket: the newcomer sends "raise\n", then "token <activation token>\n" when it has one, and
// ends; the running one brings its window up with that token and answers "ok\n" (for a client
// that cares to wait). The token comes on a line of its own after the request so that a running
// copy of an earlier version, which reads the first line only, still raises, and a running copy
// of this one takes a request without a token from an earlier newcomer. Here: the lines, the
// reading of a request, and the socket chores both sides share.
#pragma once

#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "instance/UniqueFd.h"

namespace platform::instance {

inline constexpr std::string_view kRaiseRequest = "raise\n";
inline constexpr std::string_view kTokenLinePrefix = "token ";
inline constexpr std::string_view kRaiseAnswer = "ok\n";

// Startup-notification ids and xdg-activation tokens are short runs of printable ASCII (the
// X11 back end holds its own start's id to the same rule); anything longer, empty, or with a
// control character or a byte above 0x7E is not one, and is never passed on (a line break in it
// would otherwise start a line of its own).
inline constexpr std::size_t kMaxActivationTokenLength = 512;
bool IsActivationToken(std::string_view token);

// What a newcomer sends: the request, and the token's line when `token` is one.
std::string RaiseRequestText(std::string_view token);

// Reads one newcomer's request as its bytes arrive, never holding more than the longest request.
// It is decided once the request line and the line after it have come, or at the end (the
// newcomer closed, or its time ran out): a first line other than "raise" refuses it; a line
// after it that is not a valid token line, or none at all, raises without a token.
class RaiseRequestReader {
public:
  enum class Verdict { Pending, Raise, Refuse };
  static constexpr std::size_t kMaxBytes =
      kRaiseRequest.size() + kTokenLinePrefix.size() + kMaxActivationTokenLength + 1;

  // Takes the next bytes; once decided, later bytes change nothing.
  Verdict Feed(std::string_view bytes);
  // Nothing more will come.
  Verdict End();
  Verdict Decided() const { return m_verdict; }
  // The token of a request decided as Raise; empty when it brought none.
  const std::string& Token() const { return m_token; }

private:
  Verdict Decide(bool ended);

  std::string m_bytes;
  std::string m_token;
  Verdict m_verdict = Verdict::Pending;
};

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

// Writes all of `data` to the non-blocking `fd` within `timeoutMs`, never raising SIGPIPE.
bool WriteAll(int fd, std::string_view data, int timeoutMs);

}  // namespace platform::instance
