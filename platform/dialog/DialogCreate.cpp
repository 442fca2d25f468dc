// Dialog creation: the font and its base units, the window sized for its client area in dialog
// units, the controls in template order, WM_INITDIALOG and the first focus. Also the modeless
// entry points.
#include "dialog/DialogCreate.h"

#include <limits>

#include "dialog/DialogFocus.h"
#include "dialog/DialogState.h"
#include "gdi/Gdi.h"
#include "resource/Resource.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace platform::dialog {

namespace {

// Room enough for any border and caption, so the first size never squeezes the client area to
// nothing before the real non-client size has been measured.
constexpr int kNonClientSlack = 64;

LPCWSTR ClassNameOf(const NameOrOrdinal& windowClass) {
  if (windowClass.ordinal) return MAKEINTRESOURCE(*windowClass.ordinal);
  return windowClass.name.c_str();
}

LPCWSTR TitleOf(const NameOrOrdinal& title) {
  if (title.ordinal) return MAKEINTRESOURCE(*title.ordinal);
  return title.name.c_str();
}

// The font the template asks for, or the system font (null) without DS_SETFONT.
void SetUpFont(const DialogTemplate& t, DialogState& state) {
  if ((t.style & DS_SETFONT) && t.pointSize) {
    const LOGFONT lf = DialogFontFor(t.faceName, *t.pointSize);
    state.font = CreateFontIndirect(&lf);
    state.ownsFont = state.font != nullptr;
  }
  state.units = MeasureBaseUnits(state.font);
}

POINT Origin(const DialogTemplate& t, HWND parent, BaseUnits units, SIZE windowSize) {
  POINT origin{MulDivRound(t.x, units.x, 4), MulDivRound(t.y, units.y, 8)};
  if (t.style & DS_CENTER) {
    return {(GetSystemMetrics(SM_CXSCREEN) - windowSize.cx) / 2,
            (GetSystemMetrics(SM_CYSCREEN) - windowSize.cy) / 2};
  }
  // A popup's position is taken from its owner's client area unless DS_ABSALIGN says screen.
  if (parent != nullptr && !(t.style & WS_CHILD) && !(t.style & DS_ABSALIGN)) {
    ClientToScreen(parent, &origin);
  }
  return origin;
}

// Sizes the window so that its client area is `client`, whatever border and caption the window
// manager gives its styles, and moves it to its place.
void Place(HWND hwnd, const DialogTemplate& t, HWND parent, BaseUnits units, SIZE client) {
  RECT window{};
  RECT inner{};
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &inner);
  const SIZE size{client.cx + (window.right - window.left) - (inner.right - inner.left),
                  client.cy + (window.bottom - window.top) - (inner.bottom - inner.top)};
  const POINT origin = Origin(t, parent, units, size);
  SetWindowPos(hwnd, nullptr, origin.x, origin.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A template may name its own window class; it must keep the dialog's window extra, or the
// dialog procedure could not be stored (and its procedure would not be the dialog's).
bool HasDialogExtra(HWND hwnd) {
  constexpr LONG_PTR kProbe = 0x4E56;
  SetWindowLongPtr(hwnd, DWLP_USER, kProbe);
  const bool kept = GetWindowLongPtr(hwnd, DWLP_USER) == kProbe;
  SetWindowLongPtr(hwnd, DWLP_USER, 0);
  return kept;
}

bool CreateControls(HWND hwnd, const DialogTemplate& t, HINSTANCE instance,
                    const DialogState& state) {
  for (const DialogItemTemplate& item : t.items) {
    // x, y, width and height, each converted on its own axis.
    const RECT r = DialogUnitsToPixels({item.x, item.y, item.cx, item.cy}, state.units);
    const void* data = item.creationData.empty() ? nullptr : item.creationData.data();
    HWND control = CreateWindowEx(item.exStyle, ClassNameOf(item.windowClass), TitleOf(item.title),
                                  item.style, r.left, r.top, r.right, r.bottom, hwnd,
                                  reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(item.id)),
                                  instance, const_cast<void*>(data));
    if (control == nullptr) {
      if (t.style & DS_NOFAILCREATE) continue;
      return false;
    }
    if (state.font) SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
  }
  return true;
}

}  // namespace

