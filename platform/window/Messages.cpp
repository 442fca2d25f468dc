// Sending, posting and fetching messages: SendMessage straight to the procedure; PeekMessage
// and GetMessage taking posted messages first, then input, then WM_QUIT, then a WM_PAINT made on
// demand, and presenting the screen once nothing is left; TranslateMessage and DispatchMessage.
#include "window/Input.h"
#include "window/Paint.h"
#include "window/Queue.h"
#include "window/StackRoom.h"
#include "window/Window.h"
#include "window/WindowState.h"
#include "window/WindowSystem.h"

namespace platform::window {

namespace {

void Remember(const MSG& msg) {
  Sys().lastMessagePos = msg.pt;
  Sys().lastMessageTime = msg.time;
}

// The character a key stands for when it is one of the control characters; 0 otherwise.
char16_t ControlCharacter(WPARAM vk) {
  switch (vk) {
    case VK_BACK:
      return 0x08;
    case VK_TAB:
      return 0x09;
    case VK_RETURN:
      return 0x0D;
    case VK_ESCAPE:
      return 0x1B;
    default:
      break;
  }
  if (vk >= 'A' && vk <= 'Z' && GetKeyState(VK_CONTROL) < 0) {
    return static_cast<char16_t>(vk - 'A' + 1);
  }
  return 0;
}

}  // namespace

}  // namespace platform::window

using namespace platform::window;
using platform::FromHandle;
using platform::ToHandle;

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const Window* w = Find(hwnd);
  if (!w || !w->proc) return 0;
  // The procedure is read before the call: the window may be destroyed while it runs.
  const WNDPROC proc = w->proc;
  const LRESULT result = proc(hwnd, msg, wParam, lParam);
  NotifyTree(TreeMoment::AfterMessage, hwnd, msg);
  return result;
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !Find(hwnd)) return FALSE;
  Enqueue(MakeQueued(hwnd, msg, wParam, lParam));
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  Sys().quitPending = true;
  Sys().quitCode = exitCode;
}

namespace {

BOOL PeekAtAnyDepth(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  const bool remove = (removeFlags & PM_REMOVE) != 0;
  System& sys = Sys();
  if (TakeQueued(msg, hwnd, filterMin, filterMax, remove)) {
    Remember(*msg);
    return TRUE;
  }
  PullInput();
  if (TakeQueued(msg, hwnd, filterMin, filterMax, remove)) {
    Remember(*msg);
    return TRUE;
  }
  // WM_QUIT comes once the queue is empty, whatever the filter.
  if (sys.quitPending) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(sys.quitCode), 0, GetTickCount(), sys.cursor};
    if (remove) sys.quitPending = false;
    Remember(*msg);
    return TRUE;
  }
  if (InRange(WM_PAINT, filterMin, filterMax)) {
    if (HWND toPaint = FindWindowToPaint(hwnd == platform::kThreadMessagesOnly ? nullptr : hwnd)) {
      *msg = MSG{toPaint, WM_PAINT, 0, 0, GetTickCount(), sys.cursor};
      Remember(*msg);
      return TRUE;
    }
  }
  // Nothing left to hand out: the screen is shown as it is now, once every window is painted.
  if (!FindWindowToPaint(nullptr)) ComposeAndPresent();
  return FALSE;
}

}  // namespace

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  // A pump inside a handler runs the next message inside itself, as deep as messages wait (see
  // StackRoom.h). Only once no memory is left for the stack that would take does it find
  // nothing, so the pump a level up takes what is waiting.
  if (!HasRoomForACall()) return FALSE;
  return PeekAtAnyDepth(msg, hwnd, filterMin, filterMax, removeFlags);
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) return -1;
  if (hwnd && hwnd != platform::kThreadMessagesOnly && !Find(hwnd)) return -1;
  for (;;) {
    if (PeekAtAnyDepth(msg, hwnd, filterMin, filterMax, PM_REMOVE)) {
      return msg->message == WM_QUIT ? 0 : 1;
    }
    platform::Backend* backend = Sys().backend;
    if (!backend) return -1;  // nothing could ever arrive
    NotifyTree(TreeMoment::Pausing);
    backend->WaitInput();
  }
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  const UINT m = msg->message;
  if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSKEYUP) return FALSE;
  if (m == WM_KEYDOWN && msg->hwnd) {
    if (const char16_t ch = ControlCharacter(msg->wParam)) {
      // The character is the next message, before anything queued after the key.
      EnqueueFront(MakeQueued(msg->hwnd, WM_CHAR, ch, msg->lParam));
    }
  }
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  if (!Find(msg->hwnd)) return 0;
  LRESULT result = 0;
  // The handler may pump and so dispatch the next message inside itself: it starts with room
  // on the stack for that, on a fresh segment where this one runs low.
  CallWithStackRoom(
      [&] { result = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam); });
  if (msg->message == WM_PAINT) {
    // A procedure that did not validate would be asked to paint for ever.
    if (Window* w = Find(msg->hwnd); w && NeedsPaint(*w)) {
      if (w->ncPending) PaintFrame(*w);
      ValidateWhole(*w);
    }
  }
  return result;
}

DWORD GetMessagePos() {
  const POINT pt = Sys().lastMessagePos;
  return static_cast<DWORD>(MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}

LONG GetMessageTime() {
  return static_cast<LONG>(Sys().lastMessageTime);
}
