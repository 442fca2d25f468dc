// The single-instance check between real processes: a second start raises the first and ends;
// a killed first leaves nothing that blocks; a first that never answers is waited for three
// times at idle priority and then ignored; an unsafe folder skips the check.
#include "instance/SingleInstance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <vector>

#include "InstanceTestSupport.h"
#include "instance/InstanceName.h"
#include "instance/RaiseListener.h"
#include "instance/RaiseProtocol.h"
#include "instance/RaiseRequest.h"

namespace norvale::test {

using namespace platform;
using namespace platform::instance;
namespace {

namespace fs = std::filesystem;

struct SleepRecord {
  int ms;
  bool idle;  // the sleep ran at idle priority
};

class SingleInstanceTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_folder = m_parent.Path() + "/run";
    ASSERT_EQ(::mkdir(m_folder.c_str(), 0700), 0);
    m_options.exePath = "/opt/norvale/bin/norvale";
    m_options.runtimeDirOverride = m_folder;
    m_options.sleep = [this](int ms) {
      const bool idle =
          ::sched_getscheduler(0) == SCHED_IDLE || ::getpriority(PRIO_PROCESS, 0) == 19;
      m_sleeps.push_back({ms, idle});
      if (m_onSleep) m_onSleep();
    };
  }

  std::string Base() const { return m_folder + "/" + InstanceName(m_options.exePath); }
  std::set<std::string> FolderEntries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder))
      names.insert(entry.path().filename());
    return names;
  }

  TempDir m_parent;
  std::string m_folder;
  Options m_options;
  std::vector<SleepRecord> m_sleeps;
  std::function<void()> m_onSleep;
};

TEST_F(SingleInstanceTest, SecondStartRaisesTheFirstAndEnds) {
  const Options options = m_options;
  Child first([&](int notes, int release) {
    Outcome outcome =
        CheckSingleInstance(options, [notes](std::string) { (void)!::write(notes, "R", 1); });
    if (outcome.status != Status::Primary || !outcome.guard->Listen()) return 2;
    (void)!::write(notes, "P", 1);
    WaitForRelease(release);
    return 0;
  });
  ASSERT_TRUE(first.Started());
  ASSERT_EQ(first.NextNote(), 'P');

  // The second start is a process of its own too; it ends with the code the program uses.
  Child second([&](int, int) {
    Outcome outcome = CheckSingleInstance(options, [](std::string) {});
    return outcome.decision() == Decision::AlreadyRunning && outcome.guard == nullptr
               ? kAlreadyRunningExitCode
               : 3;
  });
  const int status = second.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_EQ(first.NextNote(), 'R') << "the first instance's raise handler did not run";

  // And once more from here, where the outcome can be looked at whole.
  const Outcome again = CheckSingleInstance(m_options, [](std::string) {});
  EXPECT_EQ(again.status, Status::Raised);
  EXPECT_EQ(first.NextNote(), 'R');
  EXPECT_TRUE(m_sleeps.empty());

  // The first ends normally: its socket goes, the lock file stays and is free.
  first.Release();
  const int firstStatus = first.Wait();
  ASSERT_TRUE(WIFEXITED(firstStatus));
  EXPECT_EQ(WEXITSTATUS(firstStatus), 0);
  EXPECT_FALSE(fs::exists(Base() + ".sock"));
  EXPECT_TRUE(fs::exists(Base() + ".lock"));
  EXPECT_EQ(CheckSingleInstance(m_options, [](std::string) {}).status, Status::Primary);
}

TEST_F(SingleInstanceTest, KilledFirstInstanceDoesNotBlockTheNext) {
  const Options options = m_options;
  Child first([&](int notes, int release) {
    Outcome outcome = CheckSingleInstance(options, [](std::string) {});
    if (outcome.status != Status::Primary || !outcome.guard->Listen()) return 2;
    (void)!::write(notes, "P", 1);
    WaitForRelease(release);
    return 0;
  });
  ASSERT_EQ(first.NextNote(), 'P');
  first.Kill();
  first.Wait();
  ASSERT_TRUE(fs::exists(Base() + ".sock")) << "a killed process leaves its socket file";

  std::atomic<int> raised = 0;
  const Outcome outcome = CheckSingleInstance(m_options, [&](std::string) { ++raised; });
  ASSERT_EQ(outcome.status, Status::Primary) << outcome.detail;
  EXPECT_TRUE(m_sleeps.empty());
  // The stale socket was replaced by one that answers.
  ASSERT_TRUE(outcome.guard->Listen()) << outcome.guard->ListenFailure();
  EXPECT_EQ(AskToRaise(outcome.guard->SocketPath(), ::geteuid(), 2000), RaiseDelivery::Delivered);
  EXPECT_TRUE(Eventually([&] { return raised == 1; }));
}

