// Writes a dialog template value out as the bytes of a dialog resource: what the template
// fuzzer compares a parse against, and how the seed tool makes templates of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "dialog/DialogTemplate.h"

namespace norvale::test {

// The standard layout: header, menu, class, caption, the font when DS_SETFONT is set, then each
// control on a 32-bit boundary from the start; padding bytes are zero.
std::vector<std::uint8_t> WriteDialogTemplate(const platform::dialog::DialogTemplate& dialog);

}  // namespace norvale::test
