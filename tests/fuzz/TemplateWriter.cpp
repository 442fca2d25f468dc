// Writing a dialog template value out in the layout the parser reads.
#include "TemplateWriter.h"

namespace norvale::test {
namespace {

using platform::dialog::DialogItemTemplate;
using platform::dialog::DialogTemplate;
using platform::dialog::NameOrOrdinal;

constexpr DWORD kSetFont = 0x0040;  // DS_SETFONT

class Writer {
public:
  // Low byte first whatever the host's byte order: 0x1234 goes out as 34 12.
  void Word(WORD value) {
    m_out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    m_out.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  void Dword(DWORD value) {
    Word(static_cast<WORD>(value & 0xFFFF));
    Word(static_cast<WORD>(value >> 16));
  }
  // The cast keeps the bit pattern, so -1 is written as 0xFFFF.
  void Short(short value) { Word(static_cast<WORD>(value)); }
  void String(const std::u16string& text) {
    for (char16_t ch : text) Word(ch);
    Word(0);
  }
  // An ordinal wins over a name and takes two words, 0xFFFF then the value; with neither, the
  // empty name leaves a single zero word.
  void Field(const NameOrOrdinal& field) {
    if (field.ordinal) {
      Word(0xFFFF);
      Word(*field.ordinal);
    } else {
      String(field.name);
    }
  }
  // Counts from the start of the buffer, which is the start of the template: at size 30 it adds
  // two zero bytes, at 32 none.
  void AlignDword() {
    while (m_out.size() % 4 != 0) m_out.push_back(0);
  }
  void Bytes(const std::vector<std::uint8_t>& bytes) {
    m_out.insert(m_out.end(), bytes.begin(), bytes.end());
  }
  std::vector<std::uint8_t> Take() { return std::move(m_out); }

private:
  std::vector<std::uint8_t> m_out;
};

void WriteItem(Writer& out, const DialogItemTemplate& item) {
  // Padding comes before an item, not after it, so odd-length creation data in the last item
  // leaves the output unpadded.
  out.AlignDword();
  out.Dword(item.style);
  out.Dword(item.exStyle);
  out.Short(item.x);
  out.Short(item.y);
  out.Short(item.cx);
  out.Short(item.cy);
  out.Word(item.id);
  out.Field(item.windowClass);
  out.Field(item.title);
  out.Word(static_cast<WORD>(item.creationData.size()));
  out.Bytes(item.creationData);
}

}  // namespace

std::vector<std::uint8_t> WriteDialogTemplate(const DialogTemplate& dialog) {
  Writer out;
  out.Dword(dialog.style);
  out.Dword(dialog.exStyle);
  out.Word(static_cast<WORD>(dialog.items.size()));
  out.Short(dialog.x);
  out.Short(dialog.y);
  out.Short(dialog.cx);
  out.Short(dialog.cy);
  out.Field(dialog.menu);
  out.Field(dialog.windowClass);
  out.String(dialog.caption);
  // The style bit alone decides whether the font fields exist; a font set without it is not
  // written, and a missing point size with it becomes 0.
  if (dialog.style & kSetFont) {
    out.Word(dialog.pointSize.value_or(0));
    out.String(dialog.faceName);
  }
  for (const DialogItemTemplate& item : dialog.items) WriteItem(out, item);
  return out.Take();
}

}  // namespace norvale::test