TEST_F(SingleInstanceTest, LockAndSocketAreOwnerOnlyInThePrivateFolder) {
  // Whatever the umask, the files are made for their owner alone; the first one, narrower than
  // 0600, makes the lock file and the later ones must not leave it as it was made.
  for (mode_t mask : {mode_t{0277}, mode_t{0}, mode_t{022}}) {
    const mode_t saved = ::umask(mask);
    const Outcome outcome = CheckSingleInstance(m_options, [](std::string) {});
    ::umask(saved);
    ASSERT_EQ(outcome.status, Status::Primary) << outcome.detail;
    ASSERT_TRUE(outcome.guard->Listen()) << outcome.guard->ListenFailure();
    struct stat lock {
    }, socket{}, folder{};
    ASSERT_EQ(::lstat(outcome.guard->LockPath().c_str(), &lock), 0);
    ASSERT_EQ(::lstat(outcome.guard->SocketPath().c_str(), &socket), 0);
    ASSERT_EQ(::lstat(m_folder.c_str(), &folder), 0);
    EXPECT_TRUE(S_ISREG(lock.st_mode));
    EXPECT_EQ(lock.st_mode & 07777, 0600u) << "umask " << mask;
    EXPECT_TRUE(S_ISSOCK(socket.st_mode));
    EXPECT_EQ(socket.st_mode & 07777, 0600u) << "umask " << mask;
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
    EXPECT_EQ(fs::path(outcome.guard->LockPath()).parent_path(), m_folder);
    EXPECT_EQ(fs::path(outcome.guard->SocketPath()).parent_path(), m_folder);
  }
}

TEST_F(SingleInstanceTest, OddExecutablePathStaysInsideTheFolder) {
  m_options.exePath =
      std::string("../../../etc/passwd\\..\\x\n\x01\xff y/") + std::string(300, 'z');
  const Outcome outcome = CheckSingleInstance(m_options, [](std::string) {});
  ASSERT_EQ(outcome.status, Status::Primary) << outcome.detail;
  EXPECT_TRUE(outcome.guard->Listen()) << outcome.guard->ListenFailure();
  const std::set<std::string> entries = FolderEntries();
  EXPECT_EQ(entries.size(), 2u);
  for (const std::string& name : entries)
    EXPECT_TRUE(IsPlainInstanceName(name, ".lock") || IsPlainInstanceName(name, ".sock")) << name;
  // Nothing appeared beside the folder either.
  std::set<std::string> beside;
  for (const auto& entry : fs::directory_iterator(m_parent.Path()))
    beside.insert(entry.path().filename());
  EXPECT_EQ(beside, std::set<std::string>{"run"});
}

TEST_F(SingleInstanceTest, UnsafeFolderSkipsTheCheck) {
  const std::string open = m_parent.Path() + "/open";
  const std::string link = m_parent.Path() + "/link";
  ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
  fs::create_symlink(m_folder, link);
  std::vector<std::string> unsafe = {open, link, m_parent.Path() + "/missing"};
  if (::geteuid() == 0) {
    const std::string theirs = m_parent.Path() + "/theirs";
    ASSERT_EQ(::mkdir(theirs.c_str(), 0700), 0);
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    unsafe.push_back(theirs);
  }
  for (const std::string& folder : unsafe) {
    m_options.runtimeDirOverride = folder;
    const Outcome outcome = CheckSingleInstance(m_options, [](std::string) {});
    EXPECT_EQ(outcome.status, Status::Unchecked) << folder;
    EXPECT_EQ(outcome.decision(), Decision::Run);
    EXPECT_EQ(outcome.guard, nullptr);
    EXPECT_FALSE(outcome.detail.empty());
    if (fs::is_directory(folder) && !fs::is_symlink(folder)) {
      EXPECT_TRUE(fs::is_empty(folder)) << folder;
    }
  }
  EXPECT_TRUE(FolderEntries().empty()) << "the link's target was written to";
}

// What holds the lock in the retry cases: a process that cannot be reached, as an instance
// still starting (no window, so not listening yet) or a foreign one.
enum class Unreachable { NoSocket, NotListening };

