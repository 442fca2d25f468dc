// The program's side of the bridge: the tree observer that copies the window tree whenever the
// program's thread settles (before it sleeps or waits, after it presents) and anything changed,
// and the start of the bridge's thread after the first frame.
#include "a11y/A11y.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "a11y/Bridge.h"
#include "a11y/Channel.h"
#include "a11y/Tree.h"
#include "a11y/TreeChanges.h"
#include "win/QuietThread.h"
#include "win/WinDefs.h"
#include "window/Desktop.h"
#include "window/WindowSystem.h"

namespace platform::a11y {

struct Accessibility::Impl {
  std::string name;
  Channel channel;
  std::thread thread;
  bool started = false;
  bool copying = false;  // the observer is reading the tree itself
  bool changed = true;
  bool haveCopy = false;
  Tree last;
  std::vector<HWND> known;
};

namespace {

Accessibility::Impl* g_current = nullptr;

// Where a session bus would be: the variable the session sets, or the user's runtime folder's
// socket that systemd's user session keeps.
bool SessionBusMayExist() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  struct stat info {};
  return ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

void StartThread(Accessibility::Impl& impl) {
  if (!SessionBusMayExist()) return;
  try {
    impl.thread = StartQuietThread([&impl] { RunBridge(impl.channel); });
  } catch (const std::system_error&) {
    // Without a thread the program runs as it would without a bus.
  }
}

void Copy(Accessibility::Impl& impl) {
  impl.copying = true;
  Tree now = BuildTree(impl.name, impl.known);
  impl.copying = false;
  impl.changed = false;
  const bool fresh = impl.channel.fresh.exchange(false);
  std::vector<Event> events;
  if (impl.haveCopy && !fresh) events = Changes(impl.last, now);
  impl.last = now;
  impl.haveCopy = true;
  impl.channel.Publish(std::move(now), std::move(events));
}

// Messages after which nothing a reader is told of can differ: questions, painting, the mouse
// passing over, and a new picture (an image is told by its place, not its pixels), which a Morse
// playback sends between its sleeps.
bool ChangesNothingRead(UINT message) {
  switch (message) {
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_MOUSEMOVE:
    case WM_GETDLGCODE:
    case WM_CTLCOLORSTATIC:
    case EM_GETSEL:
    case LB_GETCOUNT:
    case LB_GETCURSEL:
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
    case LB_GETTOPINDEX:
    case LB_GETITEMHEIGHT:
    case STM_SETIMAGE:
    case STM_GETIMAGE:
      return true;
    default:
      return false;
  }
}

void Observe(window::TreeMoment moment, HWND, UINT message) {
  Accessibility::Impl* impl = g_current;
  if (impl == nullptr || impl->copying) return;
  if (moment == window::TreeMoment::AfterMessage) {
    // Any message but those that only read or paint may change what a reader sees; the copy is
    // made once the thread settles.
    if (!ChangesNothingRead(message)) impl->changed = true;
    return;
  }
  if (moment == window::TreeMoment::Presented && !impl->started) {
    // The first frame is on the screen: only now is the bus looked for.
    impl->started = true;
    StartThread(*impl);
  }
  if (!impl->channel.wanted.load()) {
    impl->haveCopy = false;
    return;
  }
  if (impl->changed || !impl->haveCopy || impl->channel.fresh.load()) Copy(*impl);
}

}  // namespace

Accessibility::Accessibility(std::string applicationName) : m_impl(std::make_unique<Impl>()) {
  m_impl->name = std::move(applicationName);
  g_current = m_impl.get();
  window::SetTreeObserver(&Observe);
}

Accessibility::~Accessibility() {
  if (window::IsRunning()) window::SetTreeObserver(nullptr);
  g_current = nullptr;
  m_impl->channel.Stop();
  if (m_impl->thread.joinable()) m_impl->thread.join();
}

}  // namespace platform::a11y
