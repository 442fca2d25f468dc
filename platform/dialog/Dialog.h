// Dialogs: creation from templates (by pointer or from a dialog resource), the dialog class and
// its default handling, the modal loop, keyboard navigation, dialog units and the message box.
// Implemented in platform/dialog; the Win32 names at global scope, the rest in platform::dialog.
#pragma once

#include <cstdint>
#include <span>

#include "dialog/DialogTemplate.h"
#include "dialog/DialogUnits.h"
#include "dialog/MessageBox.h"
#include "dialog/TemplateError.h"
#include "win/WinDefs.h"
#include "win/WinTypes.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// The fixed head of a standard template, laid out as in a dialog resource (no padding).
#pragma pack(push, 2)
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
};
#pragma pack(pop)
using LPCDLGTEMPLATE = const DLGTEMPLATE*;

constexpr UINT DM_SETDEFID = WM_USER + 1;
// The high word of a DM_GETDEFID answer that holds an id.
constexpr WORD DC_HASDEFID = 0x534B;
constexpr DWORD DS_NOFAILCREATE = 0x0010;

// Modeless dialogs. The template named by pointer carries no length, as on the device: the
// caller vouches for it and it is read exactly as far as it reaches. Null on failure.
HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent,
                               DLGPROC dialogProc, LPARAM initParam);
HWND CreateDialogParam(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC dialogProc,
                       LPARAM initParam);

// Modal dialogs: run until EndDialog, return its result; -1 when the dialog cannot be made.
INT_PTR DialogBoxParam(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC dialogProc,
                       LPARAM initParam);
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent,
                               DLGPROC dialogProc, LPARAM initParam);
// Only records the result and the wish to end; the modal loop acts on it once the running
// handler has returned.
BOOL EndDialog(HWND dialog, INT_PTR result);

// The window procedure of the dialog class: the dialog procedure first, then the defaults.
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// Keyboard navigation for a message meant for the dialog or one of its controls: handles it
// (translating and dispatching it when it is not a navigation key) and returns TRUE; FALSE for
// a message meant for another window.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
UINT GetDlgItemText(HWND dialog, int id, LPWSTR buffer, int bufferLength);
// Dialog units to pixels with the dialog's own font.
BOOL MapDialogRect(HWND dialog, RECT* rect);
// The base units of the system font: width in the low word, height in the high word.
LONG GetDialogBaseUnits();

namespace platform::dialog {

inline constexpr ATOM kDialogClassAtom = 0x8002;
inline constexpr const char16_t* kDialogClassName = u"#32770";

// Registers the dialog class, the control classes and the caption painter with the running
// window system. Every way of making a dialog calls it; repeating it is harmless.
void EnsureRegistered();

// The sized forms behind the Win32 ones: a template's bytes, parsed with every check.
HWND CreateDialogFromBytes(HINSTANCE instance, std::span<const std::uint8_t> bytes, HWND parent,
                           DLGPROC dialogProc, LPARAM initParam);
INT_PTR DialogBoxFromBytes(HINSTANCE instance, std::span<const std::uint8_t> bytes, HWND parent,
                           DLGPROC dialogProc, LPARAM initParam);

// The innermost modal dialog (a message box counts) whose loop is running, or null.
HWND CurrentModalDialog();

}  // namespace platform::dialog
