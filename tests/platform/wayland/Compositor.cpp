// Starting and ending a compositor of the test's own, and the tools beside it.
#include "Compositor.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

// Runs a private headless sway or weston for a test and works with it from outside. The
// constructor makes a temporary folder, starts the compositor with it as runtime directory and
// waits for the socket to appear there; when a step fails it leaves the reason in m_why and
// returns. Output, RunPumping and Screenshot run shell commands with Environment() exported, which
// points them at this compositor and not at the desktop's own. The destructor ends the process
// first and then removes the folder.
extern char** environ;

namespace norvale::test {

using platform::Backend;
using platform::InputEvent;
namespace {

// Sway refuses to run as root; the tests run as root in CI, so sway runs as nobody.
constexpr uid_t kNobody = 65534;

// Any failure of stat counts as absent, not just a missing file.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

bool Have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

Compositor::Compositor(Kind kind, int width, int height, int scale) {
  const char* program = kind == Kind::Sway ? "sway" : "weston";
  if (!Have(program)) {
    m_why = std::string(program) + " is not installed";
    return;
  }
  // mkdtemp writes the final name over the X characters, so this has to be a writable array.
  char dir[] = "/tmp/norvale-wayland-XXXXXX";
  if (::mkdtemp(dir) == nullptr) {
    m_why = "no temporary folder";
    return;
  }
  // Set only once the folder exists, because the destructor removes whatever is named here, also
  // after the early returns below.
  m_dir = dir;
  const bool asNobody = kind == Kind::Sway && ::getuid() == 0;
  // mkdtemp gives access to the owner alone, so sway running as nobody could not create its
  // sockets without this.
  if (asNobody && ::chown(dir, kNobody, kNobody) != 0) {
    m_why = "cannot hand the runtime folder to nobody";
    return;
  }
  // Weston is told to use this name. For sway it only means that no socket has been found yet,
  // which the wait loop tests for.
  m_socket = "wayland-test";
  std::vector<std::string> args;
  // This list replaces the test's environment instead of adding to it, so the child inherits no
  // display settings.
  std::vector<std::string> env = {"PATH=/usr/bin:/bin", "XDG_RUNTIME_DIR=" + m_dir};
  if (kind == Kind::Sway) {
    const std::string config = m_dir + "/config";
    std::ofstream(config) << "output HEADLESS-1 resolution " << width << "x" << height << " scale "
                          << scale << "\n"
                          << "for_window [title=\".*\"] floating enable\n"
                          << "default_border none\n";
    ::chmod(config.c_str(), 0644);
    env.insert(env.end(), {"WLR_BACKENDS=headless", "WLR_RENDERER=pixman",
                           "WLR_LIBINPUT_NO_DEVICES=1", "WAYLAND_DISPLAY="});
    args = {"sway", "-c", config};
    if (asNobody) {
      // setpriv changes the user and then becomes sway in the same process, so m_pid still names
      // the process to signal.
      args.insert(args.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
      if (!Have("setpriv")) {
        m_why = "sway refuses root and setpriv is missing";
        return;
      }
    }
  } else {
    args = {"weston",
            "--backend=headless-backend.so",
            "--socket=" + m_socket,
            "--width=" + std::to_string(width),
            "--height=" + std::to_string(height),
            "--scale=" + std::to_string(scale),
            "--idle-time=0",
            "--no-config"};
  }
  // These pointers lead into the strings of args and env, which must stay unchanged until the
  // spawn; both arrays end with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string log = m_dir + "/log";
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  // Has to come after the log is opened as descriptor 1, or errors would go to the old output
  // instead of the log.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const int rc = ::posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    m_pid = -1;
    m_why = std::string("cannot start ") + program;
    return;
  }
  // Sway names its socket itself (wayland-1 in a fresh folder) and opens its IPC socket beside.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    if (kind == Kind::Sway) {
      for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
        const std::string name = entry.path().filename().string();
        // A lock file such as wayland-1.lock lies beside the socket and must not be taken for it.
        if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos)
          m_socket = name;
        if (name.rfind("sway-ipc", 0) == 0) m_swaySocket = entry.path().string();
      }
      if (m_socket != "wayland-test" && !m_swaySocket.empty()) break;
    } else if (Exists(m_dir + "/" + m_socket)) {
      break;
    }
    int status = 0;
    // Gives up when the child has already exited or the ten seconds are over, and reports the last
    // non-empty line of its log.
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid ||
        std::chrono::steady_clock::now() > deadline) {
      std::ifstream in(log);
      std::string last, line;
      while (std::getline(in, line))
        if (!line.empty()) last = line;
      m_why = std::string(program) + " did not start: " + last;
      Kill();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (kind == Kind::Sway) {
    // Sway answers on IPC once its outputs are configured.
    for (int i = 0; i < 100 && Output("swaymsg -t get_outputs 2>/dev/null").find("HEADLESS") ==
                                   std::string::npos;
         ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the shell client starts
  }
}

Compositor::~Compositor() {
  Kill();
  if (!m_dir.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
}

// Asks politely, polls for up to two seconds (100 times 20 ms), then kills. waitpid returns 0 only
// while the child still runs; once the loop has reaped it the next call returns -1, which skips
// the forced kill. Resetting m_pid makes a second call do nothing.
void Compositor::Kill() {
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100 && ::waitpid(m_pid, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (::waitpid(m_pid, &status, WNOHANG) == 0) {
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, &status, 0);
  }
  m_pid = -1;
}

std::string Compositor::Environment() const {
  std::string env = "XDG_RUNTIME_DIR=" + m_dir + " WAYLAND_DISPLAY=" + m_socket;
  if (!m_swaySocket.empty()) env += " SWAYSOCK=" + m_swaySocket;
  return env;
}

// Returns what the command prints and drops its exit status; a pipe that cannot be opened gives an
// empty string.
std::string Compositor::Output(const std::string& command) const {
  const std::string line = "export " + Environment() + "; " + command;
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  char chunk[4096];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
  ::pclose(pipe);
  return out;
}

int RunPumping(Backend& backend, const Compositor& compositor, const std::string& command,
               std::vector<InputEvent>& events,
               const std::function<bool(const std::vector<InputEvent>&)>& done) {
  std::atomic<bool> ended{false};
  int status = -1;
  // std::system blocks, so it runs on its own thread while this one pumps the events the command
  // causes. The status is written before ended is set and is read after the join.
  std::thread runner([&] {
    status = std::system(("export " + compositor.Environment() + "; " + command).c_str());
    ended = true;
  });
  Pump(
      backend, events,
      [&](const std::vector<InputEvent>& got) { return ended && (!done || done(got)); }, 10000);
  // Waits for the command even when Pump has given up, since the thread uses locals of this
  // function.
  runner.join();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Shot Screenshot(const Compositor& compositor) {
  Shot shot;
  const std::string ppm = compositor.Output("grim -t ppm - 2>/dev/null");
  // P6\n<w> <h>\n255\n<bytes>
  int width = 0, height = 0, maxval = 0, consumed = 0;
  // The %n conversion is not counted in the result, so a full match gives 3.
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxval, &consumed) != 3 ||
      maxval != 255)
    return shot;
  // One whitespace byte separates the header from the pixels. For an 800 by 600 image consumed is
  // 14 and the data starts at 15.
  const std::size_t start = static_cast<std::size_t>(consumed) + 1;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Truncated output gives an empty shot, because the size is filled in only after this check.
  if (ppm.size() < start + count * 3) return shot;
  shot.width = width;
  shot.height = height;
  shot.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(ppm.data() + start + i * 3);
    // The bytes come as red, green, blue: 0x12, 0x34, 0x56 become 0x123456.
    shot.pixels[i] =
        static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
  }
  return shot;
}

}  // namespace norvale::test
