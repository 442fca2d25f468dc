// What one fuzz input goes through, per target. The libFuzzer entry points and the regression
// test that replays saved findings call the same functions, so a finding reproduces in both.
// Each body aborts (NV_FUZZ_CHECK) on a broken invariant or a leaked drawing object.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace norvale::test {

// The bytes as a whole .res file: validated, opened, every resource looked up and loaded the
// ways the program can, then closed; every object made is deleted again.
void FuzzResFile(std::span<const std::uint8_t> bytes);

// The bytes as a packed DIB and as an icon image; what decodes is drawn onto a small surface,
// read back and deleted.
void FuzzDib(std::span<const std::uint8_t> bytes);

// The bytes as a dialog template; what parses is written out again and must parse to the same.
void FuzzDialogTemplate(std::span<const std::uint8_t> bytes);

// The bytes as a dialog template made into a dialog on the headless screen, painted, given
// clicks and keys and destroyed.
void FuzzDialogCreate(std::span<const std::uint8_t> bytes);

// The bytes as COMPOUND_TEXT an input method server committed, decoded, the result held to the
// decoder's contract.
void FuzzCompoundText(std::span<const std::uint8_t> bytes);

struct FuzzTarget {
  std::string_view name;  // the executable, and the folder of its seeds and regressions
  void (*body)(std::span<const std::uint8_t>);
};

inline constexpr FuzzTarget kFuzzTargets[] = {
    {"fuzz_resfile", FuzzResFile},
    {"fuzz_dib", FuzzDib},
    {"fuzz_dialog_template", FuzzDialogTemplate},
    {"fuzz_dialog_create", FuzzDialogCreate},
    {"fuzz_compound_text", FuzzCompoundText},
};

}  // namespace norvale::test
