// The test's own X server and observer connection.
#include "XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>

namespace norvale::test {

using platform::Backend;
using platform::InputEvent;
namespace {

// Starts a private Xvfb for a test, watches it through an xcb connection separate from the back
// end's, and runs outside tools against it. The constructor has to bring up the server and then
// the observer, because the queries for atoms, properties, windows and pixels go through that one
// connection. Each query waits for its reply, which this holder frees on every return path.
// RunPumping needs no server object: it drives a back end while a shell command acts on the same
// display.
template <class T>
struct Freed {
  T* p;
  ~Freed() { std::free(p); }
};

}  // namespace

XServer::XServer(const std::string& screen, const std::vector<std::string>& options) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  m_pid = ::fork();
  if (m_pid == 0) {
    ::dup2(fds[1], 3);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    // With -displayfd the server picks a free display number itself and writes it to descriptor 3.
    // -noreset keeps its state when the last client disconnects.
    std::vector<std::string> args = {"Xvfb", "-displayfd", "3",         "-screen", "0",
                                     screen, "-noreset",   "-nolisten", "tcp"};
    args.insert(args.end(), options.begin(), options.end());
    // These pointers lead into the strings of args, so args must not change from here to the exec.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp("Xvfb", argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  // Xvfb writes its display number once it accepts connections.
  std::string number;
  // The parent's write end is closed by now, so a child that exits early gives end of file instead
  // of a full wait. The ten seconds apply to each byte.
  pollfd p{fds[0], POLLIN, 0};
  char c;
  while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (number.empty()) {
    Kill();
    return;
  }
  m_display = ":" + number;
  m_observer = xcb_connect(m_display.c_str(), nullptr);
  // xcb_connect reports failure through the connection's error state, and even a failed connection
  // has to be disconnected.
  if (xcb_connection_has_error(m_observer) != 0) {
    xcb_disconnect(m_observer);
    m_observer = nullptr;
  }
  ::setenv("DISPLAY", m_display.c_str(), 1);
}

XServer::~XServer() {
  if (m_observer != nullptr) xcb_disconnect(m_observer);
  Kill();
}

// The guard matters because kill would take 0 or -1 as a whole group of processes. Resetting m_pid
// makes a second call do nothing.
void XServer::Kill() {
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGTERM);
  ::waitpid(m_pid, nullptr, 0);
  m_pid = -1;
}

xcb_window_t XServer::Root() const {
  return xcb_setup_roots_iterator(xcb_get_setup(m_observer)).data->root;
}

// The 0 asks the server to create a name it does not know yet.
xcb_atom_t XServer::Atom(const char* name) const {
  Freed<xcb_intern_atom_reply_t> r{xcb_intern_atom_reply(
      m_observer,
      xcb_intern_atom(m_observer, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr)};
  return r.p != nullptr ? r.p->atom : 0;
}

// The length limit counts four-byte units. An absent property or one of another type gives an
// empty string.
std::string XServer::Property(xcb_window_t window, const char* name, xcb_atom_t type) const {
  Freed<xcb_get_property_reply_t> r{xcb_get_property_reply(
      m_observer, xcb_get_property(m_observer, 0, window, Atom(name), type, 0, 1 << 20), nullptr)};
  if (r.p == nullptr) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(r.p)),
                     static_cast<std::size_t>(xcb_get_property_value_length(r.p)));
}

std::vector<std::uint32_t> XServer::Property32(xcb_window_t window, const char* name,
                                               xcb_atom_t type) const {
  const std::string bytes = Property(window, name, type);
  std::vector<std::uint32_t> out(bytes.size() / 4);
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * 4);
  return out;
}

xcb_window_t XServer::FindWindow() const {
  Freed<xcb_query_tree_reply_t> tree{
      xcb_query_tree_reply(m_observer, xcb_query_tree(m_observer, Root()), nullptr)};
  if (tree.p == nullptr) return 0;
  const xcb_window_t* children = xcb_query_tree_children(tree.p);
  for (int i = 0; i < xcb_query_tree_children_length(tree.p); ++i) {
    const std::string wmClass = Property(children[i], "WM_CLASS", XCB_ATOM_STRING);
    // Comparing eight bytes includes the terminating NUL, so an instance name such as "norvale2"
    // does not match.
    if (wmClass.rfind(std::string("norvale\0", 8), 0) == 0) return children[i];
  }
  return 0;
}

std::vector<std::uint32_t> XServer::Pixels(xcb_window_t window, int x, int y, int width,
                                           int height) const {
  Freed<xcb_get_image_reply_t> r{xcb_get_image_reply(
      m_observer,
      xcb_get_image(m_observer, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(x),
                    static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                    static_cast<std::uint16_t>(height), ~0u),
      nullptr)};
  if (r.p == nullptr) return {};
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
  std::memcpy(out.data(), xcb_get_image_data(r.p),
              std::min<std::size_t>(out.size() * 4,
                                    static_cast<std::size_t>(xcb_get_image_data_length(r.p))));
  // The top byte carries no colour at depth 24, so it is cleared for comparison.
  for (auto& p : out) p &= 0x00FFFFFFu;
  return out;
}

int RunPumping(Backend& backend, const std::string& display, const std::string& command,
               std::vector<InputEvent>& events,
               const std::function<bool(const std::vector<InputEvent>&)>& done) {
  const std::string full = "DISPLAY=" + display + " " + command;
  // The command runs on another thread because a tool such as xclip waits for answers that the
  // back end gives only while it is polled here.
  auto result = std::async(std::launch::async, [full] { return std::system(full.c_str()); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool finished = false;
  while (std::chrono::steady_clock::now() < deadline) {
    while (auto ev = backend.PollInput()) events.push_back(std::move(*ev));
    if (!finished)
      finished = result.wait_for(std::chrono::milliseconds(5)) == std::future_status::ready;
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Input may arrive after the command has ended, so done can prolong the pumping until the
    // deadline.
    if (finished && (!done || done(events))) break;
  }
  const int status = result.get();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace norvale::test
