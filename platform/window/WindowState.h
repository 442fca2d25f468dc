// The window manager's state: the window table, the classes, the z-order of the top levels,
// the queue, focus, activation and capture, and the DCs handed out on window surfaces. One
// instance per process; Stop puts everything but the handle table back to its first state.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/Backend.h"
#include "clock/Clock.h"
#include "gdi/Surface.h"
#include "win/HandleTable.h"
#include "win/WinDefs.h"
#include "win/WinTypes.h"
#include "window/Compositor.h"
#include "window/WindowSystem.h"

namespace platform::window {

struct WindowClass {
  ATOM atom = 0;
  std::u16string name;  // as registered; looked up without regard to ASCII case
  WNDCLASS wc{};        // lpszClassName and lpszMenuName are not kept
  bool system = false;
  int windows = 0;  // live windows of the class: it cannot be unregistered while any exist
};

struct Window {
  HWND self = nullptr;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  int id = 0;
  HINSTANCE instance = nullptr;
  HWND parent = nullptr;       // children only
  HWND owner = nullptr;        // top levels only
  std::vector<HWND> children;  // creation order: later ones are above earlier ones
  std::u16string text;
  RECT rect{};  // window rectangle: screen coordinates for top levels, else the parent's client
  LONG_PTR userData = 0;
  HICON bigIcon = nullptr;  // WM_SETICON: kept for WM_GETICON, never owned
  HICON smallIcon = nullptr;
  std::vector<std::uint8_t> extra;  // cbWndExtra bytes
  bool shellManaged = false;
  bool destroying = false;

  // The invalid part of the client area (one merged rectangle, client coordinates), whether the
  // background is to be erased first, and whether the non-client frame waits to be drawn.
  bool hasInvalid = false;
  RECT invalid{};
  bool erase = false;
  bool ncPending = false;

  // Top levels only: what this window and its children paint into.
  std::unique_ptr<gdi::Surface> surface;

  bool IsTopLevel() const { return parent == nullptr; }
  bool Visible() const { return (style & WS_VISIBLE) != 0; }
  bool Enabled() const { return (style & WS_DISABLED) == 0; }
};

// A queued message, and for key messages the key state it brings when it is taken out.
struct QueuedMessage {
  MSG msg{};
  bool keyEvent = false;
  unsigned vk = 0;
  bool down = false;
  bool shift = false;
  bool ctrl = false;
};

// A DC handed out on a window's surface, so releasing it can mark what it drew.
struct WindowDc {
  HWND window = nullptr;
  HWND topLevel = nullptr;
  RECT clip{};  // surface coordinates: all that the DC can have drawn on
};

struct System {
  Backend* backend = nullptr;
  RECT workArea{0, 0, kScreenWidth, kScreenHeight};
  bool running = false;
  bool stopping = false;

  std::map<ATOM, std::shared_ptr<WindowClass>> classes;
  ATOM nextAtom = 0xC000;

  std::vector<HWND> topLevels;  // z-order, bottom first
  std::deque<QueuedMessage> queue;
  bool quitPending = false;
  int quitCode = 0;

  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  std::array<bool, 256> keyDown{};
  bool buttonDown = false;
  POINT cursor{0, 0};  // where the stylus was last
  POINT lastMessagePos{0, 0};
  DWORD lastMessageTime = 0;

  std::map<std::uintptr_t, WindowDc> dcs;
  Compositor compositor;
  int presentHolds = 0;  // PresentHold values alive: nothing is presented meanwhile
  TopLevelHook hook = nullptr;
  TreeObserver observer = nullptr;
};

System& Sys();
// The table outlives every run, so a handle from an earlier run stays stale.
HandleTable<Window>& Windows();

Window* Find(HWND hwnd);
inline Window* Find(std::uintptr_t value) {
  return Find(ToHandle<HWND>(value));
}

// The top level that holds a window (itself when it is one).
Window* TopLevelOf(const Window* w);
// True when `w` is `ancestor` or lies inside it.
bool IsInside(HWND w, HWND ancestor);
// Visible itself and every ancestor.
bool IsShown(const Window& w);
// Enabled itself and every ancestor (a disabled parent shuts out its children).
bool IsUsable(const Window& w);

// The class of a name (MAKEINTRESOURCE(atom) or a string); null when none is registered.
std::shared_ptr<WindowClass> FindClass(LPCWSTR className);

// The caption painter set by a higher layer; null when none is.
CaptionPainter& CurrentCaptionPainter();

// Tells the shell's hook about a top level, if a hook is set.
void NotifyTopLevel(HWND hwnd, UINT event);
// Tells the tree observer, if one is set.
void NotifyTree(TreeMoment moment, HWND hwnd = nullptr, UINT message = 0);

}  // namespace platform::window
