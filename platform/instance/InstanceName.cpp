// The instance name from the executable's path.
#include "instance/InstanceName.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace platform::instance {

std::string InstanceName(std::string_view executablePath) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : executablePath) {
    if (c == '\\') c = '/';
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name = "norvale-";
  for (int shift = 60; shift >= 0; shift -= 4) name.push_back(kHex[(hash >> shift) & 0xF]);
  return name;
}

std::string RunningExecutablePath() {
  // readlink does not say whether it cut the path short, so grow until it fits.
  for (std::size_t size = 256; size <= 65536; size *= 2) {
    std::vector<char> buffer(size);
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < buffer.size())
      return std::string(buffer.data(), static_cast<std::size_t>(length));
  }
  return {};
}

std::string RunningExecutableKey() {
  if (std::string path = RunningExecutablePath(); !path.empty()) return path;
  // stat follows the link to the file itself, without going through its path again.
  struct stat info {};
  if (::stat("/proc/self/exe", &info) != 0) return {};
  std::string key(1, '\0');
  key += "executable " + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
  return key;
}

}  // namespace platform::instance
