// The template parser against a template compiled by the resource compiler (every field read
// exactly) and against malformed templates (each refused with its own error id, never read
// past its end).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "TestDialogIds.h"
#include "dialog/Dialog.h"
#include "resource/Resource.h"

namespace {

using norvale::test::Bytes;
using platform::dialog::DialogTemplate;
using platform::dialog::NameOrOrdinal;
using platform::dialog::ParseDialogTemplate;
using platform::dialog::TemplateError;

// Copies the template out of the program's resources, or gives an empty vector when the id is not
// found. An empty result must not go unnoticed: the callers either assert on it or parse it, which
// fails with TruncatedHeader.
std::vector<std::uint8_t> CompiledTemplate(WORD id) {
  const auto bytes =
      platform::resource::Find(platform::resource::ProgramInstance(), RT_DIALOG_N, id);
  if (!bytes) return {};
  return {bytes->begin(), bytes->end()};
}

// A template field holds either a number or a string. These two helpers build the expected value
// with exactly one of the two set, so a comparison also fails when the parser took one kind for
// the other.
NameOrOrdinal Ordinal(WORD value) {
  return {value, {}};
}
NameOrOrdinal Name(std::u16string value) {
  return {std::nullopt, std::move(value)};
}

TEST(TemplateParser, ReadsEveryFieldOfACompiledTemplate) {
  const auto bytes = CompiledTemplate(IDD_ALL_CONTROLS);
  ASSERT_FALSE(bytes.empty());
  const auto result = ParseDialogTemplate(bytes);
  ASSERT_EQ(result.error, TemplateError::None);
  const DialogTemplate& d = result.dialog;
  EXPECT_EQ(d.style, 0x90C800C0u);
  EXPECT_EQ(d.exStyle, 0x00040000u);
  // The numbers are still in dialog units, as the template stores them; parsing does not convert
  // them to pixels.
  EXPECT_EQ((std::vector<int>{d.x, d.y, d.cx, d.cy}), (std::vector<int>{10, 20, 160, 100}));
  EXPECT_TRUE(d.menu.IsEmpty());
  EXPECT_TRUE(d.windowClass.IsEmpty());
  EXPECT_EQ(d.caption, u"Controls");
  EXPECT_EQ(d.pointSize, std::optional<WORD>(8));
  EXPECT_EQ(d.faceName, u"System");

  // One row for each item, in template order. Only the text item has a non-zero extended style, so
  // that row shows whether the two style fields are kept apart.
  struct Expected {
    DWORD style, exStyle;
    int x, y, cx, cy;
    WORD id;
    NameOrOrdinal windowClass, title;
  };
  // The resource compiler writes atoms for EDITTEXT, LISTBOX, PUSHBUTTON, CTEXT and ICON, and
  // the name for CONTROL, adding each statement's default styles.
  const std::vector<Expected> expected = {
      {0x50810080, 0, 7, 7, 100, 12, IDC_EDIT, Ordinal(0x81), Name(u"")},
      {0x50810000, 0, 7, 22, 100, 12, IDC_NAMED_EDIT, Name(u"Edit"), Name(u"named")},
      {0x50A10001, 0, 7, 37, 60, 40, IDC_LIST, Ordinal(0x83), Name(u"")},
      {0x50010000, 0, 110, 7, 40, 14, IDC_BUTTON, Ordinal(0x80), Name(u"Go")},
      {0x50020201, 0x200, 110, 25, 40, 10, IDC_TEXT, Ordinal(0x82), Name(u"Hello")},
      {0x5000000E, 0, 110, 40, 20, 20, IDC_PICTURE, Ordinal(0x82), Ordinal(IDB_PICTURE)},
  };
  // This has to be an ASSERT, because the loop indexes the parsed items by the expected count.
  ASSERT_EQ(d.items.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& item = d.items[i];
    const auto& e = expected[i];
    EXPECT_EQ(item.style, e.style);
    EXPECT_EQ(item.exStyle, e.exStyle);
    EXPECT_EQ((std::vector<int>{item.x, item.y, item.cx, item.cy}),
              (std::vector<int>{e.x, e.y, e.cx, e.cy}));
    EXPECT_EQ(item.id, e.id);
    EXPECT_EQ(item.windowClass, e.windowClass);
    EXPECT_EQ(item.title, e.title);
    EXPECT_TRUE(item.creationData.empty());
  }
}

TEST(TemplateParser, TemplateWithoutFontHasNoPointSize) {
  // Without font fields the items come straight after the caption. A parser that read a size and a
  // face all the same would take them from the item's bytes, and the title check at the end would
  // catch it.
  const auto result = ParseDialogTemplate(CompiledTemplate(IDD_SYSTEM_FONT));
  ASSERT_EQ(result.error, TemplateError::None);
  EXPECT_FALSE(result.dialog.pointSize);
  EXPECT_TRUE(result.dialog.faceName.empty());
  ASSERT_EQ(result.dialog.items.size(), 1u);
  EXPECT_EQ(result.dialog.items[0].title, Name(u"OK"));
}

// Every prefix of a well-formed template is refused, and (in its own heap block, so the
// sanitizer sees any over-read) never read beyond.
TEST(TemplateParser, EveryTruncationOfACompiledTemplateFails) {
  for (WORD id : {IDD_ALL_CONTROLS, IDD_KEYS, IDD_DEFAULT_BUTTON, IDD_SYSTEM_FONT}) {
    const auto bytes = CompiledTemplate(id);
    ASSERT_FALSE(bytes.empty());
    // Runs from no bytes at all to one byte short of the whole. Even the longest prefix must fail,
    // so the last field has to reach the template's last byte, with no padding after it.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      const std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<long>(n));
      const auto result = ParseDialogTemplate(prefix);
      EXPECT_NE(result.error, TemplateError::None) << "template " << id << " cut at " << n;
      EXPECT_LE(result.offset, n);
      // A failed parse hands out no items, not even those read completely before the cut.
      EXPECT_TRUE(result.dialog.items.empty());
    }
  }
}

