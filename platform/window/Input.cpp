// Input translation: hit-testing, click activation, client coordinates and key flags.
#include "window/Input.h"
#include "window/WindowSystem.h"

#include "window/Activation.h"
#include "window/Geometry.h"
#include "window/HitTest.h"
#include "window/Queue.h"
#include "window/Window.h"
#include "window/WindowState.h"
#include "window/ZOrder.h"

#include <algorithm>
#include <vector>

namespace platform::window {

namespace {

WPARAM MouseKeys(const InputEvent& ev) {
  WPARAM keys = Sys().buttonDown ? MK_LBUTTON : 0;
  if (ev.shift) keys |= MK_SHIFT;
  if (ev.ctrl) keys |= MK_CONTROL;
  return keys;
}

// Keys and text go to the focus, or to the active window when nothing has the focus.
HWND KeyboardTarget() {
  System& sys = Sys();
  if (sys.focus && Find(sys.focus)) return sys.focus;
  if (sys.active && Find(sys.active)) return sys.active;
  return nullptr;
}

void PostMouse(const InputEvent& ev, UINT message) {
  System& sys = Sys();
  const POINT pt{ev.x, ev.y};
  sys.cursor = pt;
  if (message == WM_LBUTTONDOWN) sys.buttonDown = true;
  if (message == WM_LBUTTONUP) sys.buttonDown = false;
  const HWND target = sys.capture && Find(sys.capture) ? sys.capture : DeepestWindowAt(pt);
  const Window* w = Find(target);
  // A disabled window, or one in a disabled top level (the owner of a modal box), gets nothing.
  if (!w || !IsUsable(*w)) return;
  if (message == WM_LBUTTONDOWN) {
    const Window* top = TopLevelOf(w);
    if (top && top->self != sys.active && CanActivate(top->self)) {
      const HWND topHandle = top->self;
      Activate(topHandle, WA_CLICKACTIVE);
      BringToTop(topHandle);
    }
    if (!(w = Find(target))) return;
  }
  const POINT origin = ClientOriginOnScreen(*w);
  const LPARAM where = MAKELPARAM(static_cast<WORD>(static_cast<short>(pt.x - origin.x)),
                                  static_cast<WORD>(static_cast<short>(pt.y - origin.y)));
  WPARAM keys = MouseKeys(ev);
  Enqueue(MakeQueued(target, message, keys, where));
}

void PostWheel(const InputEvent& ev) {
  Sys().cursor = POINT{ev.x, ev.y};
  const HWND target = KeyboardTarget();
  if (!target) return;
  const auto delta = static_cast<WORD>(static_cast<short>(ev.wheel * WHEEL_DELTA));
  Enqueue(MakeQueued(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(MouseKeys(ev)), delta),
                     MAKELPARAM(static_cast<WORD>(static_cast<short>(ev.x)),
                                static_cast<WORD>(static_cast<short>(ev.y)))));
}

void PostKey(const InputEvent& ev, bool down) {
  QueuedMessage q = MakeQueued(KeyboardTarget(), down ? WM_KEYDOWN : WM_KEYUP, ev.key,
                               down ? kKeyDownLParam : kKeyUpLParam);
  q.keyEvent = true;
  q.vk = ev.key;
  q.down = down;
  q.shift = ev.shift;
  q.ctrl = ev.ctrl;
  if (!q.msg.hwnd) {
    // Nobody to tell, but the key still went down or up.
    auto& keys = Sys().keyDown;
    keys[VK_SHIFT] = ev.shift;
    keys[VK_CONTROL] = ev.ctrl;
    if (ev.key < keys.size()) keys[ev.key] = down;
    return;
  }
  Enqueue(std::move(q));
}

void PostText(const InputEvent& ev) {
  const HWND target = KeyboardTarget();
  if (!target) return;
  for (char16_t unit : ev.text) Enqueue(MakeQueued(target, WM_CHAR, unit, 1));
}

// The desktop window's close button (or the session ending it) asks the program to close, not
// whichever of its windows happens to be in front: the close goes to the window that owns the
// active one and all its owners, the program's main window. A message box in front then closes
// with the dialog it is modal over (see the modal loop), once that dialog has handled the close
// as it would if it were in front.
void PostClose() {
  System& sys = Sys();
  HWND target = sys.active && Find(sys.active) ? sys.active : nullptr;
  if (!target) {
    for (HWND h : TopLevelsFromTop()) {
      if (CanActivate(h)) {
        target = h;
        break;
      }
    }
  }
  const Window* w = Find(target);
  if (!w) return;
  std::vector<HWND> seen{w->self};
  while (const Window* owner = Find(w->owner)) {
    if (std::find(seen.begin(), seen.end(), owner->self) != seen.end()) break;
    seen.push_back(owner->self);
    w = owner;
  }
  Enqueue(MakeQueued(w->self, WM_CLOSE, 0, 0));
}

void Translate(const InputEvent& ev) {
  switch (ev.kind) {
    case InputEvent::Kind::MouseDown:
      PostMouse(ev, WM_LBUTTONDOWN);
      break;
    case InputEvent::Kind::MouseMove:
      PostMouse(ev, WM_MOUSEMOVE);
      break;
    case InputEvent::Kind::MouseUp:
      PostMouse(ev, WM_LBUTTONUP);
      break;
    case InputEvent::Kind::MouseWheel:
      PostWheel(ev);
      break;
    case InputEvent::Kind::KeyDown:
      // Ctrl+Q quits, as in every desktop program: the desktop's close request, whatever has the
      // focus. The back ends name a letter key by its meaning, or where the Latin layout has it
      // when the layout's own symbol is of another script, so it is Q on any layout.
      if (ev.ctrl && ev.key == 'Q') {
        PostClose();
        break;
      }
      PostKey(ev, true);
      break;
    case InputEvent::Kind::KeyUp:
      PostKey(ev, false);
      break;
    case InputEvent::Kind::Text:
      PostText(ev);
      break;
    case InputEvent::Kind::CloseRequest:
      PostClose();
      break;
  }
}

}  // namespace

// Input is taken one event at a time, until it has queued a message: a key typed after a click
// then goes to the window that has the focus once the click has been handled, as on the device,
// not to the one that had it when both were waiting.
void PullInput() {
  Backend* backend = Sys().backend;
  if (!backend) return;
  MakeRequestedRaise();
  const std::size_t before = QueueLength();
  while (QueueLength() == before) {
    std::optional<InputEvent> ev = TakeRequestedInput();
    if (!ev) ev = backend->PollInput();
    if (!ev) break;
    Translate(*ev);
  }
}

}  // namespace platform::window
