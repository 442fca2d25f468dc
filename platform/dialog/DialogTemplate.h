// A standard dialog template (DLGTEMPLATE and its DLGITEMTEMPLATEs) as a value, and the parser
// that reads one from the bytes of a dialog resource without ever reading past their end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dialog/TemplateError.h"
#include "win/WinTypes.h"

namespace platform::dialog {

// A menu, class or title field: absent, a 16-bit ordinal (atom or resource id), or a string.
struct NameOrOrdinal {
  std::optional<WORD> ordinal;
  std::u16string name;  // meaningful only without an ordinal

  bool IsEmpty() const { return !ordinal && name.empty(); }
  friend bool operator==(const NameOrOrdinal&, const NameOrOrdinal&) = default;
};

struct DialogItemTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
  WORD id = 0;
  NameOrOrdinal windowClass;  // an atom (0x0080 button .. 0x0085) or a class name
  NameOrOrdinal title;        // text, or a resource ordinal (the picture of a bitmap static)
  std::vector<std::uint8_t> creationData;
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal windowClass;  // empty: the dialog class
  std::u16string caption;
  // Present only with DS_SETFONT.
  std::optional<WORD> pointSize;
  std::u16string faceName;
  std::vector<DialogItemTemplate> items;
};

struct TemplateResult {
  TemplateError error = TemplateError::None;
  std::size_t offset = 0;  // where reading stopped on an error, for diagnostics
  DialogTemplate dialog;

  bool Ok() const { return error == TemplateError::None; }
};

// Parses the template in `bytes`, which starts where the resource starts (items are aligned to
// 32 bits from that start).
TemplateResult ParseDialogTemplate(std::span<const std::uint8_t> bytes);

}  // namespace platform::dialog
