// The version record as the test embeds it (the same version.bin the program's script
// includes), read node by node with a reader of the tests' own: lengths, 32-bit alignment, the
// order of the entries, the empty ones without any value, the fixed part and the translation.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "resource/Resource.h"

namespace {

using platform::resource::Find;
using platform::resource::ProgramInstance;

// The same value as the 1040 in the messages and comments below, which are decimal.
constexpr WORD kItalian = 0x0410;

// Reads low byte first, one byte at a time, so `at` needs no alignment: bytes 10 04 give 0x0410.
// Nothing checks the range; the caller makes sure that `at + 1` is inside the span.
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// Low half first. The upper half is widened before the shift because a 16-bit value would be
// promoted to signed int, which 0xFEEF << 16 does not fit.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return U16(b, at) | (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}
// Rounds up to a multiple of 4: 38 becomes 40, and 40 stays. It is applied to offsets from the
// start of the record, not to addresses in memory.
constexpr std::size_t Align4(std::size_t v) {
  return (v + 3) / 4 * 4;
}

// The key and the children are owned, but `value` is a view into the record, so the record's bytes
// must outlive the tree. A node that fails a check in ReadNode comes back partly filled, with
// `length` still 0 if not even its header fitted.
struct Node {
  std::size_t offset = 0;  // from the start of the record
  std::uint16_t length = 0;
  std::uint16_t valueLength = 0;
  std::uint16_t type = 0;
  std::u16string key;
  std::size_t valueOffset = 0;
  std::span<const std::uint8_t> value;  // for text: valueLength units; for bytes: valueLength
  std::vector<Node> children;
};

// Reads the node at `offset`, which must lie on a 32-bit boundary, and its children, which fill
// exactly what is left of the node after its value. Fails the test on any inconsistency.
Node ReadNode(std::span<const std::uint8_t> record, std::size_t offset, std::size_t limit) {
  Node node;
  node.offset = offset;
  EXPECT_EQ(offset % 4, 0u) << "node at " << offset << " is not 32-bit aligned";
  // Six bytes are the three 16-bit fields read next. The subtraction is unsigned, so `offset` must
  // not exceed `limit`; the child loop below keeps to that by its condition `child < end`.
  if (limit - offset < 6) {
    ADD_FAILURE() << "no room for a node at " << offset;
    return node;
  }
  node.length = U16(record, offset);
  node.valueLength = U16(record, offset + 2);
  node.type = U16(record, offset + 4);
  const std::size_t end = offset + node.length;
  // A node shorter than its own header, or one that reaches past its parent, is given up here,
  // before `end` bounds any read.
  if (node.length < 6 || end > limit) {
    ADD_FAILURE() << "node at " << offset << " has length " << node.length;
    return node;
  }
  std::size_t at = offset + 6;
  // Stops at the null or when no whole unit is left. For a key without a null, the step over the
  // null then moves `at` past `end`, so the value check below reports the node.
  for (; at + 2 <= end && U16(record, at) != 0; at += 2) node.key.push_back(U16(record, at));
  at += 2;
  // For the root, the 15 units of VS_VERSION_INFO end at 36 and the null at 38, so the value
  // starts at 40. Its 52 bytes end at 92, where the first child starts.
  node.valueOffset = Align4(at);
  for (std::size_t pad = at; pad < node.valueOffset && pad < end; ++pad) {
    EXPECT_EQ(record[pad], 0) << "key padding of " << std::string(node.key.begin(), node.key.end());
  }
  // Text values are counted in 16-bit units, others in bytes: "1, 0, 0, 2" with its null has
  // valueLength 11 and takes 22 bytes.
  const std::size_t valueBytes = node.type == 1 ? node.valueLength * 2u : node.valueLength;
  if (node.valueOffset + valueBytes > end) {
    ADD_FAILURE() << "value of node at " << offset << " runs past its end";
    return node;
  }
  node.value = record.subspan(node.valueOffset, valueBytes);
  // A node whose value reaches its end never enters the loop and stays a leaf. Padding between
  // siblings belongs to neither length, so each step aligns again.
  for (std::size_t child = Align4(node.valueOffset + valueBytes); child < end;) {
    // The child's limit is this node's end, not the record's, so a child cannot run into its
    // parent's next sibling.
    node.children.push_back(ReadNode(record, child, end));
    // A length of 0 would leave `child` where it is and loop for ever; ReadNode has already
    // recorded the failure.
    if (node.children.back().length == 0) break;
    child = Align4(child + node.children.back().length);
  }
  if (!node.children.empty()) {
    const Node& last = node.children.back();
    EXPECT_EQ(last.offset + last.length, end) << "the last child ends where its parent does";
  }
  return node;
}

// Widens char by char, which is right for ASCII only.
std::u16string Key(const char* ascii) {
  return std::u16string(ascii, ascii + std::strlen(ascii));
}

// The terminating null is part of the value and is kept, so callers compare with text + u'\0'.
std::u16string TextOf(const Node& node) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < node.value.size(); i += 2) text.push_back(U16(node.value, i));
  return text;
}

