// Checking and making the private runtime folder.
#include "instance/RuntimeFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "win/Translate.h"

namespace platform::instance {
namespace {

bool Refuse(std::string* why, const std::string& path, const char* reason) {
  if (why != nullptr) *why = path + ": " + Tr(reason);
  return false;
}

}  // namespace

bool IsPrivateFolder(const std::string& path, uid_t owner, std::string* why) {
  if (path.empty() || path[0] != '/') return Refuse(why, path, "not an absolute path");
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return Refuse(why, path, std::strerror(errno));
  if (S_ISLNK(info.st_mode)) return Refuse(why, path, "a symbolic link");
  if (!S_ISDIR(info.st_mode)) return Refuse(why, path, "not a directory");
  if (info.st_uid != owner) return Refuse(why, path, "owned by another user");
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) return Refuse(why, path, "open to other users");
  return true;
}

bool IsUsableFolder(const std::string& path, uid_t owner, std::string* why) {
  if (!IsPrivateFolder(path, owner, why)) return false;
  // The effective ids decide, as they do when the lock file is made.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return Refuse(why, path, "not writable");
  return true;
}

std::optional<std::string> ResolveRuntimeFolder(const char* xdgRuntimeDir,
                                                const std::string& tmpRoot, uid_t owner,
                                                std::string* why) {
  std::string xdgWhy;
  if (xdgRuntimeDir != nullptr && *xdgRuntimeDir != '\0' &&
      IsUsableFolder(xdgRuntimeDir, owner, &xdgWhy))
    return std::string(xdgRuntimeDir);

  const std::string own = tmpRoot + "/norvale-" + std::to_string(owner);
  if (::mkdir(own.c_str(), 0700) == 0) {
    // We made it, so it is ours; the umask may have taken our own bits away.
    ::chmod(own.c_str(), 0700);
  } else if (errno != EEXIST) {
    Refuse(why, own, std::strerror(errno));
    return std::nullopt;
  }
  // A folder that was there already may be anyone's: it is used only if it passes the check.
  if (!IsUsableFolder(own, owner, why)) return std::nullopt;
  return own;
}

}  // namespace platform::instance
