// Why a dialog template was refused: one X-macro list of ids and their messages, so tests can
// assert on the id and diagnostics can show the text.
#pragma once

#include <string_view>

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

// Values follow the order of the rows, so None, being first, is 0 and equals a value-initialized
// error.
enum class TemplateError {
#define NV_TEMPLATE_ERROR_ID(id, message) id,
  NV_TEMPLATE_ERRORS(NV_TEMPLATE_ERROR_ID)
#undef NV_TEMPLATE_ERROR_ID
};

constexpr std::string_view TemplateErrorMessage(TemplateError error) {
  switch (error) {
// The messages are string literals, so the returned view stays valid for the whole run.
#define NV_TEMPLATE_ERROR_CASE(id, message) \
  case TemplateError::id:                   \
    return message;
    NV_TEMPLATE_ERRORS(NV_TEMPLATE_ERROR_CASE)
#undef NV_TEMPLATE_ERROR_CASE
  }
  // Reached only by a value that matches no row, such as one cast from an integer.
  return "unknown template error";
}

}  // namespace platform::dialog
