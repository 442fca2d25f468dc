// The status watch's few messages: written and read in the little-endian form of the D-Bus
// wire protocol, every read bounds-checked, anything it does not expect ignored, and a bus that
// answers otherwise than a D-Bus daemon would counted as one it cannot speak to.
#include "a11y/StatusWatch.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform::a11y {
namespace {

// Opens a plain socket to the session bus and waits there until one of two accessibility flags
// reads true. Open finds the socket, authenticates, then sends Hello, two match rules and the
// first pair of questions without waiting for replies. WaitUntilWanted, which needs an Open that
// returned Watching, polls the socket; ReadMessages gathers bytes in m_in and cuts them into whole
// messages, and Handle matches replies to questions by serial. A signal makes Handle ask both
// questions again, so the flags come from replies and not from what the signal carries.
constexpr std::uint8_t kMethodCall = 1;
constexpr std::uint8_t kMethodReturn = 2;
constexpr std::uint8_t kError = 3;
constexpr std::uint8_t kSignal = 4;
// Bounds what a length field read from the socket can make m_in grow to before the connection is
// given up.
constexpr std::size_t kLargestMessage = 1 << 20;
constexpr int kAuthTimeoutMs = 1000;

// Builds a message in memory. Padding is counted from the start of bytes, so a part built in its
// own Wire keeps its alignment only if it is later placed at a multiple of 8.
class Wire {
public:
  std::vector<std::uint8_t> bytes;
  void Pad(std::size_t to) {
    while (bytes.size() % to != 0) bytes.push_back(0);
  }
  void Byte(std::uint8_t v) { bytes.push_back(v); }
  void U32(std::uint32_t v) {
    Pad(4);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // Overwrites four bytes already in place, without padding or growing; for a length known only
  // once what follows is written.
  void PutU32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  // The length leaves out the closing NUL: "Get" becomes 3, 0, 0, 0, the three letters and a 0,
  // eight bytes in all.
  void Str(std::string_view s) {
    U32(static_cast<std::uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    bytes.push_back(0);
  }
  // Unlike Str, the length is a single byte and needs no padding, so a signature can have at most
  // 255 characters.
  void Sig(std::string_view s) {
    Byte(static_cast<std::uint8_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    bytes.push_back(0);
  }
  // One header field: a struct, hence the padding to 8, of a code and a variant, whose one-letter
  // signature precedes its value.
  void Field(std::uint8_t code, char type, std::string_view value) {
    Pad(8);
    Byte(code);
    Sig(std::string_view(&type, 1));
    if (type == 'g')
      Sig(value);
    else
      Str(value);
  }
};

// Reads a received message; every read says whether it stayed inside.
class Reader {
public:
  explicit Reader(const std::vector<std::uint8_t>& m) : m_m(m) {}
  // Moves first and checks after, so on false the position may lie past the end; the reads that
  // follow check again. From 13, aligning to 8 gives 16.
  bool Align(std::size_t to) {
    while (m_at % to != 0) ++m_at;
    return m_at <= m_m.size();
  }
  bool Byte(std::uint8_t& v) {
    if (m_at + 1 > m_m.size()) return false;
    v = m_m[m_at++];
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (!Align(4) || m_at + 4 > m_m.size()) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(m_m[m_at + i]) << (8 * i);
    m_at += 4;
    return true;
  }
  bool Skip(std::size_t n) {
    if (m_at + n > m_m.size()) return false;
    m_at += n;
    return true;
  }
  bool Sig(std::string& s) {
    std::uint8_t n = 0;
    // The extra 1 is the closing NUL, which is stepped over but left out of the result.
    if (!Byte(n) || m_at + n + 1 > m_m.size()) return false;
    s.assign(reinterpret_cast<const char*>(&m_m[m_at]), n);
    m_at += n + 1u;
    return true;
  }
  // A value of a basic type, passed over; false for one it does not know.
  bool SkipValue(char type) {
    std::uint32_t n = 0;
    std::uint8_t b = 0;
    std::string s;
    switch (type) {
      case 'y':
        return Byte(b);
      case 'u':
      case 'i':
      case 'b':
        return U32(n);
      case 's':
      case 'o':
        // The count does not include the closing NUL. It is widened before the 1 is added, so that
        // the largest 32-bit length does not wrap to 0.
        return U32(n) && Skip(std::size_t{n} + 1);
      case 'g':
        return Sig(s);
      default:
        return false;
    }
  }
  std::size_t At() const { return m_at; }
  // Unchecked: the position is tested by the next read.
  void Seek(std::size_t at) { m_at = at; }

private:
  const std::vector<std::uint8_t>& m_m;
  std::size_t m_at = 0;
};

// Does no bounds check; the caller must know that four bytes exist at this position.
std::uint32_t U32At(const std::vector<std::uint8_t>& m, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(m[at + i]) << (8 * i);
  return v;
}

std::size_t Align8(std::size_t n) {
  return (n + 7) & ~std::size_t{7};
}

// Loops because send may take just part of the data. MSG_NOSIGNAL turns a closed peer into an
// error return instead of a SIGPIPE that would end the program.
bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd out{fd, POLLOUT, 0};
      if (::poll(&out, 1, kAuthTimeoutMs) <= 0) return false;
      continue;
    }
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// One line of the authentication exchange, within the time allowed.
bool ReadLine(int fd, std::string& line) {
  line.clear();
  while (line.size() < 512) {
    pollfd in{fd, POLLIN, 0};
    if (::poll(&in, 1, kAuthTimeoutMs) <= 0) return false;
    char c = 0;
    // Read a byte at a time so that nothing after the line is taken from the socket and lost to
    // ReadMessages.
    const ssize_t n = ::recv(fd, &c, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    line.push_back(c);
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) return true;
  }
  return false;
}

// "%xx" escapes of a D-Bus address value.
std::string Unescape(std::string_view v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    // An escape needs both digits present; a '%' too near the end is kept as it is. "a%20b" gives
    // "a b", as hex 20 is 32, a space.
    if (v[i] == '%' && i + 2 < v.size()) {
      const std::string hex(v.substr(i + 1, 2));
      out.push_back(static_cast<char>(std::strtol(hex.c_str(), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(v[i]);
    }
  }
  return out;
}

}  // namespace

// Takes the first usable entry of a semicolon-separated list. In "tcp:host=x;unix:path=/tmp/a" the
// first entry is passed over and "/tmp/a" is returned. A leading NUL in the result marks an
// abstract name, which Open relies on.
std::optional<std::string> SessionSocketPath(std::string_view address) {
  while (!address.empty()) {
    const std::size_t end = address.find(';');
    const std::string_view one = address.substr(0, end);
    address = end == std::string_view::npos ? std::string_view() : address.substr(end + 1);
    if (!one.starts_with("unix:")) continue;
    std::string_view keys = one.substr(5);
    while (!keys.empty()) {
      const std::size_t comma = keys.find(',');
      const std::string_view pair = keys.substr(0, comma);
      keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
      if (pair.starts_with("path=")) return Unescape(pair.substr(5));
      if (pair.starts_with("abstract=")) {
        // An abstract socket's name begins with a NUL. Built in two steps: GCC 12 at -O3 takes
        // the one-expression form for an overlapping copy (a false -Wrestrict).
        std::string name(1, '\0');
        name += Unescape(pair.substr(9));
        return name;
      }
    }
  }
  return std::nullopt;
}

std::vector<std::uint8_t> MethodCall(std::uint32_t serial, std::string_view destination,
                                     std::string_view path, std::string_view interface,
                                     std::string_view member,
                                     const std::vector<std::string>& stringArguments) {
  // Built apart because the header states the body's length before the body comes.
  Wire body;
  for (const std::string& a : stringArguments) body.Str(a);
  Wire m;
  m.Byte('l');
  m.Byte(kMethodCall);
  m.Byte(0);
  m.Byte(1);
  m.U32(static_cast<std::uint32_t>(body.bytes.size()));
  m.U32(serial);
  const std::size_t lengthAt = m.bytes.size();
  // A placeholder for the size of the field array, filled in below. The fixed part ends here, at
  // byte 16.
  m.U32(0);
  const std::size_t fieldsStart = m.bytes.size();
  m.Field(1, 'o', path);
  m.Field(2, 's', interface);
  m.Field(3, 's', member);
  m.Field(6, 's', destination);
  // One 's' for each argument, so two give "ss"; a call without a body leaves the field out.
  if (!stringArguments.empty()) m.Field(8, 'g', std::string(stringArguments.size(), 's'));
  // Taken before the final padding, which the protocol does not count in the array's length.
  m.PutU32(lengthAt, static_cast<std::uint32_t>(m.bytes.size() - fieldsStart));
  m.Pad(8);
  m.bytes.insert(m.bytes.end(), body.bytes.begin(), body.bytes.end());
  return m.bytes;
}

StatusWatch::~StatusWatch() {
  // Open leaves the descriptor set when it fails halfway, so closing it here covers those returns
  // too.
  if (m_fd >= 0) ::close(m_fd);
}

StatusWatch::Opened StatusWatch::Open() {
  std::string path;
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
    const std::optional<std::string> found = SessionSocketPath(address);
    // NotSpoken lets RunBridge go on to sd-bus, while NoBus makes it give up.
    if (!found) return Opened::NotSpoken;
    path = *found;
  } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    path = std::string(runtime) + "/bus";
  } else {
    return Opened::NoBus;
  }
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  // Requiring less than the full array leaves room for the NUL after a file path.
  if (path.empty() || path.size() >= sizeof where.sun_path) return Opened::NotSpoken;
  std::memcpy(where.sun_path, path.data(), path.size());
  // An abstract name is exactly as long as the length says, so a counted trailing NUL would name
  // another socket. A file path counts its NUL: "/run/user/1000/bus" adds 18 + 1.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                             (path[0] == '\0' ? 0 : 1));
  m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_fd < 0) return Opened::NotSpoken;
  if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&where), length) != 0) return Opened::NoBus;

  // EXTERNAL: the bus knows who we are from the socket; we say the same uid, in hex digits of
  // its decimal form, as the protocol has it.
  std::string uid = std::to_string(::getuid());
  std::string hex;
  static constexpr char kDigits[] = "0123456789abcdef";
  for (const char c : uid) {
    hex.push_back(kDigits[(static_cast<unsigned char>(c) >> 4) & 0xF]);
    hex.push_back(kDigits[static_cast<unsigned char>(c) & 0xF]);
  }
  // The protocol wants a NUL byte before the first command. User id 1000 is sent as 31303030.
  const std::string auth = std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n";
  std::string line;
  if (!WriteAll(m_fd, auth.data(), auth.size()) || !ReadLine(m_fd, line) ||
      !line.starts_with("OK ") || !WriteAll(m_fd, "BEGIN\r\n", 7))
    return Opened::NotSpoken;
  // Hello has to be the first message; a bus refuses others before it. Its reply is not awaited:
  // Handle drops it, since its serial matches neither question.
  if (!Send(MethodCall(++m_serial, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                       "org.freedesktop.DBus", "Hello", {})))
    return Opened::NoBus;
  for (const char* rule :
       {"type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',"
        "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'",
        "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
        "member='NameOwnerChanged',arg0='org.a11y.Bus'"}) {
    if (!Send(MethodCall(++m_serial, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                         "org.freedesktop.DBus", "AddMatch", {rule})))
      return Opened::NoBus;
  }
  // Asked after the rules are sent, so a change that follows the answer still arrives as a signal.
  return Ask() ? Opened::Watching : Opened::NoBus;
}

