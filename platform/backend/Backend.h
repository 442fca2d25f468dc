// The one narrow interface between the platform and a display: present the device screen, hand
// over input, keep the clipboard, wake a waiting GetMessage. sdl2/ is the real window; headless/
// keeps the screen in memory for tests.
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

class Backend {
public:
  virtual ~Backend() = default;

  // Shows the screen. `changed` lists the rectangles that differ from the last present (all of
  // the screen the first time). The frame is on the display when this returns. The caller keeps
  // `screen` alive and unchanged until its next Present (or until the window system stops): a
  // back end may show it again from there when the display lost what it showed, instead of
  // keeping a copy of its own.
  virtual void Present(std::span<const std::uint32_t> screen,
                       std::span<const ScreenRect> changed) = 0;

  // The next input event if one is waiting; never blocks.
  virtual std::optional<InputEvent> PollInput() = 0;

  // Blocks until input is waiting or Wake() is called, without spinning. A headless back end
  // advances virtual time to its next scripted event instead, and fails the run when the script
  // has nothing left while the program waits.
  virtual void WaitInput() = 0;

  // Makes a WaitInput in progress (or the next one) return.
  virtual void Wake() = 0;

  virtual std::u16string GetClipboardText() = 0;
  virtual void SetClipboardText(const std::u16string& text) = 0;

  // The desktop window's title and icon (32-bit pixels, 0xAARRGGBB); a headless back end keeps
  // them for tests to read.
  virtual void SetTitle(const std::u16string& title) = 0;
  virtual void SetIcon(int width, int height, std::span<const std::uint32_t> argb) = 0;

  // Brings the desktop window to the front (another start of the program asked for it).
  virtual void Raise() = 0;
};

}  // namespace platform
