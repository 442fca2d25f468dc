// The single-instance check between real processes where the start is awkward: a runtime folder
// whose path is too long for a socket address or that cannot be written to, an executable whose
// path is too long for the kernel to give, and a running instance that is stopped.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <vector>

#include "InstanceTestSupport.h"
#include "instance/SingleInstance.h"

namespace norvale::test {

using namespace platform;
using namespace platform::instance;
namespace {

constexpr uid_t kNobody = 65534;

// Root may write where a folder's mode says nobody may: a child that needs the mode to count
// runs as an ordinary user then, in folders given to that user first (GiveAway).
bool BecomeUnprivileged() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
         ::setresuid(kNobody, kNobody, kNobody) == 0;
}
void GiveAway(const std::string& path) {
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0) << path;
  }
}

int ExitCode(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status)
                           : 1000 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// The first instance in a child: checks, listens, says 'P', says 'R' at each raise, and runs
// until released. Any other outcome ends it with a code that says which.
Child::Body FirstInstance(
    Options options, std::function<bool()> setUp = [] { return true; }) {
  return [options = std::move(options), setUp = std::move(setUp)](int notes, int release) {
    if (!setUp()) return 10;
    Outcome outcome =
        CheckSingleInstance(options, [notes](std::string) { (void)!::write(notes, "R", 1); });
    if (outcome.status != Status::Primary) return 20 + static_cast<int>(outcome.status);
    if (!outcome.guard->Listen()) return 30;
    (void)!::write(notes, "P", 1);
    WaitForRelease(release);
    return 0;
  };
}

// A later start in a child: ends with 255 when it handed over, as the program does.
Child::Body LaterStart(
    Options options, std::function<bool()> setUp = [] { return true; }) {
  return [options = std::move(options), setUp = std::move(setUp)](int, int) {
    if (!setUp()) return 10;
    const Outcome outcome = CheckSingleInstance(options, [](std::string) {});
    if (outcome.decision() == Decision::AlreadyRunning) return kAlreadyRunningExitCode & 0xFF;
    return 20 + static_cast<int>(outcome.status);
  };
}

class AwkwardStartTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_folder = m_parent.Path() + "/run";
    ASSERT_EQ(::mkdir(m_folder.c_str(), 0700), 0);
    m_options.exePath = "/opt/norvale/bin/norvale";
    m_options.runtimeDirOverride = m_folder;
    m_options.sleep = [](int) {};
  }

  // A first instance and then a later start, both with `options`: the later one hands over and
  // the first is raised.
  void ExpectSecondStartRaisesTheFirst(
      const Options& options, const std::function<bool()>& setUp = [] { return true; }) {
    Child first(FirstInstance(options, setUp));
    ASSERT_TRUE(first.Started());
    const char note = first.NextNote();
    if (note != 'P') {
      first.Release();
      FAIL() << "the first instance did not start listening: exit code " << ExitCode(first.Wait());
    }
    Child second(LaterStart(options, setUp));
    EXPECT_EQ(ExitCode(second.Wait()), 255);
    EXPECT_EQ(first.NextNote(), 'R');
    first.Release();
    EXPECT_EQ(ExitCode(first.Wait()), 0);
  }

  TempDir m_parent;
  std::string m_folder;
  Options m_options;
};

TEST_F(AwkwardStartTest, RuntimeFolderOfAnyLengthHoldsTheSocket) {
  // 78 characters is where the socket's path first overflows a socket address.
  for (std::size_t length : {std::size_t{78}, std::size_t{120}, std::size_t{2000}}) {
    SCOPED_TRACE(length);
    std::string folder = m_parent.Path();
    for (int i = 0; folder.size() < length; ++i) {
      // Appended in two steps: GCC 12 at -O3 takes "/" + std::string(...) for an overlapping
      // copy (a false -Wrestrict inside std::string).
      const std::size_t part = std::min<std::size_t>(100, length - folder.size() - 1);
      folder += '/';
      folder.append(part, static_cast<char>('a' + i));
      ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0) << folder;
    }
    ASSERT_EQ(folder.size(), length);
    m_options.runtimeDirOverride = folder;
    ExpectSecondStartRaisesTheFirst(m_options);
  }
}

