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

namespace platform::instance {
namespace {

using instance_test::Child;
using instance_test::TempDir;
using instance_test::WaitForRelease;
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
    Outcome outcome = CheckSingleInstance(options, [notes] { (void)!::write(notes, "R", 1); });
    if (outcome.status != Status::Primary || !outcome.guard->Listening()) return 2;
    (void)!::write(notes, "P", 1);
    WaitForRelease(release);
    return 0;
  });
  ASSERT_TRUE(first.Started());
  ASSERT_EQ(first.NextNote(), 'P');

  // The second start is a process of its own too; it ends with the code the program uses.
  Child second([&](int, int) {
    Outcome outcome = CheckSingleInstance(options, [] {});
    return outcome.decision() == Decision::AlreadyRunning && outcome.guard == nullptr
               ? kAlreadyRunningExitCode
               : 3;
  });
  const int status = second.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_EQ(first.NextNote(), 'R') << "the first instance's raise handler did not run";

  // And once more from here, where the outcome can be looked at whole.
  const Outcome again = CheckSingleInstance(m_options, [] {});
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
  EXPECT_EQ(CheckSingleInstance(m_options, [] {}).status, Status::Primary);
}

TEST_F(SingleInstanceTest, KilledFirstInstanceDoesNotBlockTheNext) {
  const Options options = m_options;
  Child first([&](int notes, int release) {
    Outcome outcome = CheckSingleInstance(options, [] {});
    if (outcome.status != Status::Primary) return 2;
    (void)!::write(notes, "P", 1);
    WaitForRelease(release);
    return 0;
  });
  ASSERT_EQ(first.NextNote(), 'P');
  first.Kill();
  first.Wait();
  ASSERT_TRUE(fs::exists(Base() + ".sock")) << "a killed process leaves its socket file";

  std::atomic<int> raised = 0;
  const Outcome outcome = CheckSingleInstance(m_options, [&] { ++raised; });
  ASSERT_EQ(outcome.status, Status::Primary) << outcome.detail;
  EXPECT_TRUE(m_sleeps.empty());
  // The stale socket was replaced by one that answers.
  ASSERT_TRUE(outcome.guard->Listening()) << outcome.detail;
  EXPECT_TRUE(AskToRaise(outcome.guard->SocketPath(), ::geteuid(), 2000));
  EXPECT_EQ(raised, 1);
}

TEST_F(SingleInstanceTest, LockAndSocketAreOwnerOnlyInThePrivateFolder) {
  // Whatever the umask, the files are made for their owner alone; the first one, narrower than
  // 0600, makes the lock file and the later ones must not leave it as it was made.
  for (mode_t mask : {mode_t{0277}, mode_t{0}, mode_t{022}}) {
    const mode_t saved = ::umask(mask);
    const Outcome outcome = CheckSingleInstance(m_options, [] {});
    ::umask(saved);
    ASSERT_EQ(outcome.status, Status::Primary) << outcome.detail;
    ASSERT_TRUE(outcome.guard->Listening()) << outcome.detail;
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
  const Outcome outcome = CheckSingleInstance(m_options, [] {});
  ASSERT_EQ(outcome.status, Status::Primary) << outcome.detail;
  EXPECT_TRUE(outcome.guard->Listening()) << outcome.detail;
  const std::set<std::string> entries = FolderEntries();
  EXPECT_EQ(entries.size(), 2u);
  for (const std::string& name : entries)
    EXPECT_TRUE(instance_test::IsPlainInstanceName(name, ".lock") ||
                instance_test::IsPlainInstanceName(name, ".sock"))
        << name;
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
    const Outcome outcome = CheckSingleInstance(m_options, [] {});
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

// What holds the lock in the retry cases: a process that never answers, in one of the ways a
// stuck or foreign instance can fail to.
enum class Silent { NoSocket, NeverAnswers, AnswersWrongly };

TEST_F(SingleInstanceTest, UnansweredLockIsTriedThreeTimesAtIdleThenIgnored) {
  m_options.answerTimeoutMs = 50;
  for (Silent kind : {Silent::NoSocket, Silent::NeverAnswers, Silent::AnswersWrongly}) {
    SCOPED_TRACE(static_cast<int>(kind));
    m_sleeps.clear();
    const std::string base = Base();
    Child holder([&](int notes, int release) {
      const int lock = ::open((base + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
      if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) return 2;
      UniqueFd listening;
      if (kind != Silent::NoSocket) listening = ListenOn(base + ".sock", nullptr);
      (void)!::write(notes, "L", 1);
      std::vector<UniqueFd> held;
      for (;;) {
        pollfd fds[2] = {{release, POLLIN, 0}, {listening.Get(), POLLIN, 0}};
        if (::poll(fds, listening.Valid() ? 2 : 1, -1) < 0) return 3;
        if (fds[0].revents != 0) return 0;
        UniqueFd connection(::accept(listening.Get(), nullptr, nullptr));
        if (!connection.Valid()) continue;
        (void)!::write(notes, "C", 1);
        if (kind == Silent::AnswersWrongly) {
          char request[16];
          (void)!::read(connection.Get(), request, sizeof request);
          (void)!::write(connection.Get(), "no\n", 3);
        } else {
          held.push_back(std::move(connection));
        }
      }
    });
    ASSERT_EQ(holder.NextNote(), 'L');

    const int policyBefore = ::sched_getscheduler(0);
    const int niceBefore = ::getpriority(PRIO_PROCESS, 0);
    const Outcome outcome = CheckSingleInstance(m_options, [] {});
    EXPECT_EQ(outcome.status, Status::NoAnswer);
    EXPECT_EQ(outcome.decision(), Decision::Run);
    EXPECT_EQ(outcome.guard, nullptr);
    ASSERT_EQ(m_sleeps.size(), 3u);
    for (const SleepRecord& sleep : m_sleeps) {
      EXPECT_EQ(sleep.ms, 1000);
      EXPECT_TRUE(sleep.idle);
    }
    // The caller's own priority is as it was.
    EXPECT_EQ(::sched_getscheduler(0), policyBefore);
    EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), niceBefore);
    if (kind != Silent::NoSocket) {
      for (int i = 0; i < 3; ++i) EXPECT_EQ(holder.NextNote(), 'C') << "attempt " << i + 1;
      EXPECT_EQ(holder.NextNote(100), 0) << "more than three attempts";
    }
    holder.Release();
    holder.Wait();
  }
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
  const Outcome outcome = CheckSingleInstance(m_options, [] {});
  EXPECT_EQ(outcome.status, Status::Primary) << outcome.detail;
  EXPECT_NE(outcome.guard, nullptr);
  EXPECT_EQ(m_sleeps.size(), 1u);
}

TEST_F(SingleInstanceTest, GuardGivesEverythingBackWhenDestroyed) {
  Outcome first = CheckSingleInstance(m_options, [] {});
  ASSERT_EQ(first.status, Status::Primary);
  const std::string socketPath = first.guard->SocketPath();
  // The same process opening the lock again is a second start too: flock belongs to the open
  // file, not the process.
  std::atomic<int> raised = 0;
  first.guard.reset();
  EXPECT_FALSE(fs::exists(socketPath));
  Outcome second = CheckSingleInstance(m_options, [&] { ++raised; });
  ASSERT_EQ(second.status, Status::Primary);
  EXPECT_EQ(CheckSingleInstance(m_options, [] {}).status, Status::Raised);
  EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace platform::instance
