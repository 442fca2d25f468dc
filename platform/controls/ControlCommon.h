// What the four controls share besides their look: per-window state, window text, the font
// slot, notifications to the parent and scoped DC helpers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "win/HandleTable.h"
#include "win/WinDefs.h"
#include "win/WinTypes.h"
#include "window/Window.h"

namespace platform::controls {

// The C++ state of each window of one control class, keyed by its handle. Handles carry a
// generation, so a destroyed window's key is never reused for a new one. The procedure holds a
// shared_ptr for the length of one message, so a parent that destroys the control inside a
// notification does not pull the state out from under the running handler.
template <typename State>
class StateTable {
public:
  std::shared_ptr<State> Find(HWND hwnd) const {
    auto it = m_states.find(FromHandle(hwnd));
    return it == m_states.end() ? nullptr : it->second;
  }
  std::shared_ptr<State> Create(HWND hwnd) {
    auto state = std::make_shared<State>();
    m_states[FromHandle(hwnd)] = state;
    return state;
  }
  void Erase(HWND hwnd) { m_states.erase(FromHandle(hwnd)); }

private:
  std::unordered_map<std::uintptr_t, std::shared_ptr<State>> m_states;
};

// The body of every control procedure: finds the window's state (making it on WM_CREATE),
// hands the message to `dispatch` and drops the state after WM_NCDESTROY. Messages for a window
// without state go to the default procedure.
template <typename State, typename Dispatch>
LRESULT RunWithState(StateTable<State>& table, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                     Dispatch dispatch) {
  std::shared_ptr<State> state = msg == WM_CREATE ? table.Create(hwnd) : table.Find(hwnd);
  if (!state) return DefWindowProc(hwnd, msg, wParam, lParam);
  const LRESULT result = dispatch(hwnd, *state, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) table.Erase(hwnd);
  return result;
}

// A null-terminated string as a view; null reads as empty.
std::u16string_view ViewOf(LPCWSTR text);

// WM_GETTEXT: copies at most bufferLength - 1 units and a null, stopping at the first null of
// `text`; returns the units copied.
LRESULT CopyTextOut(std::u16string_view text, WPARAM bufferLength, LPARAM buffer);
// WM_GETTEXTLENGTH: the units WM_GETTEXT would copy with room enough.
LRESULT TextLength(std::u16string_view text);

// The window name a control was created with, when it is text (not a resource id).
std::u16string CreationText(LPARAM createStruct);

// WM_COMMAND to the parent: MAKEWPARAM(id, code), the control's handle in lParam.
void Notify(HWND hwnd, WORD code);

DWORD StyleOf(HWND hwnd);
RECT ClientRectOf(HWND hwnd);
bool HasFocus(HWND hwnd);

// The font set with WM_SETFONT; null stands for the system font.
struct FontSlot {
  HFONT font = nullptr;
  // WM_SETFONT: stores the font and, when lParam asks for it, repaints the control.
  void Set(HWND hwnd, WPARAM wParam, LPARAM lParam);
  LRESULT Get() const { return reinterpret_cast<LRESULT>(font); }
};

// The font and text messages that the button and the static answer alike: a plain text, a new
// text or font repaints. Nothing for any other message.
std::optional<LRESULT> OnFontOrTextMessage(HWND hwnd, std::u16string& text, FontSlot& font,
                                           UINT msg, WPARAM wParam, LPARAM lParam);

// A memory DC for measuring text, with the control's font selected. Measuring does not need
// the window's own DC, so it works the same while the control is hidden.
class MeasureDc {
public:
  explicit MeasureDc(HFONT font);
  ~MeasureDc();
  MeasureDc(const MeasureDc&) = delete;
  MeasureDc& operator=(const MeasureDc&) = delete;
  HDC get() const { return m_hdc; }

private:
  HDC m_hdc;
  HGDIOBJ m_oldFont = nullptr;
};

// GetWindowDC / ReleaseDC for the life of the object: the whole window, non-client part
// included (where a list box draws its scroll bar).
class WindowDc {
public:
  explicit WindowDc(HWND hwnd);
  ~WindowDc();
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return m_hdc; }

private:
  HWND m_hwnd;
  HDC m_hdc;
};

// Selects a font into a DC and puts the previous one back. A null font (the system font)
// selects nothing: a DC starts with the system font.
class SelectFont {
public:
  SelectFont(HDC hdc, HFONT font);
  ~SelectFont();
  SelectFont(const SelectFont&) = delete;
  SelectFont& operator=(const SelectFont&) = delete;

private:
  HDC m_hdc;
  HGDIOBJ m_old = nullptr;
};

// The tmHeight of a font (null: the system font).
int FontHeight(HFONT font);

}  // namespace platform::controls
