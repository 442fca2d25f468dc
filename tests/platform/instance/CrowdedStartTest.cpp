// The single-instance check between real processes when many ask at once: starts made while the
// first instance is stopped, a holder whose queue of connections is full, clients of the same
// user that connect and say nothing, and a first instance out of file descriptors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <vector>

#include "InstanceTestSupport.h"
#include "instance/InstanceName.h"
#include "instance/RaiseProtocol.h"
#include "instance/RaiseRequest.h"
#include "instance/SingleInstance.h"

namespace norvale::test {

using namespace platform;
using namespace platform::instance;
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

int ExitCode(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status)
                           : 1000 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

bool IsStopped(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = line.rfind(')');
  return close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'T';
}

class CrowdedStartTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_folder = m_parent.Path() + "/run";
    ASSERT_EQ(::mkdir(m_folder.c_str(), 0700), 0);
    m_options.exePath = "/opt/norvale/bin/norvale";
    m_options.runtimeDirOverride = m_folder;
    // The waits between attempts are real: a start that does not hand over at once takes
    // seconds, as the program's does.
  }

  std::string SocketPath() const {
    return m_folder + "/" + InstanceName(m_options.exePath) + ".sock";
  }

  // The first instance in a child: listens, says 'P', says 'R' at each raise, runs until
  // released.
  Child::Body FirstInstance() const {
    return [options = m_options](int notes, int release) {
      Outcome outcome =
          CheckSingleInstance(options, [notes](std::string) { (void)!::write(notes, "R", 1); });
      if (outcome.status != Status::Primary || !outcome.guard->Listen()) return 2;
      (void)!::write(notes, "P", 1);
      WaitForRelease(release);
      return 0;
    };
  }

  // `count` later starts one after another, each a process of its own that ends as the program
  // does: 255 when it handed over, without a window. Each must be done within a second.
  void ExpectEachStartHandsOverAtOnce(int count) {
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE(i + 1);
      const auto start = steady_clock::now();
      Child later([options = m_options](int, int) {
        const Outcome outcome = CheckSingleInstance(options, [](std::string) {});
        if (outcome.guard != nullptr) return 30;  // it would have opened a window
        return outcome.decision() == Decision::AlreadyRunning
                   ? kAlreadyRunningExitCode & 0xFF
                   : 20 + static_cast<int>(outcome.status);
      });
      EXPECT_EQ(ExitCode(later.Wait()), 255);
      EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(1));
    }
  }

  // Raises noted by `child` within `timeoutMs`, counting until none comes for a while.
  static int RaisesNoted(const Child& child, int timeoutMs) {
    int raises = 0;
    for (char note; (note = child.NextNote(raises == 0 ? timeoutMs : 300)) == 'R';) ++raises;
    return raises;
  }

  TempDir m_parent;
  std::string m_folder;
  Options m_options;
};

TEST_F(CrowdedStartTest, EightStartsWhileTheFirstIsStoppedAllHandOver) {
  Child first(FirstInstance());
  ASSERT_EQ(first.NextNote(), 'P');
  first.Signal(SIGSTOP);
  ASSERT_TRUE(Eventually([&] { return IsStopped(first.Pid()); }));
  ExpectEachStartHandsOverAtOnce(8);
  first.Signal(SIGCONT);
  EXPECT_EQ(RaisesNoted(first, 5000), 8);
  first.Release();
  EXPECT_EQ(ExitCode(first.Wait()), 0);
}

