// The one narrow interface between the platform and a display: present the device screen, hand
// over input, wait for it, keep the clipboard, title and icon, raise the window. x11/ (XCB) and
// wayland/ (wl_shm) are the native desktop windows, sdl2/ the fallback module for any other
// display, headless/ keeps the screen in memory for tests. Every back end keeps the contract
// written on the class below, and one contract test holds each of them to it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "win/Screen.h"

namespace platform {

struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct InputEvent {
  enum class Kind {
    MouseDown,   // the stylus touches (left button), at x, y in screen pixels
    MouseMove,   // moves, with or without the button held
    MouseUp,     // lifts
    MouseWheel,  // wheel: `wheel` notches, positive away from the user
    KeyDown,     // a key: `key` is the virtual-key code, `shift`/`ctrl` its modifiers
    KeyUp,
    Text,         // text typed or composed: `text` in UTF-16, one WM_CHAR per code unit
    CloseRequest  // the window's close button
  };
  Kind kind = Kind::MouseMove;
  int x = 0;
  int y = 0;
  int wheel = 0;
  unsigned key = 0;
  bool shift = false;
  bool ctrl = false;
  std::u16string text;
};

// What a desktop back end opens its window with. The start-up reads the environment once into
// this value, so no back end reads settings of its own and a test states every one of them
// (each member has an initialiser, so a designated initialiser may name only some).
struct BackendOptions {
  std::u16string title{};  // the window's first title
  // The desktop entry's name without ".desktop": Wayland's app id, by which a compositor finds
  // the program's icon and entry.
  std::string appId{};
  // The whole factor the screen opens at (NORVALE_SCALE); none: the largest that fits.
  std::optional<int> scale{};
  // The display to connect to: X11's DISPLAY, Wayland's WAYLAND_DISPLAY. Empty: none is named.
  std::string x11Display{};
  std::string waylandDisplay{};
  // X11 only: never shared memory, plain PutImage (NORVALE_X11_NOSHM=1); shared memory serves
  // only a server without RENDER.
  bool x11NoSharedMemory = false;
  // The token the launcher started this copy with (XDG_ACTIVATION_TOKEN on Wayland,
  // DESKTOP_STARTUP_ID on X11): used once, as the window first maps, so the launcher's busy
  // cursor stops and the compositor lets the new window take the focus. Empty: none.
  std::string startupToken{};
};

// Where the device screen is shown: its top-left pixel at (left, top) in the window's pixels,
// each device pixel `scale` window pixels wide, and the window's own top-left corner on the
// desktop where the display tells it (X11; a Wayland client is never told).
struct ScreenOnDesktop {
  struct Point {
    int x = 0;
    int y = 0;
  };
  int left = 0;
  int top = 0;
  int scale = 1;
  std::optional<Point> window;
};

// The contract. All calls come from the program's thread, but for Wake, which any thread may
// call at any time while the back end exists.
//
// - Present returns once the frame has been handed to the display server and the server has
//   taken it, so what the program shows next is never seen before it. It never waits for the
//   display to show the frame (a compositor's frame callback), which a hidden or covered window
//   may never get.
// - The program's thread may not call in for seconds (a playback sleeps through a whole Morse
//   pattern). A display that drops clients that stop reading is kept answered meanwhile by the
//   back end itself; input that arrives waits and is handed over afterwards, in order.
// - GetClipboardText may block, but for at most 1 s in all, however the other program behaves;
//   it returns nothing when the transfer does not finish in time.
// - A back end whose display goes away, or whose window another program destroys, prints one
//   line on standard error and ends the process with status 1: there is nothing left to show
//   the program on.
// - SetIcon may do nothing where the display has no way to show a window's icon (Wayland takes
//   it from the desktop entry named by the app id).
class Backend {
public:
  virtual ~Backend() = default;

  // Shows the screen. `changed` lists the rectangles that differ from the last present (all of
  // the screen the first time). The caller keeps `screen` alive and unchanged until its next
  // Present (or until the window system stops): a back end may show it again from there when
  // the display lost what it showed, instead of keeping a copy of its own.
  virtual void Present(std::span<const std::uint32_t> screen,
                       std::span<const ScreenRect> changed) = 0;

  // The next input event if one is waiting; never blocks.
  virtual std::optional<InputEvent> PollInput() = 0;

  // Blocks until input is waiting or Wake() is called, without spinning. A headless back end
  // advances virtual time to its next scripted event instead, and fails the run when the script
  // has nothing left while the program waits.
  virtual void WaitInput() = 0;

  // Makes a WaitInput in progress (or the next one) return. Safe from any thread; a wake made
  // while no wait runs is used up by the next WaitInput only, never by a later one.
  virtual void Wake() = 0;

  virtual std::u16string GetClipboardText() = 0;
  virtual void SetClipboardText(const std::u16string& text) = 0;

  // The desktop window's title and icon (32-bit pixels, 0xAARRGGBB); a headless back end keeps
  // them for tests to read.
  virtual void SetTitle(const std::u16string& title) = 0;
  virtual void SetIcon(int width, int height, std::span<const std::uint32_t> argb) = 0;

  // Brings the desktop window to the front. `activationToken` is the token of the start that
  // asked for it (another start of the program passes its own on); empty when there is none,
  // where a display that refuses to raise without one draws the user's attention instead.
  virtual void Raise(const std::string& activationToken) = 0;

  // Where the screen is shown now, for screen readers' coordinates. A back end without a window
  // of its own answers factor 1 at the origin.
  virtual ScreenOnDesktop WhereShown() { return {}; }
};

}  // namespace platform
