// Why a dialog template was refused: one X-macro list of ids and their messages, so tests can
// assert on the id and diagnostics can show the text.
#pragma once

#include "win/ErrorTable.h"

namespace platform::dialog {

// The list is expanded twice, into the enumerators and into the cases that return their messages,
// so a new row gets both at once. Each expansion defines its own macro for X and drops it straight
// afterwards. Every row but the last needs its trailing backslash.
#define NV_TEMPLATE_ERRORS(X)                                                                \
  X(None, "no error")                                                                        \
  X(ExtendedTemplate, "extended dialog templates (0x0001 0xFFFF) are not supported")         \
  X(TruncatedHeader, "the data ends inside the dialog's fixed header")                       \
  X(TruncatedField, "the data ends inside a menu, class or title field")                     \
  X(UnterminatedString, "a string runs to the end of the data without its terminating null") \
  X(TruncatedFont, "the data ends inside the point size of the dialog font")                 \
  X(MissingItems, "the item count promises more controls than the data holds")               \
  X(TruncatedItem, "the data ends inside a control's fixed part")                            \
  X(TruncatedCreationData, "a control's creation data runs past the end of the data")

NV_ERROR_ENUM(TemplateError, NV_TEMPLATE_ERRORS)

}  // namespace platform::dialog