// However many start while it cannot read, a live holder is handed over to: here one whose
// queue holds a single connection and that takes none until released.
TEST_F(CrowdedStartTest, AFullQueueIsALiveHolderThatHasNotReadYet) {
  const std::string lockPath = m_folder + "/" + InstanceName(m_options.exePath) + ".lock";
  const std::string socketPath = SocketPath();
  Child holder([&](int notes, int release) {
    UniqueFd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600));
    if (!lock.Valid() || ::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) return 2;
    UniqueFd listening(::socket(AF_UNIX, SOCK_STREAM, 0));
    const auto address = SocketAddress(socketPath);
    if (::bind(listening.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) ||
        ::listen(listening.Get(), 0) != 0)
      return 3;
    (void)!::write(notes, "L", 1);
    WaitForRelease(release);
    return 0;
  });
  ASSERT_EQ(holder.NextNote(), 'L');
  ExpectEachStartHandsOverAtOnce(8);
  // The queue was full: the later ones said why they did not deliver.
  const Outcome outcome = CheckSingleInstance(m_options, [](std::string) {});
  EXPECT_EQ(outcome.status, Status::Raised);
  EXPECT_FALSE(outcome.detail.empty());
  holder.Release();
  EXPECT_EQ(ExitCode(holder.Wait()), 0);
}

// Clients of the same user that connect and say nothing hold up no real request: more of them
// than are read at once, and the start made after them still hands over at once and raises.
TEST_F(CrowdedStartTest, SilentClientsDoNotHoldUpARealRequest) {
  Child first(FirstInstance());
  ASSERT_EQ(first.NextNote(), 'P');
  const auto address = SocketAddress(SocketPath());
  ASSERT_TRUE(address);
  std::vector<UniqueFd> silent;
  for (std::size_t i = 0; i < RaiseListener::kMaxOpenConnections + 8; ++i) {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0));
    ASSERT_EQ(::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address), 0)
        << "connection " << i << " was refused";
    silent.push_back(std::move(fd));
  }
  ExpectEachStartHandsOverAtOnce(1);
  // Read once the silent ones ahead of it have had their time (half a second each round).
  EXPECT_EQ(first.NextNote(3000), 'R');
  EXPECT_EQ(first.NextNote(200), 0) << "a silent client raised the window";
  first.Release();
  EXPECT_EQ(ExitCode(first.Wait()), 0);
}

// A first instance with no descriptor left for a connection does not spin on the connection that
// waits, and takes it once a descriptor is free again.
TEST_F(CrowdedStartTest, OutOfDescriptorsTheListenerWaitsInsteadOfSpinning) {
  constexpr int kWatchMs = 500;
  Child first([options = m_options](int notes, int release) {
    Outcome outcome =
        CheckSingleInstance(options, [notes](std::string) { (void)!::write(notes, "R", 1); });
    if (outcome.status != Status::Primary || !outcome.guard->Listen()) return 2;
    // Every descriptor the limit leaves is taken.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 3;
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 256);
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 4;
    std::vector<int> taken;
    for (int fd; (fd = ::dup(0)) >= 0;) taken.push_back(fd);
    if (errno != EMFILE || taken.empty()) return 5;
    (void)!::write(notes, "P", 1);
    // The parent's request now waits; the listener's time meanwhile is what it spends on it.
    ::usleep(200 * 1000);
    rusage before{};
    rusage after{};
    ::getrusage(RUSAGE_SELF, &before);
    ::usleep(kWatchMs * 1000);
    ::getrusage(RUSAGE_SELF, &after);
    const auto cpuUs = [](const rusage& r) {
      return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000000LL + r.ru_utime.tv_usec +
             r.ru_stime.tv_usec;
    };
    const long long spentMs = (cpuUs(after) - cpuUs(before)) / 1000;
    (void)!::write(notes, spentMs < kWatchMs / 10 ? "W" : "S", 1);
    for (int fd : taken) ::close(fd);
    WaitForRelease(release);
    return 0;
  });
  ASSERT_EQ(first.NextNote(), 'P');
  EXPECT_EQ(AskToRaise(SocketPath(), ::geteuid(), 500), RaiseDelivery::Delivered);
  EXPECT_EQ(first.NextNote(), 'W') << "the listener spun while out of descriptors";
  EXPECT_EQ(first.NextNote(), 'R') << "the waiting request was not taken once it could be";
  first.Release();
  EXPECT_EQ(ExitCode(first.Wait()), 0);
}

}  // namespace
}  // namespace norvale::test
