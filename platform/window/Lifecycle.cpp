// Creating and destroying windows: the checks and messages of CreateWindowEx, and the order of
// DestroyWindow (owned windows first, WM_DESTROY parent first, WM_NCDESTROY children first).
#include <algorithm>

#include "window/Activation.h"
#include "window/Geometry.h"
#include "window/Paint.h"
#include "window/Window.h"
#include "window/WindowState.h"
#include "window/ZOrder.h"

namespace platform::window {

namespace {

void MarkDestroying(Window& w) {
  w.destroying = true;
  for (HWND h : w.children) {
    if (Window* child = Find(h)) MarkDestroying(*child);
  }
}

void SendDestroy(HWND hwnd) {
  if (!Find(hwnd)) return;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  Window* w = Find(hwnd);
  if (!w) return;
  const std::vector<HWND> children = w->children;
  for (HWND child : children) SendDestroy(child);
}

// Takes the window out of the tree and frees its handle.
void Free(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  if (Window* parent = Find(w->parent)) {
    auto& kids = parent->children;
    kids.erase(std::remove(kids.begin(), kids.end(), hwnd), kids.end());
  } else {
    RemoveTopLevel(hwnd);
    ReleaseDcsOn(hwnd);
  }
  --w->cls->windows;
  Windows().Remove(FromHandle(hwnd));
}

void SendNcDestroyAndFree(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  const std::vector<HWND> children = w->children;
  for (HWND child : children) SendNcDestroyAndFree(child);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  Free(hwnd);
}

// The record of a window about to be created, not yet in the tree. `rect` may have a negative
// width or height, which counts as none.
std::unique_ptr<Window> NewWindow(const std::shared_ptr<WindowClass>& cls, DWORD exStyle,
                                  LPCWSTR windowName, DWORD style, RECT rect,
                                  const Window* parentWindow, HMENU menuOrId, HINSTANCE instance) {
  auto w = std::make_unique<Window>();
  w->cls = cls;
  w->proc = cls->wc.lpfnWndProc;
  // Visibility comes after WM_CREATE, as ShowWindow would give it.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->instance = instance;
  w->rect =
      RECT{rect.left, rect.top, std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
  w->extra.assign(static_cast<std::size_t>(std::max(0, cls->wc.cbWndExtra)), 0);
  if (windowName && !IS_INTRESOURCE(windowName)) w->text = windowName;
  if (style & WS_CHILD) {
    w->parent = parentWindow->self;
    w->id = static_cast<int>(reinterpret_cast<std::intptr_t>(menuOrId));
  } else if (parentWindow) {
    // The window a top level is created over owns it; it is not its parent.
    w->owner = TopLevelOf(parentWindow)->self;
  }
  return w;
}

// Gives the record its handle and its place: on top of the top levels, with a surface of its
// own, or last among its parent's children.
HWND AddWindow(std::unique_ptr<Window> w, Window* parentWindow) {
  Window* record = w.get();
  const HWND hwnd = ToHandle<HWND>(Windows().Add(std::move(w)));
  record->self = hwnd;
  ++record->cls->windows;
  if (record->IsTopLevel()) {
    InsertTopLevel(hwnd);
    SizeSurface(*record);
  } else {
    parentWindow->children.push_back(hwnd);
  }
  return hwnd;
}

// WM_CREATE, then WM_SIZE and WM_MOVE. False when the window refused to be created or is gone
// (a procedure may destroy its own window meanwhile).
bool SendCreateMessages(HWND hwnd, CREATESTRUCT& cs) {
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return false;
  }
  if (!Find(hwnd)) return false;
  const RECT client = ClientRectInWindow(*Find(hwnd));
  SendMessage(hwnd, WM_SIZE, 0,
              MAKELPARAM(static_cast<WORD>(client.right - client.left),
                         static_cast<WORD>(client.bottom - client.top)));
  if (const Window* made = Find(hwnd)) {
    SendMessage(hwnd, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(made->rect.left + client.left),
                           static_cast<WORD>(made->rect.top + client.top)));
  }
  return Find(hwnd) != nullptr;
}

}  // namespace

}  // namespace platform::window

using namespace platform::window;
using platform::FromHandle;
using platform::ToHandle;

HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                    LPVOID param) {
  const auto cls = FindClass(className);
  if (!cls) return nullptr;
  Window* parentWindow = nullptr;
  if (parent) {
    parentWindow = Find(parent);
    if (!parentWindow || parentWindow->destroying) return nullptr;
  }
  if ((style & WS_CHILD) && !parentWindow) return nullptr;

  const HWND hwnd =
      AddWindow(NewWindow(cls, exStyle, windowName, style, RECT{x, y, x + width, y + height},
                          parentWindow, menuOrId, instance),
                parentWindow);

  CREATESTRUCT cs{};
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menuOrId;
  cs.hwndParent = parent;
  cs.cy = height;
  cs.cx = width;
  cs.y = y;
  cs.x = x;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;  // a resource id stays one: a picture control reads it so
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  if (!SendCreateMessages(hwnd, cs)) return nullptr;
  if (Find(hwnd)->IsTopLevel()) NotifyTopLevel(hwnd, WM_CREATE);
  if ((style & WS_VISIBLE) && Find(hwnd)) {
    ShowWindow(hwnd, (exStyle & WS_EX_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  }
  return Find(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  // Already on its way out (a handler of WM_DESTROY asking again, or a parent's destruction
  // under way): the running destruction finishes the job.
  if (w->destroying) return TRUE;
  MarkDestroying(*w);
  const bool topLevel = w->IsTopLevel();
  const HWND owner = w->owner;

  // The windows it owns go first, as on the device.
  if (topLevel) {
    const std::vector<HWND> order = Sys().topLevels;
    for (HWND h : order) {
      const Window* other = Find(h);
      if (other && other->owner == hwnd) DestroyWindow(h);
    }
  }

  w = Find(hwnd);
  if (!w) return TRUE;
  if (w->Visible()) {
    ExposeArea(*w);
    w->style &= ~WS_VISIBLE;
  }
  System& sys = Sys();
  const bool wasActive = sys.active == hwnd;
  if (IsInside(sys.focus, hwnd)) sys.focus = nullptr;
  if (IsInside(sys.capture, hwnd)) sys.capture = nullptr;
  if (wasActive) sys.active = nullptr;

  SendDestroy(hwnd);
  SendNcDestroyAndFree(hwnd);

  if (topLevel) {
    if (wasActive) ActivateAnother(hwnd, owner);
    NotifyTopLevel(hwnd, WM_DESTROY);
  }
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  return Find(hwnd) ? TRUE : FALSE;
}