TEST_F(SingleInstanceTest, UnreachableHolderIsTriedThreeTimesAtIdleThenIgnored) {
  m_options.answerTimeoutMs = 50;
  for (Unreachable kind : {Unreachable::NoSocket, Unreachable::NotListening}) {
    SCOPED_TRACE(static_cast<int>(kind));
    m_sleeps.clear();
    const std::string base = Base();
    // Each failed attempt is seen from the holder's side too: the newcomer finds nothing.
    int attempts = 0;
    m_onSleep = [&] { ++attempts; };
    Child holder([&](int notes, int release) {
      const int lock = ::open((base + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
      if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) return 2;
      // A socket file that is bound but never listened on refuses every connection, as one
      // left by a killed instance does.
      UniqueFd bound;
      if (kind == Unreachable::NotListening) {
        bound.Reset(::socket(AF_UNIX, SOCK_STREAM, 0));
        const auto address = SocketAddress(base + ".sock");
        if (::bind(bound.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address))
          return 3;
      }
      (void)!::write(notes, "L", 1);
      WaitForRelease(release);
      return 0;
    });
    ASSERT_EQ(holder.NextNote(), 'L');

    const int policyBefore = ::sched_getscheduler(0);
    const int niceBefore = ::getpriority(PRIO_PROCESS, 0);
    const Outcome outcome = CheckSingleInstance(m_options, [](std::string) {});
    EXPECT_EQ(outcome.status, Status::NoAnswer);
    EXPECT_EQ(outcome.decision(), Decision::Run);
    EXPECT_EQ(outcome.guard, nullptr);
    EXPECT_FALSE(outcome.detail.empty());
    ASSERT_EQ(m_sleeps.size(), 3u);
    for (const SleepRecord& sleep : m_sleeps) {
      EXPECT_EQ(sleep.ms, 1000);
      EXPECT_TRUE(sleep.idle);
    }
    EXPECT_EQ(attempts, 3);
    // The caller's own priority is as it was.
    EXPECT_EQ(::sched_getscheduler(0), policyBefore);
    EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), niceBefore);
    holder.Release();
    holder.Wait();
    m_onSleep = nullptr;
  }
}

