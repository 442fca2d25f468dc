// Making a dialog window and its controls from a parsed template.
#pragma once

#include "dialog/Dialog.h"
#include "dialog/DialogTemplate.h"

namespace platform::dialog {

enum class ShowMode {
  AsTemplateSays,  // modeless: shown when the template has WS_VISIBLE
  Later            // modal: the loop shows it
};

// Creates the window, its font and its controls, sends WM_INITDIALOG and places the focus.
// Null (and nothing left behind) when the window or a control cannot be made.
HWND CreateDialogFromTemplate(const DialogTemplate& dialogTemplate, HINSTANCE instance, HWND parent,
                              DLGPROC dialogProc, LPARAM initParam, ShowMode show);

// A template by pointer: its length is found by reading it (the caller vouches for it).
TemplateResult ParseUnsized(LPCDLGTEMPLATE dialogTemplate);
// The bytes of a dialog resource.
std::span<const std::uint8_t> FindDialogResource(HINSTANCE instance, LPCWSTR templateName);

}  // namespace platform::dialog
