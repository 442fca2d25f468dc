// The desktop-facing texts in the user's language: --help, the command line's answers and every
// line the program says on standard error, looked up in the gettext catalog "norvale" for the
// locale chosen by LANGUAGE, LC_ALL, LC_MESSAGES and LANG. The device's own texts (dialogs,
// notices, the list) are never looked up: they stay as the device shows them in every locale.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// Chooses the messages' locale from the environment (LC_MESSAGES alone: numbers, character
// classes and the rest of the program's behaviour stay the C locale's) and finds the catalogs:
// in share/locale beside the program's bin/ folder (an install into any prefix, or the build
// tree), else in `installedFolder`. Once, at start, before any thread runs.
void StartTranslations(const char* installedFolder);

// The text in the user's language, or `english` itself where the catalog has none (or before
// StartTranslations). The text must be a literal: xgettext collects them from the calls.
const char* Tr(const char* english);

// `text` with each "{name}" of `values` replaced by its value, so a translation may place the
// values where its language wants them. A value is put in as it is, never looked at again.
std::string Filled(std::string_view text,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> values);

// A line to say, in the user's language: the whole line where the catalog has it, else its
// longest start, ending before ": " or a space, that the catalog has, followed by the rest as
// it is (a file name, a display name, the system's reason), else the line as it is.
std::string TranslatedLine(std::string_view line);

}  // namespace platform
