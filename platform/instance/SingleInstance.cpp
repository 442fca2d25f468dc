// The single-instance check: find the folder, take the lock or ask its holder to raise itself.
#include "instance/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "instance/IdleWait.h"
#include "instance/InstanceName.h"
#include "instance/RaiseRequest.h"
#include "instance/RuntimeFolder.h"
#include "win/Translate.h"

namespace platform::instance {
namespace {

Outcome Unchecked(std::string why) {
  Outcome outcome;
  outcome.status = Status::Unchecked;
  // Said after "no check for a second start: " in the user's language, as far as the catalog has
  // it.
  outcome.detail = TranslatedLine(why);
  return outcome;
}

// O_NOFOLLOW and the checks after opening keep a planted link or a foreign file from serving
// as the lock, although in a private folder nobody else can plant one.
UniqueFd OpenLockFile(const std::string& path, uid_t uid, std::string* why) {
  // Without O_EXCL a lock file left by an earlier run is simply reused: the flock marks a running
  // instance, not the file's presence.
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  struct stat info {};
  if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0) {
    *why = path + ": " + std::strerror(errno);
    return UniqueFd();
  }
  if (!S_ISREG(info.st_mode) || info.st_uid != uid) {
    *why = path + ": not a file of ours";
    return UniqueFd();
  }
  // The umask may have narrowed the mode when the file was made.
  if ((info.st_mode & 07777) != 0600) ::fchmod(fd.Get(), 0600);
  return fd;
}

enum class LockState { Acquired, Held, Failed };

// Never blocks, and repeats only when a signal interrupts the call. On Failed, errno is still
// flock's, and CheckSingleInstance reports it.
LockState TryLock(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockState::Acquired;
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? LockState::Held : LockState::Failed;
  }
}

void RealSleep(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

Outcome CheckSingleInstance(const Options& options, RaiseHandler onRaise) {
  const uid_t uid = ::geteuid();
  const std::string exe = options.exePath.empty() ? RunningExecutableKey() : options.exePath;
  if (exe.empty()) return Unchecked("the executable cannot be identified");

  std::string why;
  std::optional<std::string> folder;
  if (!options.runtimeDirOverride.empty()) {
    if (IsUsableFolder(options.runtimeDirOverride, uid, &why)) folder = options.runtimeDirOverride;
  } else {
    folder = ResolveRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"), options.tmpRoot, uid, &why);
  }
  if (!folder) return Unchecked("no private runtime folder: " + why);

  const std::string base = *folder + "/" + InstanceName(exe);
  const std::string lockPath = base + ".lock";
  const std::string socketPath = base + ".sock";
  UniqueFd lock = OpenLockFile(lockPath, uid, &why);
  if (!lock.Valid()) return Unchecked(why);

  const auto sleep = options.sleep ? options.sleep : std::function<void(int)>(RealSleep);
  for (int attempt = 0;; ++attempt) {
    const LockState state = TryLock(lock.Get());
    if (state == LockState::Failed) return Unchecked(lockPath + ": " + std::strerror(errno));
    if (state == LockState::Acquired) {
      Outcome outcome;
      outcome.status = Status::Primary;
      outcome.guard = std::make_unique<InstanceGuard>(std::move(lock), lockPath, socketPath, uid,
                                                      std::move(onRaise), options.answerTimeoutMs);
      return outcome;
    }
    if (attempt == options.attempts) break;
    const RaiseDelivery delivery =
        AskToRaise(socketPath, uid, options.answerTimeoutMs, options.activationToken);
    if (delivery != RaiseDelivery::Unreached) {
      Outcome outcome;
      outcome.status = Status::Raised;
      if (delivery == RaiseDelivery::Waiting)
        outcome.detail = Tr("the running instance has not read the requests before this one yet");
      return outcome;
    }
    WaitAtIdlePriority(sleep, options.retryDelayMs);
  }
  Outcome outcome;
  outcome.status = Status::NoAnswer;
  outcome.detail = Tr("the running instance could not be reached");
  return outcome;
}

}  // namespace platform::instance
