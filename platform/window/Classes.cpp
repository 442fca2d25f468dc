// Window classes: registration under a fresh atom or a fixed system atom, look-up by atom or by
// name (ASCII case folded), and unregistration once no window of the class is left.
#include <string>
#include <string_view>

#include "window/Window.h"
#include "window/WindowState.h"

namespace platform::window {

namespace {

std::u16string_view NameView(LPCWSTR name) {
  if (!name) return {};
  std::size_t n = 0;
  while (name[n]) ++n;
  return std::u16string_view(name, n);
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (_totupper(a[i]) != _totupper(b[i])) return false;
  }
  return true;
}

// Returns 0 and stores nothing when the procedure is missing, when the name is null, empty or an
// atom, or when the name or atom is taken. Names are matched through FindClass, so "edit" is
// refused once "Edit" exists.
ATOM Register(const WNDCLASS& wc, ATOM atom, bool system) {
  if (!wc.lpfnWndProc || !wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName)) return 0;
  const std::u16string_view name = NameView(wc.lpszClassName);
  if (name.empty() || FindClass(wc.lpszClassName) || Sys().classes.count(atom)) return 0;
  auto cls = std::make_shared<WindowClass>();
  cls->atom = atom;
  // The view points into the caller's string, so the characters are copied here.
  cls->name = std::u16string(name);
  cls->wc = wc;
  cls->wc.lpszClassName = nullptr;  // the caller's string need not outlive the call
  cls->wc.lpszMenuName = nullptr;
  cls->system = system;
  Sys().classes[atom] = std::move(cls);
  return atom;
}

}  // namespace

// A pointer value below 0x10000 is taken as an atom and looked up by key; otherwise the classes
// are searched by name. The result shares ownership, so it outlives removal from the table.
std::shared_ptr<WindowClass> FindClass(LPCWSTR className) {
  if (!className) return nullptr;
  auto& classes = Sys().classes;
  if (IS_INTRESOURCE(className)) {
    const auto it = classes.find(static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(className)));
    return it == classes.end() ? nullptr : it->second;
  }
  const std::u16string_view name = NameView(className);
  for (const auto& [atom, cls] : classes) {
    if (SameName(cls->name, name)) return cls;
  }
  return nullptr;
}

// Atom 0 is refused because 0 is the failure result.
ATOM RegisterSystemClass(const WNDCLASS& wc, ATOM atom) {
  if (atom == 0) return 0;
  return Register(wc, atom, true);
}

}  // namespace platform::window

using namespace platform::window;
using platform::FromHandle;
using platform::ToHandle;

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc) return 0;
  System& sys = Sys();
  // Fresh atoms count up from 0xC000, skipping any still in use.
  for (unsigned tries = 0; tries < 0x4000; ++tries) {
    const ATOM atom = sys.nextAtom;
    // After 0xFFFF the count restarts at 0xC000; that range holds 0x4000 values, the loop's bound.
    sys.nextAtom = static_cast<ATOM>(sys.nextAtom == 0xFFFF ? 0xC000 : sys.nextAtom + 1);
    if (!sys.classes.count(atom)) return platform::window::Register(*wc, atom, false);
  }
  return 0;
}

BOOL UnregisterClass(LPCWSTR className, HINSTANCE /*instance*/) {
  const auto cls = FindClass(className);
  if (!cls || cls->windows > 0) return FALSE;
  // The local pointer keeps the class alive while its own atom serves as the key.
  Sys().classes.erase(cls->atom);
  return TRUE;
}

int GetClassName(HWND hwnd, LPWSTR buffer, int bufferLength) {
  const Window* w = Find(hwnd);
  if (!w || !buffer || bufferLength <= 0) return 0;
  const std::u16string& name = w->cls->name;
  // One unit is kept for the terminator: "Button" in a buffer of 4 becomes "But" and returns 3.
  const int n = std::min<int>(static_cast<int>(name.size()), bufferLength - 1);
  for (int i = 0; i < n; ++i) buffer[i] = name[static_cast<std::size_t>(i)];
  buffer[n] = 0;
  return n;
}
