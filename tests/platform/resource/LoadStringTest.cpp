// LoadString over the test script's string table (ids 1, 2 and 17, so two blocks of 16), and
// over blocks made in code that are cut short.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ResBuilder.h"
#include "resource/Resource.h"

using namespace norvale::test;

namespace {

using platform::resource::ProgramInstance;

std::u16string Load(UINT id, int bufferLength = 64, HINSTANCE instance = nullptr) {
  std::u16string buffer(static_cast<std::size_t>(bufferLength), u'#');
  const int length =
      LoadString(instance ? instance : ProgramInstance(), id, buffer.data(), bufferLength);
  if (length == 0) return u"<none>";
  EXPECT_EQ(buffer[static_cast<std::size_t>(length)], u'\0') << "string " << id;
  return buffer.substr(0, static_cast<std::size_t>(length));
}

TEST(LoadString, ReadsStringsFromEveryBlock) {
  EXPECT_EQ(Load(1), u"Uno");
  EXPECT_EQ(Load(2), u"Due");
  EXPECT_EQ(Load(17), u"Diciassette");
}

TEST(LoadString, MissingStringsGiveZero) {
  EXPECT_EQ(Load(0), u"<none>") << "an empty slot of a present block";
  EXPECT_EQ(Load(3), u"<none>");
  EXPECT_EQ(Load(16), u"<none>");
  EXPECT_EQ(Load(40), u"<none>") << "no such block";
  EXPECT_EQ(Load(0x10001), u"<none>") << "beyond 16 bits";
}

TEST(LoadString, CutsToTheBufferAndTerminates) {
  EXPECT_EQ(Load(17, 5), u"Dici");
  std::u16string one(1, u'#');
  EXPECT_EQ(LoadString(ProgramInstance(), 1, one.data(), 1), 0);
  EXPECT_EQ(one[0], u'\0');
  EXPECT_EQ(LoadString(ProgramInstance(), 1, nullptr, 10), 0);
}

// With no buffer length the buffer receives a pointer to the string itself.
TEST(LoadString, LengthZeroGivesAPointerToTheString) {
  LPCWSTR text = nullptr;
  const int length = LoadString(ProgramInstance(), 17, reinterpret_cast<LPWSTR>(&text), 0);
  ASSERT_EQ(length, 11);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text, static_cast<std::size_t>(length)), u"Diciassette");
}

// A block whose counts run past its end, at every length: nothing, and no read past the data.
TEST(LoadString, BlockCutShortGivesZero) {
  std::vector<std::uint8_t> block;
  for (const char16_t* text : {u"", u"Uno", u"Due"}) {
    const std::u16string s(text);
    block.push_back(static_cast<std::uint8_t>(s.size()));
    block.push_back(0);
    for (char16_t ch : s) {
      block.push_back(static_cast<std::uint8_t>(ch));
      block.push_back(0);
    }
  }
  for (std::size_t cut = 0; cut <= block.size(); ++cut) {
    const BuiltRes res =
        BuildRes({{.type = std::uint16_t{RT_STRING_N},
                   .name = std::uint16_t{1},
                   .data = std::vector<std::uint8_t>(
                       block.begin(), block.begin() + static_cast<std::ptrdiff_t>(cut))}});
    const ExactBytes image(res.bytes);
    HINSTANCE set = platform::resource::OpenResFile(image.span());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(Load(2, 64, set), cut == block.size() ? u"Due" : u"<none>") << "cut at " << cut;
    platform::resource::CloseResFile(set);
  }
}

}  // namespace