bool StatusWatch::Send(const std::vector<std::uint8_t>& message) {
  return WriteAll(m_fd, message.data(), message.size());
}

// Asks for both flags; the answers come as the replies to these serials.
bool StatusWatch::Ask() {
  // New serials replace any still waiting, so late answers to an earlier round match nothing and
  // are dropped.
  m_askedEnabled = ++m_serial;
  if (!Send(MethodCall(m_askedEnabled, "org.a11y.Bus", "/org/a11y/bus",
                       "org.freedesktop.DBus.Properties", "Get", {"org.a11y.Status", "IsEnabled"})))
    return false;
  m_askedReader = ++m_serial;
  return Send(MethodCall(m_askedReader, "org.a11y.Bus", "/org/a11y/bus",
                         "org.freedesktop.DBus.Properties", "Get",
                         {"org.a11y.Status", "ScreenReaderEnabled"}));
}

bool StatusWatch::WaitUntilWanted(int wakeFd) {
  for (;;) {
    if (m_failed) return false;
    // Zero means no question is open. Both answers must be in before a flag counts, so a value
    // from before a change is not acted on.
    const bool known = m_askedEnabled == 0 && m_askedReader == 0;
    if (known && (m_enabled || m_reader)) return true;
    pollfd fds[2] = {{m_fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      m_failed = true;
      return false;
    }
    // Checked before the bus, so a wake ends the wait even when messages are also ready. The
    // descriptor is left undrained.
    if (fds[1].revents != 0) return false;
    if (fds[0].revents != 0 && !ReadMessages()) m_failed = true;
  }
}

bool StatusWatch::ReadMessages() {
  std::uint8_t chunk[4096];
  // One read per call is enough: poll reports the socket again while data remains.
  const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) return false;  // the bus went away
  m_in.insert(m_in.end(), chunk, chunk + n);
  // The fixed part is 16 bytes, and both lengths used below lie inside it.
  while (m_in.size() >= 16) {
    if (m_in[0] != 'l') return false;  // a big-endian bus: not one this watch speaks to
    // With 93 bytes of fields the header ends at 109, padded to 112; a body of 8 then makes the
    // total 120.
    const std::size_t headerEnd = Align8(16 + std::size_t{U32At(m_in, 12)});
    const std::size_t total = headerEnd + U32At(m_in, 4);
    if (total > kLargestMessage) return false;
    // The rest has yet to arrive; what is here stays in m_in for the next call.
    if (m_in.size() < total) break;
    const std::vector<std::uint8_t> message(m_in.begin(), m_in.begin() + static_cast<long>(total));
    m_in.erase(m_in.begin(), m_in.begin() + static_cast<long>(total));
    Handle(message);
    if (m_failed) return false;
  }
  return true;
}

