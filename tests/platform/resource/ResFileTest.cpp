// The .res parser on images made in code: a valid file indexes every entry; every cut of it that
// does not end at an entry, and every patched size or name, refuses the whole file with its
// reason, without reading past the end (the images are exact-size heap copies for ASan).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ResBuilder.h"
#include "TestPrinters.h"
#include "resource/Resource.h"

using namespace norvale::test;

namespace {

using platform::resource::CloseResFile;
using platform::resource::Find;
using platform::resource::OpenResFile;
using platform::resource::ResError;
using platform::resource::Validate;

std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// Ids and strings for type and name, data of 0 to 5 bytes so some need padding and some not.
BuiltRes SampleRes() {
  return BuildRes({
      EntrySpec{.type = std::uint16_t{10}, .name = std::uint16_t{1}, .data = Bytes("abc")},
      EntrySpec{.type = std::u16string(u"CUSTOM"),
                .name = std::u16string(u"LONGNAME"),
                .data = Bytes("wxyz")},
      EntrySpec{
          .type = std::uint16_t{10}, .name = std::uint16_t{1}, .language = 0x0409, .data = {}},
      EntrySpec{.type = std::uint16_t{2}, .name = std::u16string(u"PIC"), .data = Bytes("12345")},
  });
}

std::string Text(std::optional<std::span<const std::uint8_t>> data) {
  return data ? std::string(data->begin(), data->end()) : std::string("<none>");
}

TEST(ResFile, IndexesEveryEntryOfAValidFile) {
  const BuiltRes res = SampleRes();
  const ExactBytes image(res.bytes);
  ASSERT_EQ(Validate(image.span()), ResError::None);
  HINSTANCE set = OpenResFile(image.span());
  ASSERT_NE(set, nullptr);

  EXPECT_EQ(Text(Find(set, 10, 1, 0x0410)), "abc");
  EXPECT_EQ(Text(Find(set, 10, 1, 0x0409)), "");
  const HRSRC custom = FindResourceEx(set, u"custom", u"LongName", 0x0410);
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(SizeofResource(set, custom), 4u);
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(set, custom)));
  EXPECT_EQ(std::string(bytes, 4), "wxyz");
  const HRSRC picture = FindResource(set, u"PIC", RT_BITMAP);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(SizeofResource(set, picture), 5u);

  CloseResFile(set);
  EXPECT_EQ(Find(set, 10, 1), std::nullopt) << "a closed set's handle is stale";
  EXPECT_EQ(LoadResource(set, custom), nullptr);
}

// A resource handle belongs to its set: another set, or no handle at all, gives nothing.
TEST(ResFile, ResourceHandlesAreCheckedAgainstTheirSet) {
  const BuiltRes res = SampleRes();
  HINSTANCE first = OpenResFile(res.bytes);
  HINSTANCE second = OpenResFile(res.bytes);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const HRSRC inFirst = FindResource(first, MAKEINTRESOURCE(1), RT_RCDATA);
  ASSERT_NE(inFirst, nullptr);
  EXPECT_NE(LoadResource(first, inFirst), nullptr);
  EXPECT_EQ(LoadResource(second, inFirst), nullptr);
  EXPECT_EQ(SizeofResource(second, inFirst), 0u);
  EXPECT_EQ(LoadResource(first, nullptr), nullptr);
  const HRSRC inside = reinterpret_cast<HRSRC>(reinterpret_cast<std::uintptr_t>(inFirst) + 1);
  EXPECT_EQ(LoadResource(first, inside), nullptr) << "not the start of an entry";
  CloseResFile(first);
  CloseResFile(second);
}

// Cutting the file anywhere but at the end of an entry (or inside the padding after the last
// data, which a file may leave out) is a truncated file; an empty one is no .res file at all.
TEST(ResFile, EveryCutThatDoesNotEndAnEntryIsTruncated) {
  const BuiltRes res = SampleRes();
  std::vector<bool> acceptable(res.bytes.size() + 1, false);
  acceptable[32] = true;  // just the leading entry
  for (const EntryLayout& entry : res.entries) {
    for (std::size_t cut = entry.dataEnd; cut <= entry.end; ++cut) acceptable[cut] = true;
  }

  for (std::size_t cut = 0; cut <= res.bytes.size(); ++cut) {
    const ExactBytes image(res.bytes, cut);
    const ResError expected = cut == 0          ? ResError::NotResFile
                              : acceptable[cut] ? ResError::None
                                                : ResError::Truncated;
    EXPECT_EQ(Validate(image.span()), expected) << "cut at " << cut;
    HINSTANCE set = OpenResFile(image.span());
    EXPECT_EQ(set != nullptr, expected == ResError::None) << "cut at " << cut;
    CloseResFile(set);
  }
}

struct Malformed {
  const char* what;
  std::function<void(const BuiltRes&, std::vector<std::uint8_t>*)> patch;
  ResError expected;
  friend void PrintTo(const Malformed& c, std::ostream* out) { *out << c.what; }
};

// Fills [from, to) with the non-zero unit 'A', so no string there ends.
void FillWithUnits(std::vector<std::uint8_t>* bytes, std::size_t from, std::size_t to) {
  for (std::size_t at = from; at + 1 < to; at += 2) PutU16At(bytes, at, u'A');
}

class ResFileMalformed : public testing::TestWithParam<Malformed> {};