class VersionRecord : public testing::Test {
protected:
  // Runs before each test. If the record is missing, the fatal assertion makes gtest skip the
  // test's body, so no test works on an empty tree.
  void SetUp() override {
    const auto found = Find(ProgramInstance(), RT_VERSION_N, 1, kItalian);
    ASSERT_TRUE(found) << "RT_VERSION 1 in language 1040";
    record = *found;
    root = ReadNode(record, 0, record.size());
  }
  std::span<const std::uint8_t> record;
  Node root;
};

// The resource compiler must store the tool's bytes unchanged as type 16, id 1, language 1040.
TEST_F(VersionRecord, IsTheGeneratedFileUnchanged) {
  std::ifstream in(NORVALE_TEST_VERSION_BIN, std::ios::binary);
  ASSERT_TRUE(in) << NORVALE_TEST_VERSION_BIN;
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  // With both ends given, std::equal also compares the lengths, so a record that was padded or cut
  // would fail.
  EXPECT_TRUE(std::equal(record.begin(), record.end(), file.begin(), file.end()));
  // The look-up without a language must reach the same entry. FindResource takes the name before
  // the type, FindResourceEx the type before the name.
  EXPECT_EQ(FindResource(ProgramInstance(), MAKEINTRESOURCE(1), RT_VERSION),
            FindResourceEx(ProgramInstance(), RT_VERSION, MAKEINTRESOURCE(1), kItalian));
}

TEST_F(VersionRecord, RootCarriesTheFixedPart) {
  EXPECT_EQ(root.length, record.size());
  EXPECT_EQ(root.key, u"VS_VERSION_INFO");
  EXPECT_EQ(root.type, 0);
  ASSERT_EQ(root.valueLength, 52);
  // Thirteen 32-bit values make up the 52 bytes asserted above.
  const std::uint32_t expected[13] = {0xFEEF04BD, 0x00010000, 0x00010000, 0x00000002, 0x00010000,
                                      0x00000002, 0x3F,       0,          4,          1,
                                      0,          0,          0};
  for (std::size_t i = 0; i < 13; ++i) {
    EXPECT_EQ(U32(root.value, i * 4), expected[i]) << "fixed field " << i;
  }
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_EQ(root.children[0].key, u"StringFileInfo");
  EXPECT_EQ(root.children[1].key, u"VarFileInfo");
  for (const Node& block : root.children) {
    EXPECT_EQ(block.type, 1);
    EXPECT_EQ(block.valueLength, 0);
  }
}