// A holder that listens is reached at the first attempt, although it has not read the request
// by the time the newcomer is done (it is busy, or stopped): the request waits in its socket.
TEST_F(SingleInstanceTest, HolderWhoseSocketTakesTheRequestIsReachedAtOnce) {
  m_options.answerTimeoutMs = 50;
  const std::string base = Base();
  Child holder([&](int notes, int release) {
    const int lock = ::open((base + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) return 2;
    UniqueFd listening = ListenOn(base + ".sock", nullptr);
    if (!listening.Valid()) return 3;
    (void)!::write(notes, "L", 1);
    // Only once the newcomer is done does the holder look at what it left.
    WaitForRelease(release);
    UniqueFd connection(::accept(listening.Get(), nullptr, nullptr));
    char request[16] = {};
    const ssize_t got = ::read(connection.Get(), request, sizeof request);
    return got == 6 && std::string_view(request, 6) == "raise\n" ? 0 : 4;
  });
  ASSERT_EQ(holder.NextNote(), 'L');
  const Outcome outcome = CheckSingleInstance(m_options, [](std::string) {});
  EXPECT_EQ(outcome.status, Status::Raised);
  EXPECT_TRUE(m_sleeps.empty());
  holder.Release();
  const int status = holder.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the request was not waiting in the holder's socket";
}

// A later start's activation token reaches the first instance's raise; a first instance of the
// earlier version, which reads the request line alone, still raises for a start of this one.
TEST_F(SingleInstanceTest, TheTokenReachesTheFirstAndAnEarlierFirstStillRaises) {
  const Options options = m_options;
  // Each raise noted as 'R', the token and a line break.
  Child first([&](int notes, int release) {
    Outcome outcome = CheckSingleInstance(options, [notes](std::string token) {
      const std::string note = "R" + token + "\n";
      (void)!::write(notes, note.data(), note.size());
    });
    if (outcome.status != Status::Primary || !outcome.guard->Listen()) return 2;
    (void)!::write(notes, "P", 1);
    WaitForRelease(release);
    return 0;
  });
  ASSERT_EQ(first.NextNote(), 'P');
  const auto nextRaise = [&] {
    std::string note;
    for (char c; (c = first.NextNote()) != 0 && c != '\n';) note += c;
    return note;
  };
  for (const std::string token : {"gnome-shell-2121-host-norvale-3_TIME90210", "", "a\tb"}) {
    m_options.activationToken = token;
    EXPECT_EQ(CheckSingleInstance(m_options, [](std::string) {}).status, Status::Raised);
    EXPECT_EQ(nextRaise(), "R" + std::string(token == "a\tb" ? "" : token));
  }
  first.Release();
  first.Wait();

  // The earlier version: the request line read whole within 16 bytes and compared, whatever
  // follows it left unread.
  const std::string base = Base();
  Child earlier([&](int notes, int release) {
    const int lock = ::open((base + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) return 2;
    UniqueFd listening = ListenOn(base + ".sock", nullptr);
    // Waits in accept, as the earlier listener waited in poll first.
    if (!listening.Valid() || ::fcntl(listening.Get(), F_SETFL, 0) != 0) return 3;
    (void)!::write(notes, "L", 1);
    UniqueFd connection(::accept(listening.Get(), nullptr, nullptr));
    std::string line;
    for (char buffer[32]; line.find('\n') == std::string::npos && line.size() < 16;) {
      const ssize_t got = ::recv(connection.Get(), buffer, 16 - line.size(), 0);
      if (got <= 0) return 4;
      line.append(buffer, static_cast<std::size_t>(got));
    }
    line.resize(std::min(line.size(), line.find('\n') + 1));
    if (line != "raise\n") return 5;
    (void)!::write(notes, "R", 1);
    (void)!::send(connection.Get(), "ok\n", 3, MSG_NOSIGNAL);
    WaitForRelease(release);
    return 0;
  });
  ASSERT_EQ(earlier.NextNote(), 'L');
  m_options.activationToken = "gnome-shell-2121-host-norvale-4_TIME90211";
  EXPECT_EQ(CheckSingleInstance(m_options, [](std::string) {}).status, Status::Raised);
  EXPECT_EQ(earlier.NextNote(), 'R');
  earlier.Release();
  const int status = earlier.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(SingleInstanceTest, FirstInstanceIsReachedOnlyOnceItListens) {
  // Until the first instance has a window and listens, a later start finds nobody there.
  Outcome first = CheckSingleInstance(m_options, [](std::string) {});
  ASSERT_EQ(first.status, Status::Primary);
  EXPECT_EQ(CheckSingleInstance(m_options, [](std::string) {}).status, Status::NoAnswer);
  EXPECT_EQ(m_sleeps.size(), 3u);
  ASSERT_TRUE(first.guard->Listen()) << first.guard->ListenFailure();
  EXPECT_TRUE(first.guard->Listen()) << "a second call changes nothing";
  m_sleeps.clear();
  EXPECT_EQ(CheckSingleInstance(m_options, [](std::string) {}).status, Status::Raised);
  EXPECT_TRUE(m_sleeps.empty());
}

TEST_F(SingleInstanceTest, LockFreedDuringTheRetriesIsTakenOver) {
  const std::string base = Base();
  Child holder([&](int notes, int release) {
    const int lock = ::open((base + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) return 2;
    (void)!::write(notes, "L", 1);
    WaitForRelease(release);
    return 0;
  });
  ASSERT_EQ(holder.NextNote(), 'L');
  // The holder dies while the newcomer waits after its first attempt.
  m_onSleep = [&] {
    holder.Kill();
    holder.Wait();
  };
  const Outcome outcome = CheckSingleInstance(m_options, [](std::string) {});
  EXPECT_EQ(outcome.status, Status::Primary) << outcome.detail;
  EXPECT_NE(outcome.guard, nullptr);
  EXPECT_EQ(m_sleeps.size(), 1u);
}

TEST_F(SingleInstanceTest, GuardGivesEverythingBackWhenDestroyed) {
  Outcome first = CheckSingleInstance(m_options, [](std::string) {});
  ASSERT_EQ(first.status, Status::Primary);
  ASSERT_TRUE(first.guard->Listen());
  const std::string socketPath = first.guard->SocketPath();
  // The same process opening the lock again is a second start too: flock belongs to the open
  // file, not the process.
  std::atomic<int> raised = 0;
  first.guard.reset();
  EXPECT_FALSE(fs::exists(socketPath));
  Outcome second = CheckSingleInstance(m_options, [&](std::string) { ++raised; });
  ASSERT_EQ(second.status, Status::Primary);
  ASSERT_TRUE(second.guard->Listen());
  EXPECT_EQ(CheckSingleInstance(m_options, [](std::string) {}).status, Status::Raised);
  EXPECT_TRUE(Eventually([&] { return raised == 1; }));
}

}  // namespace
}  // namespace norvale::test