// One control with a string class and creation data, after a header with every optional field.
struct Sample {
  // Byte offsets at which the fields start, noted while the template is built. The malformed cases
  // cut and patch at these marks, so they stay right when a string here changes length.
  std::size_t menu, windowClass, caption, font, face, item, itemClass, title, extra, end;
  Bytes bytes;

  Sample() {
    // The header takes 4 + 4 + 5 * 2 = 18 bytes. Its first word, at byte 8, is the item count;
    // position and size follow. The style must keep its 0x40 bit, DS_SETFONT, because the point
    // size and face written below are read only with it.
    bytes.Dword(0x80C80040).Dword(0).Word(1).Word(1).Word(2).Word(30).Word(40);
    bytes.Mark(&menu).Ordinal(7).Mark(&windowClass).String(u"Cls").Mark(&caption).String(u"Cap");
    // Items start on a 4-byte boundary. The menu is at 18, the class at 22, the caption at 30 and
    // the font at 38; the face runs from 40 to 50, so two bytes of padding put the item at 52.
    bytes.Mark(&font).Word(9).Mark(&face).String(u"Face").Align();
    bytes.Mark(&item).Dword(0x50010000).Dword(0).Word(3).Word(4).Word(5).Word(6).Word(42);
    bytes.Mark(&itemClass).String(u"Edit").Mark(&title).Ordinal(130);
    // The count is in bytes and leaves out its own word: 3 covers the two bytes of 0xBEEF and the
    // single 0x7F. push_back returns nothing and so ends the chain, which is why the end is marked
    // in a statement of its own.
    bytes.Mark(&extra).Word(3).Word(0xBEEF).Data().push_back(0x7F);
    bytes.Mark(&end);
  }
};

TEST(TemplateParser, ReadsOrdinalsNamesAndCreationDataOfAHandWrittenTemplate) {
  Sample s;
  const auto result = ParseDialogTemplate(s.bytes.Data());
  ASSERT_EQ(result.error, TemplateError::None);
  EXPECT_EQ(result.dialog.menu, Ordinal(7));
  EXPECT_EQ(result.dialog.windowClass, Name(u"Cls"));
  EXPECT_EQ(result.dialog.caption, u"Cap");
  EXPECT_EQ(result.dialog.pointSize, std::optional<WORD>(9));
  EXPECT_EQ(result.dialog.faceName, u"Face");
  ASSERT_EQ(result.dialog.items.size(), 1u);
  const auto& item = result.dialog.items[0];
  EXPECT_EQ(item.id, 42);
  EXPECT_EQ(item.windowClass, Name(u"Edit"));
  EXPECT_EQ(item.title, Ordinal(130));
  // The word comes back low byte first, and the odd third byte is kept.
  EXPECT_EQ(item.creationData, (std::vector<std::uint8_t>{0xEF, 0xBE, 0x7F}));
}

