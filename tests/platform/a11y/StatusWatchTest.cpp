// The status watch's own pieces of the D-Bus wire protocol: which socket an address names, and
// a method call laid out byte for byte (the watch against a real bus is atspi_test.sh's).
#include <gtest/gtest.h>

#include <string>

#include "a11y/StatusWatch.h"

namespace platform::a11y {
namespace {

TEST(StatusWatch, AddressesNameTheirUnixSocket) {
  const struct {
    const char* address;
    std::optional<std::string> socket;
  } cases[] = {
      {"unix:path=/run/user/1000/bus", "/run/user/1000/bus"},
      {"unix:path=/tmp/dbus-x,guid=0123", "/tmp/dbus-x"},
      {"unix:guid=0123,path=/tmp/b", "/tmp/b"},
      {"unix:path=/tmp/a%20b", "/tmp/a b"},
      {"unix:abstract=/tmp/dbus-Q", std::string(1, '\0') + "/tmp/dbus-Q"},
      {"tcp:host=localhost,port=1;unix:path=/tmp/second", "/tmp/second"},
      {"tcp:host=localhost,port=1", std::nullopt},
      {"unix:tmpdir=/tmp", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SessionSocketPath(c.address), c.socket) << c.address;
}

TEST(StatusWatch, HelloIsLaidOutAsTheBusExpects) {
  const std::vector<std::uint8_t> m = MethodCall(1, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                 "org.freedesktop.DBus", "Hello", {});
  // Little-endian, a method call, no flags, version 1, no body, serial 1.
  ASSERT_EQ(m.size(), 128u);
  EXPECT_EQ(std::vector<std::uint8_t>(m.begin(), m.begin() + 12),
            (std::vector<std::uint8_t>{'l', 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0}));
  // Four fields: path, interface, member, destination, each at a multiple of 8.
  EXPECT_EQ(m[12], 109);
  const std::string bytes(m.begin(), m.end());
  EXPECT_EQ(bytes.substr(16, 8), std::string("\x01\x01o\0\x15\0\0\0", 8));
  EXPECT_EQ(bytes.substr(24, 22), std::string("/org/freedesktop/DBus\0", 22));
  EXPECT_EQ(bytes.substr(48, 4), std::string("\x02\x01s\0", 4));
  EXPECT_EQ(bytes.substr(80, 14), std::string("\x03\x01s\0\x05\0\0\0Hello\0", 14));
  EXPECT_EQ(bytes.substr(96, 4), std::string("\x06\x01s\0", 4));
}

TEST(StatusWatch, StringArgumentsAreTheBodyWithTheirSignature) {
  const std::vector<std::uint8_t> m =
      MethodCall(7, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
                 {"org.a11y.Status", "IsEnabled"});
  const std::string bytes(m.begin(), m.end());
  const std::uint32_t bodyLength = m[4];
  const std::uint32_t fields = m[12] | (m[13] << 8);
  const std::size_t body = (16 + fields + 7) & ~std::size_t{7};
  ASSERT_EQ(m.size(), body + bodyLength);
  // "org.a11y.Status" (15), padded to 4, then "IsEnabled" (9).
  EXPECT_EQ(bodyLength, 4u + 16u + 4u + 10u);
  EXPECT_EQ(bytes.substr(body, 20), std::string("\x0f\0\0\0org.a11y.Status\0", 20));
  EXPECT_EQ(bytes.substr(body + 20, 14), std::string("\x09\0\0\0IsEnabled\0", 14));
  EXPECT_NE(bytes.find(std::string("\x08\x01g\0\x02ss\0", 8)), std::string::npos);
}

}  // namespace
}  // namespace platform::a11y