void StatusWatch::Handle(const std::vector<std::uint8_t>& message) {
  // ReadMessages passes whole messages of at least 16 bytes, which makes this and the fixed
  // offsets below valid.
  const std::uint8_t type = message[1];
  if (type == kSignal) {
    // Only the status's changes and its service coming or going reach us (and the bus's own
    // greeting): each is a reason to ask again.
    if (!Ask()) m_failed = true;
    return;
  }
  if (type != kMethodReturn && type != kError) return;
  Reader r(message);
  r.Seek(16);
  const std::size_t fieldsEnd = 16 + std::size_t{U32At(message, 12)};
  std::uint32_t replySerial = 0;
  while (r.At() < fieldsEnd) {
    std::uint8_t code = 0;
    std::string signature;
    if (!r.Align(8) || r.At() >= fieldsEnd || !r.Byte(code) || !r.Sig(signature) ||
        signature.size() != 1)
      return;
    // Field 5 holds the serial of the call being answered; other fields are stepped over by their
    // type.
    if (code == 5 && signature == "u") {
      if (!r.U32(replySerial)) return;
    } else if (!r.SkipValue(signature[0])) {
      return;
    }
  }
  // The test for 0 matters because an answered question is also 0: a reply without a serial would
  // otherwise match it.
  if (replySerial == 0 || (replySerial != m_askedEnabled && replySerial != m_askedReader)) return;
  bool value = false;
  if (type == kMethodReturn) {
    // The body: one variant holding a boolean.
    r.Seek(Align8(fieldsEnd));
    std::string signature;
    std::uint32_t flag = 0;
    // The flag is a 32-bit value on a 4-byte boundary. In a body starting at 112, the signature
    // takes 112 to 114, 115 is padding and the flag starts at 116. Another type reads as false.
    if (r.Sig(signature) && signature == "b" && r.U32(flag)) value = flag != 0;
  }
  // An error (no status service, no such property) reads as not wanted.
  if (replySerial == m_askedEnabled) {
    m_enabled = value;
    m_askedEnabled = 0;
  } else {
    m_reader = value;
    m_askedReader = 0;
  }
}

}  // namespace platform::a11y