TEST_F(AwkwardStartTest, UnwritableRuntimeFolderFallsBackToTheOwnFolder) {
  // $XDG_RUNTIME_DIR is private but read-only: both instances use <tmpRoot>/norvale-<uid>.
  const std::string xdg = m_parent.Path() + "/xdg";
  const std::string tmp = m_parent.Path() + "/tmp";
  ASSERT_EQ(::mkdir(xdg.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(tmp.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(tmp.c_str(), 0777), 0);
  GiveAway(m_parent.Path());
  GiveAway(xdg);
  ASSERT_EQ(::chmod(xdg.c_str(), 0500), 0);
  Options options = m_options;
  options.runtimeDirOverride.clear();
  options.tmpRoot = tmp;
  const auto asUserWithThatFolder = [xdg] {
    return ::setenv("XDG_RUNTIME_DIR", xdg.c_str(), 1) == 0 && BecomeUnprivileged();
  };
  ExpectSecondStartRaisesTheFirst(options, asUserWithThatFolder);
  const uid_t user = ::geteuid() == 0 ? kNobody : ::geteuid();
  EXPECT_TRUE(std::filesystem::is_directory(tmp + "/norvale-" + std::to_string(user)));
  EXPECT_TRUE(std::filesystem::is_empty(xdg));

  // With nowhere safe at all, the check is skipped and says why.
  ASSERT_EQ(::chmod(tmp.c_str(), 0555), 0);
  std::filesystem::remove_all(tmp + "/norvale-" + std::to_string(user));
  int detail[2];
  ASSERT_EQ(::pipe(detail), 0);
  Child alone([&](int, int) {
    ::close(detail[0]);
    if (!asUserWithThatFolder()) return 10;
    const Outcome outcome = CheckSingleInstance(options, [](std::string) {});
    (void)!::write(detail[1], outcome.detail.data(), outcome.detail.size());
    return static_cast<int>(outcome.status);
  });
  ::close(detail[1]);
  EXPECT_EQ(ExitCode(alone.Wait()), static_cast<int>(Status::Unchecked));
  std::string why(256, '\0');
  why.resize(std::max<ssize_t>(0, ::read(detail[0], why.data(), why.size())));
  ::close(detail[0]);
  EXPECT_NE(why.find(tmp), std::string::npos) << why;
}

// Whether the process is stopped (state T in /proc/<pid>/stat).
bool IsStopped(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = line.rfind(')');
  return close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'T';
}

TEST_F(AwkwardStartTest, StoppedFirstInstanceIsRaisedOnceItContinues) {
  Child first(FirstInstance(m_options));
  ASSERT_EQ(first.NextNote(), 'P');
  first.Signal(SIGSTOP);
  ASSERT_TRUE(Eventually([&] { return IsStopped(first.Pid()); }));

  const auto start = std::chrono::steady_clock::now();
  Child second(LaterStart(m_options));
  const int status = second.Wait();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(ExitCode(status), 255);
  EXPECT_LT(elapsed, std::chrono::milliseconds(100));

  EXPECT_EQ(first.NextNote(50), 0) << "a stopped process raised itself";
  first.Signal(SIGCONT);
  EXPECT_EQ(first.NextNote(), 'R');
  first.Release();
  EXPECT_EQ(ExitCode(first.Wait()), 0);
}

// A folder nested deeper than the kernel gives paths for (4 KB), made and removed through open
// folders, since no call takes its path whole.
class DeepFolder {
public:
  explicit DeepFolder(const std::string& base) : m_base(base) {
    int fd = ::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; fd >= 0 && i < 18; ++i) {
      m_parts.push_back(std::string(240, static_cast<char>('a' + i)));
      m_fds.push_back(fd);
      if (::mkdirat(fd, m_parts.back().c_str(), 0700) != 0) return;
      fd = ::openat(fd, m_parts.back().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    m_fds.push_back(fd);
  }
  ~DeepFolder() {
    for (const std::string& file : m_files) ::unlinkat(m_fds.back(), file.c_str(), 0);
    for (std::size_t i = m_parts.size(); i-- > 0;) {
      ::close(m_fds[i + 1]);
      ::unlinkat(m_fds[i], m_parts[i].c_str(), AT_REMOVEDIR);
    }
    if (!m_fds.empty()) ::close(m_fds[0]);
  }
  DeepFolder(const DeepFolder&) = delete;
  DeepFolder& operator=(const DeepFolder&) = delete;

  bool Made() const { return m_fds.size() == m_parts.size() + 1 && m_fds.back() >= 0; }
  std::size_t PathLength() const {
    std::size_t length = m_base.size();
    for (const std::string& part : m_parts) length += 1 + part.size();
    return length;
  }
  // Copies the file at `source` in as the executable `name`.
  bool CopyIn(const std::string& source, const std::string& name) {
    std::ifstream in(source, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int out =
        ::openat(m_fds.back(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
    if (out < 0) return false;
    m_files.push_back(name);
    const bool written = !bytes.empty() && ::write(out, bytes.data(), bytes.size()) ==
                                               static_cast<ssize_t>(bytes.size());
    return ::close(out) == 0 && written;
  }
  // In a child: runs `name` from inside the folder, with `argument`, its standard input the
  // child's `release` and its standard output the child's `notes`.
  Child::Body Run(const std::string& name, const std::string& argument) const {
    return [this, name, argument](int notes, int release) {
      if (::dup2(release, 0) < 0 || ::dup2(notes, 1) < 0 || ::chdir(m_base.c_str()) != 0) return 70;
      for (const std::string& part : m_parts)
        if (::chdir(part.c_str()) != 0) return 71;
      const std::string program = "./" + name;
      ::execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
      return 72;
    };
  }

private:
  std::string m_base;
  std::vector<std::string> m_parts;
  std::vector<int> m_fds;
  std::vector<std::string> m_files;
};

TEST_F(AwkwardStartTest, ExecutableOnAPathTooLongToReadIsKnownByItsFile) {
  DeepFolder deep(m_parent.Path());
  ASSERT_TRUE(deep.Made());
  ASSERT_GT(deep.PathLength(), 4096u);
  ASSERT_TRUE(deep.CopyIn(NORVALE_INSTANCE_PROBE, "probe"));
  ASSERT_TRUE(deep.CopyIn(NORVALE_INSTANCE_PROBE, "other-probe"));

  Child first(deep.Run("probe", m_folder));
  ASSERT_EQ(first.NextNote(), 'P');
  EXPECT_EQ(first.NextNote(), 'i') << "the path could be read: nothing was tried";
  // The same file started again hands over to the first.
  Child second(deep.Run("probe", m_folder));
  EXPECT_EQ(ExitCode(second.Wait()), 255);
  EXPECT_EQ(first.NextNote(), 'R');
  // Another file, though it is a copy in the same folder, is a program of its own.
  Child other(deep.Run("other-probe", m_folder));
  EXPECT_EQ(other.NextNote(), 'P');
  EXPECT_EQ(other.NextNote(), 'i');
  EXPECT_EQ(first.NextNote(100), 0);
  other.Release();
  EXPECT_EQ(ExitCode(other.Wait()), 0);
  first.Release();
  EXPECT_EQ(ExitCode(first.Wait()), 0);
}

}  // namespace
}  // namespace norvale::test
