// Look-ups in the resources compiled into this test from resource_test.rc: by type, id or name,
// and language, through FindResource and friends and through Find.
#include <gtest/gtest.h>

#include <string>

#include "FixtureImages.h"
#include "TestPrinters.h"
#include "resource/Resource.h"
#include "win/HandleTable.h"

using namespace norvale::test;

namespace {

using platform::resource::Find;
using platform::resource::ProgramInstance;

// Checks how a resource is chosen by type, name and language, and that its bytes come back
// unchanged. Loaded runs the whole chain of find, load, lock and size and gives the result as
// text, which a table of cases compares with the expected content. Without a language the order is
// neutral, Italian, then any other; with one, only an exact match counts. The remaining tests
// cover null and stale instances, the same rules through Find, and the stored images, which are
// rebuilt from the fixtures and compared byte for byte.
constexpr WORD kItalian = 0x0410;
constexpr WORD kEnglish = 0x0409;
constexpr WORD kNeutral = 0x0000;

// The bytes FindResource and its companions give, as text; "<none>" when it finds nothing.
std::string Loaded(LPCWSTR type, LPCWSTR name, std::optional<WORD> language = std::nullopt) {
  HINSTANCE program = ProgramInstance();
  // FindResourceEx takes the type before the name and FindResource the name before the type. Both
  // are LPCWSTR, so the compiler would not notice a swap.
  const HRSRC found =
      language ? FindResourceEx(program, type, name, *language) : FindResource(program, name, type);
  if (found == nullptr) return "<none>";
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(program, found)));
  if (bytes == nullptr) return "<no data>";
  // The data carries no terminator, so the length must come from SizeofResource.
  return std::string(bytes, SizeofResource(program, found));
}

struct LookupCase {
  const char* what;
  LPCWSTR type;
  LPCWSTR name;
  // Empty means no language is asked for and the preference order applies; kNeutral asks for
  // neutral alone.
  std::optional<WORD> language;
  const char* expected;
  friend void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.what; }
};

class Lookup : public testing::TestWithParam<LookupCase> {};

TEST_P(Lookup, FindsTheExpectedResource) {
  const LookupCase& c = GetParam();
  EXPECT_EQ(Loaded(c.type, c.name, c.language), c.expected) << c.what;
}

// Id 40 exists in neutral, Italian and English, so its cases show which one is preferred. Asking
// for it in 0x0407 gives nothing, although a neutral one is there. Names match in any case, and
// "#40" is read as the id 40, while "#4x" is not a number and finds nothing.
const LookupCase kLookups[] = {
    {"neutral first", RT_RCDATA, MAKEINTRESOURCE(40), std::nullopt, "neutral40"},
    {"then Italian", RT_RCDATA, MAKEINTRESOURCE(50), std::nullopt, "it50"},
    {"then any", RT_RCDATA, MAKEINTRESOURCE(60), std::nullopt, "en60"},
    {"an asked language", RT_RCDATA, MAKEINTRESOURCE(40), kEnglish, "en40"},
    {"Italian asked", RT_RCDATA, MAKEINTRESOURCE(40), kItalian, "it40"},
    {"neutral asked", RT_RCDATA, MAKEINTRESOURCE(40), kNeutral, "neutral40"},
    {"an asked language that is missing", RT_RCDATA, MAKEINTRESOURCE(60), kItalian, "<none>"},
    {"no fallback from an asked language", RT_RCDATA, MAKEINTRESOURCE(40), 0x0407, "<none>"},
    {"a missing id", RT_RCDATA, MAKEINTRESOURCE(41), std::nullopt, "<none>"},
    {"an id of another type", RT_BITMAP, MAKEINTRESOURCE(40), std::nullopt, "<none>"},
    {"a name", RT_RCDATA, u"NAMED", std::nullopt, "named"},
    {"a name in another case", RT_RCDATA, u"Named", std::nullopt, "named"},
    {"an id written as #40", RT_RCDATA, u"#40", std::nullopt, "neutral40"},
    {"a name that is not an id", RT_RCDATA, u"#4x", std::nullopt, "<none>"},
    {"a named type", u"custom", MAKEINTRESOURCE(70), std::nullopt, "custom"},
    {"a named type asked by id", RT_RCDATA, MAKEINTRESOURCE(70), std::nullopt, "<none>"},
    {"a null name", RT_RCDATA, nullptr, std::nullopt, "<none>"},
    {"an empty name", RT_RCDATA, u"", std::nullopt, "<none>"},
};