TEST_P(ResFileMalformed, RefusesTheWholeFile) {
  const BuiltRes res = SampleRes();
  std::vector<std::uint8_t> bytes = res.bytes;
  GetParam().patch(res, &bytes);
  const ExactBytes image(bytes);
  EXPECT_EQ(Validate(image.span()), GetParam().expected);
  HINSTANCE set = OpenResFile(image.span());
  EXPECT_EQ(set != nullptr, GetParam().expected == ResError::None);
  CloseResFile(set);
}

// Entry 1 has a string type and a string name; entry 3 is the last in the file.
const Malformed kMalformed[] = {
    {"a file of other bytes",
     [](const BuiltRes&, std::vector<std::uint8_t>* b) {
       *b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
     },
     ResError::NotResFile},
    {"a leading entry that carries data",
     [](const BuiltRes&, std::vector<std::uint8_t>* b) { PutU32At(b, 0, 4); },
     ResError::NotResFile},
    {"a leading entry with a named type",
     [](const BuiltRes&, std::vector<std::uint8_t>* b) { PutU16At(b, 8, u'X'); },
     ResError::NotResFile},
    {"HeaderSize 0",
     [](const BuiltRes& r, std::vector<std::uint8_t>* b) {
       PutU32At(b, r.entries[0].start + 4, 0);
     },
     ResError::BadHeaderSize},
    {"HeaderSize smaller than the fixed part",
     [](const BuiltRes& r, std::vector<std::uint8_t>* b) {
       PutU32At(b, r.entries[0].start + 4, 16);
     },
     ResError::BadHeaderSize},
    {"HeaderSize not a multiple of 4",
     [](const BuiltRes& r, std::vector<std::uint8_t>* b) {
       PutU32At(b, r.entries[0].start + 4, 34);
     },
     ResError::BadHeaderSize},
    {"HeaderSize that leaves no room for the fixed fields after the names",
     [](const BuiltRes& r, std::vector<std::uint8_t>* b) {
       // The entry is made the last one, with no data, so that reading the fixed fields from
       // wherever the header happens to end would see a complete file.
       const EntryLayout& e = r.entries[1];
       const std::size_t headerSize = e.fixedFields - e.start + 8;
       PutU32At(b, e.start, 0);
       PutU32At(b, e.start + 4, static_cast<std::uint32_t>(headerSize));
       b->resize(e.start + headerSize);
     },
     ResError::BadHeaderSize},
    {"HeaderSize near 4 GiB",
     [](const BuiltRes& r, std::vector<std::uint8_t>* b) {
       PutU32At(b, r.entries[1].start + 4, 0xFFFFFFFC);
     },
     ResError::Truncated},
    {"DataSize one byte past the end",
     [](const BuiltRes& r, std::vector<std::uint8_t>* b) {
       const EntryLayout& e = r.entries[3];
       PutU32At(b, e.start, static_cast<std::uint32_t>(b->size() - e.data + 1));
     },
     ResError::Truncated},
    {"DataSize of an inner entry past the end",
     [](const BuiltRes& r, std::vector<std::uint8_t>* b) {
       PutU32At(b, r.entries[0].start, static_cast<std::uint32_t>(b->size()));
     },
     ResError::Truncated},
    {"DataSize 0xFFFFFFFF, whose padding would overflow",
     [](const BuiltRes& r, std::vector<std::uint8_t>* b) {
       PutU32At(b, r.entries[3].start, 0xFFFFFFFF);
     },
     ResError::Truncated},
    {"DataSize 0xFFFFFFFD",
     [](const BuiltRes& r, std::vector<std::uint8_t>* b) {
       PutU32At(b, r.entries[2].start, 0xFFFFFFFD);
     },
     ResError::Truncated},
    {"a type string without its null",
     [](const BuiltRes& r, std::vector<std::uint8_t>* b) {
       FillWithUnits(b, r.entries[1].type, r.entries[1].data);
     },
     ResError::BadName},
    {"a name string without its null",
     [](const BuiltRes& r, std::vector<std::uint8_t>* b) {
       FillWithUnits(b, r.entries[1].name, r.entries[1].data);
     },
     ResError::BadName},
    {"a name id marker at the very end of the header",
     [](const BuiltRes& r, std::vector<std::uint8_t>* b) {
       // The type string runs up to just before the header's last unit, which is 0xFFFF.
       const EntryLayout& e = r.entries[1];
       FillWithUnits(b, e.type, e.data - 4);
       PutU16At(b, e.data - 4, 0);
       PutU16At(b, e.data - 2, 0xFFFF);
     },
     ResError::BadName},
    {"an empty name string",
     [](const BuiltRes& r, std::vector<std::uint8_t>* b) { PutU16At(b, r.entries[1].name, 0); },
     ResError::BadName},
    {"two entries under one type, name and language",
     [](const BuiltRes& r, std::vector<std::uint8_t>* b) {
       PutU16At(b, r.entries[2].fixedFields + 6, 0x0410);
     },
     ResError::Duplicate},
    {"the same type and name in another language (allowed)",
     [](const BuiltRes& r, std::vector<std::uint8_t>* b) {
       PutU16At(b, r.entries[2].fixedFields + 6, 0x0407);
     },
     ResError::None},
    {"three stray bytes after the last entry",
     [](const BuiltRes&, std::vector<std::uint8_t>* b) {
       b->insert(b->end(), {1, 2, 3});
     },
     ResError::Truncated},
    {"eight zero bytes after the last entry",
     [](const BuiltRes&, std::vector<std::uint8_t>* b) { b->resize(b->size() + 8, 0); },
     ResError::BadHeaderSize},
};

INSTANTIATE_TEST_SUITE_P(Table, ResFileMalformed, testing::ValuesIn(kMalformed),
                         WhatName<Malformed>);

}  // namespace
