// The name the single-instance lock and socket are known by: one per executable path, made of
// hex digits only, so whatever bytes the path holds it can never leave the runtime folder.
#pragma once

#include <string>
#include <string_view>

namespace platform::instance {

// "norvale-" and the FNV-1a 64-bit hash of the path in 16 lowercase hex digits. The path is
// taken with every backslash turned to a slash first, as the device names its mutex, so
// "C:\a\b" and "C:/a/b" are one program.
std::string InstanceName(std::string_view executablePath);

// The running executable's full path (the target of /proc/self/exe), empty if it cannot be read.
// The kernel gives no path of 4 KB or more, however large the buffer.
std::string RunningExecutablePath();

// What the single-instance check knows the running executable by: its full path when that can
// be read; else its device and inode, which name the same file however long the way to it
// (as text that no path can be, since it starts with a null byte). Empty when neither can be had.
std::string RunningExecutableKey();

}  // namespace platform::instance