TEST(TemplateParser, RefusesMalformedTemplatesWithTheirErrorIds) {
  Sample s;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    TemplateError error;
  };
  // Returns a copy of the sample with one word replaced, low byte first; the sample itself stays
  // whole for the other cases.
  auto withWord = [&](std::size_t at, WORD value) {
    std::vector<std::uint8_t> b = s.bytes.Data();
    b[at] = static_cast<std::uint8_t>(value & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(value >> 8);
    return b;
  };
  // Cut(n) keeps the first n bytes, so 17 is one short of the header, a mark less 2 drops the null
  // before it, and an ordinal's mark plus 2 leaves 0xFFFF without its value. The extended template
  // is only 12 bytes long, so its signature must be recognised before the length of a plain header
  // is checked. Count cases leave the data whole and claim more than it holds: two items where
  // there is one, four bytes where there are three.
  const std::vector<Case> cases = {
      {"empty", {}, TemplateError::TruncatedHeader},
      {"inside the header", s.bytes.Cut(17), TemplateError::TruncatedHeader},
      {"extended template", Bytes().Word(1).Word(0xFFFF).Dword(0).Dword(0).Data(),
       TemplateError::ExtendedTemplate},
      {"no menu field", s.bytes.Cut(s.menu), TemplateError::TruncatedField},
      {"menu ordinal cut", s.bytes.Cut(s.menu + 2), TemplateError::TruncatedField},
      {"class name without its null", s.bytes.Cut(s.caption - 2),
       TemplateError::UnterminatedString},
      {"no caption", s.bytes.Cut(s.caption), TemplateError::TruncatedField},
      {"caption without its null", s.bytes.Cut(s.font - 2), TemplateError::UnterminatedString},
      {"no point size", s.bytes.Cut(s.font), TemplateError::TruncatedFont},
      {"no face", s.bytes.Cut(s.face), TemplateError::TruncatedFont},
      {"face without its null", s.bytes.Cut(s.face + 4), TemplateError::UnterminatedString},
      {"no item at all", s.bytes.Cut(s.item), TemplateError::MissingItems},
      {"item count beyond the data", withWord(8, 2), TemplateError::MissingItems},
      {"inside an item's fixed part", s.bytes.Cut(s.item + 17), TemplateError::TruncatedItem},
      {"no item class", s.bytes.Cut(s.itemClass), TemplateError::TruncatedField},
      {"item class without its null", s.bytes.Cut(s.title - 2), TemplateError::UnterminatedString},
      {"title ordinal cut", s.bytes.Cut(s.title + 2), TemplateError::TruncatedField},
      {"no creation data count", s.bytes.Cut(s.extra), TemplateError::TruncatedCreationData},
      {"creation data cut", s.bytes.Cut(s.end - 1), TemplateError::TruncatedCreationData},
      {"creation data count beyond the data", withWord(s.extra, 4),
       TemplateError::TruncatedCreationData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = ParseDialogTemplate(c.bytes);
    EXPECT_EQ(result.error, c.error) << Message(result.error);
    EXPECT_LE(result.offset, c.bytes.size());
  }
}

TEST(TemplateParser, AStyleWithLowWordOneIsNoExtendedSignature) {
  // DS_ABSALIGN alone has the extended version in its low word but not the signature.
  Bytes b;
  // As words the style reads 1, 0, whereas the signature needs 0xFFFF second. The rest is the
  // smallest template that parses: no items, no menu, no class, an empty caption and, without
  // DS_SETFONT, no font fields.
  b.Dword(DS_ABSALIGN)
      .Dword(0)
      .Word(0)
      .Word(0)
      .Word(0)
      .Word(10)
      .Word(10)
      .Word(0)
      .Word(0)
      .String(u"");
  EXPECT_EQ(ParseDialogTemplate(b.Data()).error, TemplateError::None);
}

}  // namespace