INSTANTIATE_TEST_SUITE_P(Table, Lookup, testing::ValuesIn(kLookups), WhatName<LookupCase>);

TEST(Lookup, NullInstanceIsTheProgram) {
  // The handles themselves are compared, so null must reach the very same entry, not just equal
  // bytes.
  const HRSRC viaNull = FindResource(nullptr, MAKEINTRESOURCE(40), RT_RCDATA);
  EXPECT_EQ(viaNull, FindResource(ProgramInstance(), MAKEINTRESOURCE(40), RT_RCDATA));
  EXPECT_NE(LoadResource(nullptr, viaNull), nullptr);
  EXPECT_EQ(ProgramInstance(), ProgramInstance());
}

TEST(Lookup, StaleInstanceFindsNothing) {
  // Adding 1 << 24 leaves the low 24 bits as they were, so a check of those bits alone would still
  // accept this handle.
  const auto stale =
      platform::ToHandle<HINSTANCE>(platform::FromHandle(ProgramInstance()) + (1u << 24));
  EXPECT_EQ(FindResource(stale, MAKEINTRESOURCE(40), RT_RCDATA), nullptr);
  EXPECT_EQ(Find(stale, RT_RCDATA_N, 40), std::nullopt);
}

TEST(Lookup, FindGivesTheBytesWithTheSamePreference) {
  const auto text = [](std::optional<std::span<const std::uint8_t>> data) {
    return data ? std::string(data->begin(), data->end()) : std::string("<none>");
  };
  EXPECT_EQ(text(Find(ProgramInstance(), RT_RCDATA_N, 40)), "neutral40");
  EXPECT_EQ(text(Find(ProgramInstance(), RT_RCDATA_N, 50)), "it50");
  EXPECT_EQ(text(Find(ProgramInstance(), RT_RCDATA_N, 40, kEnglish)), "en40");
  EXPECT_EQ(text(Find(ProgramInstance(), RT_RCDATA_N, 60, kItalian)), "<none>");
}

// The resource compiler keeps a bitmap without its file header and splits an icon file into
// one RT_ICON per image and a group record; what is read back must be those bytes exactly.
TEST(Lookup, ImagesAreStoredAsTheResourceCompilerWritesThem) {
  const auto bitmap = Find(ProgramInstance(), RT_BITMAP_N, 10, kItalian);
  ASSERT_TRUE(bitmap);
  const std::vector<std::uint8_t> dib = SmallBitmapDib();
  // With both end iterators std::equal also compares the lengths, so a missing or extra byte
  // fails.
  EXPECT_TRUE(std::equal(bitmap->begin(), bitmap->end(), dib.begin(), dib.end()));

  std::vector<GroupEntrySpec> group;
  // Each image is checked under its id, counted from 1, and its real size goes into the entry for
  // the expected group record.
  for (std::size_t i = 0; i < kTestIconImages.size(); ++i) {
    const IconImageSpec& wanted = kTestIconImages[i];
    const std::vector<std::uint8_t> image = IconImage(wanted.size, wanted.fill);
    const auto id = static_cast<WORD>(i + 1);
    const auto stored = Find(ProgramInstance(), RT_ICON_N, id, kItalian);
    ASSERT_TRUE(stored) << "icon image " << id;
    EXPECT_TRUE(std::equal(stored->begin(), stored->end(), image.begin(), image.end()));
    group.push_back({.size = wanted.size,
                     .bitCount = 4,
                     .bytes = static_cast<std::uint32_t>(image.size()),
                     .id = id});
  }
  // The record must list the images in the order of kTestIconImages, since the comparison is over
  // the whole record.
  const auto record = Find(ProgramInstance(), RT_GROUP_ICON_N, 20, kItalian);
  ASSERT_TRUE(record);
  const std::vector<std::uint8_t> expected = IconGroupRecord(group);
  EXPECT_TRUE(std::equal(record->begin(), record->end(), expected.begin(), expected.end()));
}

}  // namespace
