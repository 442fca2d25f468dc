// Test helpers for the single-instance check: a temporary folder removed afterwards, and a
// forked child process that reports through a pipe and is killed and reaped when the test ends.
#pragma once

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace norvale::test {

class TempDir {
public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "norvale-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return m_path; }

private:
  std::string m_path;
};

// Runs `body` in a child process. The child writes notes to `notes` (one byte each) and ends
// with body's result when it returns, or when the parent calls Release() (its `release` fd then
// reads end of file). Fork only while the test process has no other threads.
class Child {
public:
  using Body = std::function<int(int notes, int release)>;

  explicit Child(const Body& body) {
    int notes[2];
    int release[2];
    if (::pipe(notes) != 0 || ::pipe(release) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) {
      ::close(notes[0]);
      ::close(release[1]);
      ::_exit(body(notes[1], release[0]));
    }
    ::close(notes[1]);
    ::close(release[0]);
    m_notes = notes[0];
    m_release = release[1];
  }
  ~Child() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGKILL);
      Wait();
    }
    if (m_notes >= 0) ::close(m_notes);
    if (m_release >= 0) ::close(m_release);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return m_pid > 0; }

  // The next note, or 0 if none came within `timeoutMs`.
  char NextNote(int timeoutMs = 5000) const {
    pollfd fd{m_notes, POLLIN, 0};
    char note = 0;
    if (::poll(&fd, 1, timeoutMs) == 1 && ::read(m_notes, &note, 1) == 1) return note;
    return 0;
  }

  void Release() {
    if (m_release >= 0) ::close(m_release);
    m_release = -1;
  }
  void Kill() { Signal(SIGKILL); }
  void Signal(int signal) {
    if (m_pid > 0) ::kill(m_pid, signal);
  }
  pid_t Pid() const { return m_pid; }
  // Waits for the child to end; its exit status as waitpid gives it.
  int Wait() {
    int status = 0;
    if (m_pid > 0) {
      while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
      }
      m_pid = -1;
    }
    return status;
  }

private:
  pid_t m_pid = -1;
  int m_notes = -1;
  int m_release = -1;
};

// "norvale-" and 16 lowercase hex digits, then `suffix`: a plain file name, whatever the path.
inline bool IsPlainInstanceName(std::string_view name, std::string_view suffix = "") {
  constexpr std::string_view prefix = "norvale-";
  if (name.size() != prefix.size() + 16 + suffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(suffix))
    return false;
  for (char c : name.substr(prefix.size(), 16))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Polls `condition` every few milliseconds for up to `timeoutMs`; true as soon as it holds. For
// what another thread or process does in its own time, never as a measure of speed.
inline bool Eventually(const std::function<bool()>& condition, int timeoutMs = 5000) {
  for (int waited = 0;; waited += 5) {
    if (condition()) return true;
    if (waited >= timeoutMs) return false;
    ::usleep(5000);
  }
}

// In the child: blocks until the parent releases it.
inline void WaitForRelease(int release) {
  char ignored;
  while (::read(release, &ignored, 1) > 0) {
  }
}

}  // namespace norvale::test
