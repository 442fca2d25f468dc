// Parsing a standard dialog template: the header, the menu, class, caption and font, then each
// control on its 32-bit boundary. Each way the data can fall short has its own error id.
#include "dialog/DialogTemplate.h"

#include <algorithm>

#include "dialog/TemplateReader.h"

namespace platform::dialog {

namespace {

constexpr WORD kOrdinalMark = 0xFFFF;
constexpr WORD kExtendedVersion = 0x0001;
constexpr DWORD kSetFont = 0x0040;  // DS_SETFONT

// Reading stops at the first fault; the parser records which and where.
struct Failure {
  TemplateError error;
  std::size_t offset;
};

class Parser {
public:
  explicit Parser(std::span<const std::uint8_t> bytes) : m_in(bytes) {}

  TemplateResult Run() {
    TemplateResult result;
    if (!ReadDialog(result.dialog)) {
      result.error = m_failure.error;
      result.offset = m_failure.offset;
      result.dialog = {};
    }
    return result;
  }

private:
  bool Fail(TemplateError error) {
    m_failure = {error, m_in.Offset()};
    return false;
  }

  bool ReadDialog(DialogTemplate& dialog) {
    if (IsExtended()) return Fail(TemplateError::ExtendedTemplate);
    const auto style = m_in.Dword();
    const auto exStyle = m_in.Dword();
    const auto count = m_in.Word();
    const auto x = m_in.Short();
    const auto y = m_in.Short();
    const auto cx = m_in.Short();
    const auto cy = m_in.Short();
    if (!cy) return Fail(TemplateError::TruncatedHeader);
    dialog.style = *style;
    dialog.exStyle = *exStyle;
    dialog.x = *x;
    dialog.y = *y;
    dialog.cx = *cx;
    dialog.cy = *cy;

    if (!ReadNameOrOrdinal(dialog.menu) || !ReadNameOrOrdinal(dialog.windowClass)) return false;
    if (!ReadString(dialog.caption, TemplateError::TruncatedField)) return false;
    if (dialog.style & kSetFont) {
      const auto points = m_in.Word();
      if (!points) return Fail(TemplateError::TruncatedFont);
      dialog.pointSize = *points;
      if (!ReadString(dialog.faceName, TemplateError::TruncatedFont)) return false;
    }

    dialog.items.reserve(std::min<std::size_t>(*count, m_in.Remaining() / 18 + 1));
    for (WORD i = 0; i < *count; ++i) {
      if (!ReadItem(dialog.items.emplace_back())) return false;
    }
    return true;
  }

  // An extended template opens with its version 1 and the signature 0xFFFF where a standard
  // one has its style; no sensible style has all sixteen high bits set.
  bool IsExtended() const {
    TemplateReader peek = m_in;
    const auto version = peek.Word();
    const auto signature = peek.Word();
    return version && signature && *version == kExtendedVersion && *signature == kOrdinalMark;
  }

  bool ReadItem(DialogItemTemplate& item) {
    if (!m_in.AlignDword() || m_in.AtEnd()) return Fail(TemplateError::MissingItems);
    const auto style = m_in.Dword();
    const auto exStyle = m_in.Dword();
    const auto x = m_in.Short();
    const auto y = m_in.Short();
    const auto cx = m_in.Short();
    const auto cy = m_in.Short();
    const auto id = m_in.Word();
    if (!id) return Fail(TemplateError::TruncatedItem);
    item.style = *style;
    item.exStyle = *exStyle;
    item.x = *x;
    item.y = *y;
    item.cx = *cx;
    item.cy = *cy;
    item.id = *id;

    if (!ReadNameOrOrdinal(item.windowClass) || !ReadNameOrOrdinal(item.title)) return false;
    const auto extra = m_in.Word();
    if (!extra) return Fail(TemplateError::TruncatedCreationData);
    const auto data = m_in.Bytes(*extra);
    if (!data) return Fail(TemplateError::TruncatedCreationData);
    item.creationData.assign(data->begin(), data->end());
    return true;
  }

  // 0x0000: absent; 0xFFFF and a WORD: an ordinal; anything else starts a string.
  bool ReadNameOrOrdinal(NameOrOrdinal& field) {
    TemplateReader peek = m_in;
    const auto first = peek.Word();
    if (!first) return Fail(TemplateError::TruncatedField);
    if (*first == kOrdinalMark) {
      m_in.Word();
      const auto ordinal = m_in.Word();
      if (!ordinal) return Fail(TemplateError::TruncatedField);
      field.ordinal = *ordinal;
      return true;
    }
    return ReadString(field.name, TemplateError::TruncatedField);
  }

  // `missing` names the fault when not even the first unit is there.
  bool ReadString(std::u16string& text, TemplateError missing) {
    if (m_in.Remaining() < 2) return Fail(missing);
    auto value = m_in.String();
    if (!value) return Fail(TemplateError::UnterminatedString);
    text = std::move(*value);
    return true;
  }

  TemplateReader m_in;
  Failure m_failure{TemplateError::None, 0};
};

}  // namespace

TemplateResult ParseDialogTemplate(std::span<const std::uint8_t> bytes) {
  return Parser(bytes).Run();
}

}  // namespace platform::dialog
