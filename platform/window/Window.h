// The window manager's public API, as the program and the other platform layers call it:
// classes and procedures, creation and destruction, geometry, text, the message queue, painting,
// focus, capture and time. Implemented in platform/window.
#pragma once

#include "win/WinDefs.h"
#include "win/WinTypes.h"

// Window classes and procedures.
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCWSTR className, HINSTANCE instance);
// Class names may be atoms (MAKEINTRESOURCE(atom)) or strings. The predefined control classes
// answer both to their names ("Button", "Edit", "Static", "ListBox", case-insensitive) and to
// their atoms 0x0080 to 0x0083 once platform/controls has registered them.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Creation and destruction. `menuOrId` is the child id for WS_CHILD windows. WM_CREATE is sent
// with a CREATESTRUCT; returning -1 from it fails the creation (null handle).
HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                    LPVOID param);
// Children are destroyed first; each window gets WM_DESTROY and then WM_NCDESTROY, after which
// its handle is stale.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// Relations.
HWND GetParent(HWND hwnd);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
HWND GetTopLevel(HWND hwnd);  // the top-level window that contains hwnd (itself if top level)
BOOL IsChild(HWND parent, HWND hwnd);

// Window data.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
int GetClassName(HWND hwnd, LPWSTR buffer, int bufferLength);

// Visibility, enabling, geometry. Top-level windows are placed in screen coordinates, children
// in their parent's client coordinates. The client area excludes the non-client border that
// WS_BORDER (1 px), WS_EX_CLIENTEDGE (2 px), WS_EX_DLGMODALFRAME (2 px more) and WS_VSCROLL (the
// scroll bar at the right, SM_CXVSCROLL wide) reserve; the window procedure of a control paints
// the scroll bar itself in WM_PAINT through GetWindowDC.
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL IsWindowVisible(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL GetWindowRect(HWND hwnd, RECT* rect);  // in screen coordinates
BOOL GetClientRect(HWND hwnd, RECT* rect);  // (0, 0, width, height) of the client area
BOOL ClientToScreen(HWND hwnd, POINT* pt);
BOOL ScreenToClient(HWND hwnd, POINT* pt);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
HWND WindowFromPoint(POINT screenPt);
HWND ChildWindowFromPoint(HWND parent, POINT clientPt);

// Text (WM_SETTEXT / WM_GETTEXT through the window procedure).
BOOL SetWindowText(HWND hwnd, LPCWSTR text);
int GetWindowText(HWND hwnd, LPWSTR buffer, int bufferLength);
int GetWindowTextLength(HWND hwnd);
BOOL SetDlgItemText(HWND dialog, int id, LPCWSTR text);

// Messages. SendMessage calls the procedure at once; PostMessage appends to the one thread's
// FIFO queue. PeekMessage never waits; GetMessage waits on the back end for input without
// spinning and returns 0 for WM_QUIT. When the queue is empty, WM_PAINT is made (never queued)
// for a window with an invalid area, and once nothing is left to paint the changed screen is
// presented.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
// Key downs of keys that stand for a control character (Backspace, Tab, Enter, Esc, Ctrl+A to
// Ctrl+Z) post WM_CHAR; printable text reaches the queue as WM_CHAR directly from the back end's
// text input, one message per UTF-16 code unit, so it is never produced twice.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
DWORD GetMessagePos();
LONG GetMessageTime();

// Painting.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);  // null rect: the whole client
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL UpdateWindow(HWND hwnd);  // sends WM_PAINT now if the window has an invalid area
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);        // client area, clipped to what of it is visible
HDC GetWindowDC(HWND hwnd);  // whole window including the non-client border
int ReleaseDC(HWND hwnd, HDC hdc);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);

// Focus, activation, capture. WM_SETFOCUS / WM_KILLFOCUS carry the other window in wParam.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
short GetKeyState(int virtualKey);  // high bit set while the key is down
short GetAsyncKeyState(int virtualKey);

// Metrics and colours of the device.
int GetSystemMetrics(int index);
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// Time: one clock for both, real or virtual (platform/clock/Clock.h).
void Sleep(DWORD milliseconds);
DWORD GetTickCount();

void MessageBeep(UINT type);
