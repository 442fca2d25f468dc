// Whether accessibility is wanted, read on the session bus before anything of the bridge is
// loaded: org.a11y.Status's IsEnabled and ScreenReaderEnabled, and their changes. It speaks only
// what that needs of the D-Bus wire protocol (EXTERNAL authentication over a Unix socket, Hello,
// AddMatch, Properties.Get, any signal as a reason to ask again), so a program whose session has
// no screen reader maps no D-Bus library at all; once one is wanted, the bridge's sd-bus
// connection takes over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::a11y {

// The Unix socket a session bus address names: "unix:path=..." or "unix:abstract=..." (values
// %-escaped as D-Bus addresses are), the first such of a ';'-separated list; none for any other
// transport. Abstract names come back with a leading '\0'.
std::optional<std::string> SessionSocketPath(std::string_view address);

// One method call as the wire carries it (little-endian).
std::vector<std::uint8_t> MethodCall(std::uint32_t serial, std::string_view destination,
                                     std::string_view path, std::string_view interface,
                                     std::string_view member,
                                     const std::vector<std::string>& stringArguments);

class StatusWatch {
public:
  StatusWatch() = default;
  ~StatusWatch();
  StatusWatch(const StatusWatch&) = delete;
  StatusWatch& operator=(const StatusWatch&) = delete;

  // Connects to the session bus named by the environment and asks for the status: Watching;
  // NoBus where none answers; NotSpoken for a bus this watch cannot speak to (another transport,
  // another way of authenticating), which a full D-Bus library may still reach.
  enum class Opened { Watching, NoBus, NotSpoken };
  Opened Open();
  // Waits for the status to be known and then for it to say "wanted", or for `wakeFd` to become
  // readable. Returns true when wanted; false when woken, or when the bus went away (Failed()).
  bool WaitUntilWanted(int wakeFd);
  bool Failed() const { return m_failed; }

private:
  bool Send(const std::vector<std::uint8_t>& message);
  bool Ask();
  bool ReadMessages();
  void Handle(const std::vector<std::uint8_t>& message);

  int m_fd = -1;
  bool m_failed = false;
  std::uint32_t m_serial = 0;
  std::uint32_t m_askedEnabled = 0;  // serials of the Get calls not yet answered
  std::uint32_t m_askedReader = 0;
  bool m_enabled = false;
  bool m_reader = false;
  std::vector<std::uint8_t> m_in;
};

}  // namespace platform::a11y