TEST_F(VersionRecord, StringTableHoldsTheEntriesInOrder) {
  ASSERT_EQ(root.children.size(), 2u);
  const Node& stringFileInfo = root.children[0];
  ASSERT_EQ(stringFileInfo.children.size(), 1u);
  const Node& table = stringFileInfo.children[0];
  EXPECT_EQ(table.key, u"041004b0");
  EXPECT_EQ(table.type, 1);
  EXPECT_EQ(table.valueLength, 0);

  // Compared by position, so a change in the order of the entries fails as well.
  const std::pair<const char*, std::u16string> expected[] = {
      {"Comments", u""},
      {"CompanyName", u"The Norvale authors"},
      {"FileDescription", u"Norvale Applicazione WCE MFC"},
      {"FileVersion", u"1, 0, 0, 2"},
      {"InternalName", u"Norvale"},
      {"LegalCopyright", u"Copyright (C) 2026 The Norvale authors"},
      {"LegalTrademarks", u""},
      {"OriginalFilename", u"Norvale.exe"},
      {"PrivateBuild", u""},
      {"ProductName", u"Norvale Applicazione"},
      {"ProductVersion", u"1, 0, 0, 2"},
      {"SpecialBuild", u""},
  };
  ASSERT_EQ(table.children.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const Node& entry = table.children[i];
    const std::u16string& text = expected[i].second;
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(entry.key, Key(expected[i].first));
    EXPECT_EQ(entry.type, 1);
    EXPECT_TRUE(entry.children.empty());
    if (text.empty()) {
      // No value at all, not even a null: the node ends with its key's padding.
      EXPECT_EQ(entry.valueLength, 0);
      // The key's padding counts in the length here: LegalTrademarks takes 6 + 30 + 2 = 38 bytes,
      // padded to 40.
      EXPECT_EQ(entry.offset + entry.length, entry.valueOffset);
    } else {
      EXPECT_EQ(entry.valueLength, text.size() + 1) << "units with the null";
      // Padding after the value does not count: FileVersion's value starts 32 bytes in and takes
      // 22, so its length is 54 and the next entry starts at 56.
      EXPECT_EQ(entry.offset + entry.length, entry.valueOffset + 2 * (text.size() + 1));
      EXPECT_EQ(TextOf(entry), text + u'\0');
    }
  }
}

TEST_F(VersionRecord, TranslationNamesTheStringTablesLanguage) {
  ASSERT_EQ(root.children.size(), 2u);
  const Node& varFileInfo = root.children[1];
  ASSERT_EQ(varFileInfo.children.size(), 1u);
  const Node& translation = varFileInfo.children[0];
  EXPECT_EQ(translation.key, u"Translation");
  EXPECT_EQ(translation.type, 0);
  ASSERT_EQ(translation.valueLength, 4);
  EXPECT_EQ(translation.offset + translation.length, translation.valueOffset + 4);
  EXPECT_EQ(U16(translation.value, 0), 0x0410);
  EXPECT_EQ(U16(translation.value, 2), 0x04B0);
  // The same pair as the string table's key, "041004b0".
  ASSERT_EQ(root.children[0].children.size(), 1u);
  // Eight hex digits and the null. The digits are lower case because the key comparison is exact.
  char key[9];
  std::snprintf(key, sizeof key, "%04x%04x", U16(translation.value, 0), U16(translation.value, 2));
  EXPECT_EQ(root.children[0].children[0].key, Key(key));
}

// The version is given twice, as numbers in the fixed part and as text; they agree.
TEST_F(VersionRecord, NumbersAndTextAgree) {
  ASSERT_EQ(root.value.size(), 52u);
  // Each number holds two parts, the upper half first: 0x00010000 gives "1, 0" and 0x00000002
  // gives "0, 2", together "1, 0, 0, 2".
  const std::uint32_t ms = U32(root.value, 8);
  const std::uint32_t ls = U32(root.value, 12);
  const std::string fromNumbers = std::to_string(ms >> 16) + ", " + std::to_string(ms & 0xFFFF) +
                                  ", " + std::to_string(ls >> 16) + ", " +
                                  std::to_string(ls & 0xFFFF);
  EXPECT_EQ(U32(root.value, 16), ms) << "product and file version";
  EXPECT_EQ(U32(root.value, 20), ls);
  ASSERT_EQ(root.children.size(), 2u);
  ASSERT_EQ(root.children[0].children.size(), 1u);
  for (const Node& entry : root.children[0].children[0].children) {
    if (entry.key == u"FileVersion" || entry.key == u"ProductVersion") {
      EXPECT_EQ(TextOf(entry), Key(fromNumbers.c_str()) + u'\0');
    }
  }
}

}  // namespace
