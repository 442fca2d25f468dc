// The dialog template fuzz body: the parser never reads past the bytes, reports where it
// stopped, and what it accepts is exactly what it read: written out again, the template parses
// to the same value, fills no more than the input did, and fails when cut one byte short.
#include <vector>

#include "FuzzBodies.h"
#include "FuzzCheck.h"
#include "TemplateWriter.h"
#include "dialog/DialogTemplate.h"

namespace norvale::test {

void FuzzDialogTemplate(std::span<const std::uint8_t> bytes) {
  using platform::dialog::ParseDialogTemplate;
  using platform::dialog::TemplateError;

  const platform::dialog::TemplateResult result = ParseDialogTemplate(bytes);
  NV_FUZZ_CHECK(*Message(result.error) != '\0', "every error has a text");
  if (!result.Ok()) {
    NV_FUZZ_CHECK(result.offset <= bytes.size(), "an error is reported past the end");
    NV_FUZZ_CHECK(result.dialog.items.empty() && result.dialog.caption.empty(),
                  "a refused template leaves a half-read value");
    return;
  }
  NV_FUZZ_CHECK(bytes.size() >= 10 && result.dialog.items.size() ==
                                          static_cast<std::size_t>(bytes[8] | (bytes[9] << 8)),
                "an accepted template has as many controls as its count says");

  const std::vector<std::uint8_t> written = WriteDialogTemplate(result.dialog);
  NV_FUZZ_CHECK(written.size() <= bytes.size(), "an accepted template is longer than its bytes");
  const platform::dialog::TemplateResult again = ParseDialogTemplate(written);
  NV_FUZZ_CHECK(again.Ok(), "a written template is refused");
  NV_FUZZ_CHECK(WriteDialogTemplate(again.dialog) == written,
                "a written template parses to another value");
  // Every byte up to the end of the last control is needed.
  const auto shortened = std::span<const std::uint8_t>(written).first(written.size() - 1);
  NV_FUZZ_CHECK(ParseDialogTemplate(shortened).error != TemplateError::None,
                "a template cut short is accepted");
}

}  // namespace norvale::test