HWND CreateDialogFromTemplate(const DialogTemplate& t, HINSTANCE instance, HWND parent,
                              DLGPROC dialogProc, LPARAM initParam, ShowMode show) {
  EnsureRegistered();
  DialogState pending;
  SetUpFont(t, pending);
  const RECT clientPx = DialogUnitsToPixels({0, 0, t.cx, t.cy}, pending.units);
  const SIZE client{clientPx.right, clientPx.bottom};

  LPCWSTR windowClass =
      t.windowClass.IsEmpty() ? MAKEINTRESOURCE(kDialogClassAtom) : ClassNameOf(t.windowClass);
  HWND hwnd = CreateWindowEx(t.exStyle, windowClass, t.caption.c_str(), t.style & ~WS_VISIBLE, 0, 0,
                             client.cx + kNonClientSlack, client.cy + kNonClientSlack, parent,
                             nullptr, instance, nullptr);
  if (hwnd != nullptr && !HasDialogExtra(hwnd)) {
    DestroyWindow(hwnd);
    hwnd = nullptr;
  }
  if (hwnd == nullptr) {
    if (pending.ownsFont) DeleteObject(pending.font);
    return nullptr;
  }
  auto state = AttachDialog(hwnd);
  *state = pending;
  SetWindowLongPtr(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(dialogProc));
  Place(hwnd, t, parent, state->units, client);
  if (state->font) SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);

  if (!CreateControls(hwnd, t, instance, *state)) {
    DestroyWindow(hwnd);
    return nullptr;
  }

  HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
  // The dialog is not shown yet: whatever its procedure presents meanwhile (a handler that pumps
  // messages) would show the screen without it, so the dialog appears whole once it is made.
  const window::PresentHold hold;
  const LRESULT setFocus =
      SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
  if (!IsWindow(hwnd)) return nullptr;
  // The procedure may have changed the controls; the first tab stop is asked for again.
  if (setFocus) FocusControl(hwnd, GetNextDlgTabItem(hwnd, nullptr, FALSE), true);
  if (show == ShowMode::AsTemplateSays && (t.style & WS_VISIBLE)) {
    ShowWindow(hwnd, SW_SHOWNORMAL);
    FocusAfterShow(hwnd);
  }
  return hwnd;
}

TemplateResult ParseUnsized(LPCDLGTEMPLATE dialogTemplate) {
  if (dialogTemplate == nullptr) return {TemplateError::TruncatedHeader, 0, {}};
  // Reading stops where the template ends, so the bound only has to be out of the way.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(dialogTemplate);
  return ParseDialogTemplate(
      std::span<const std::uint8_t>(bytes, std::numeric_limits<std::ptrdiff_t>::max() / 2));
}

std::span<const std::uint8_t> FindDialogResource(HINSTANCE instance, LPCWSTR templateName) {
  HRSRC resource = FindResource(instance, templateName, RT_DIALOG);
  if (resource == nullptr) return {};
  HGLOBAL data = LoadResource(instance, resource);
  const auto* bytes = static_cast<const std::uint8_t*>(LockResource(data));
  if (bytes == nullptr) return {};
  return {bytes, SizeofResource(instance, resource)};
}

HWND CreateDialogFromBytes(HINSTANCE instance, std::span<const std::uint8_t> bytes, HWND parent,
                           DLGPROC dialogProc, LPARAM initParam) {
  const TemplateResult parsed = ParseDialogTemplate(bytes);
  if (!parsed.Ok()) return nullptr;
  return CreateDialogFromTemplate(parsed.dialog, instance, parent, dialogProc, initParam,
                                  ShowMode::AsTemplateSays);
}

}  // namespace platform::dialog

HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent,
                               DLGPROC dialogProc, LPARAM initParam) {
  using namespace platform::dialog;
  const TemplateResult parsed = ParseUnsized(dialogTemplate);
  if (!parsed.Ok()) return nullptr;
  return CreateDialogFromTemplate(parsed.dialog, instance, parent, dialogProc, initParam,
                                  ShowMode::AsTemplateSays);
}

HWND CreateDialogParam(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC dialogProc,
                       LPARAM initParam) {
  using namespace platform::dialog;
  const auto bytes = FindDialogResource(instance, templateName);
  if (bytes.empty()) return nullptr;
  return CreateDialogFromBytes(instance, bytes, parent, dialogProc, initParam);
}
