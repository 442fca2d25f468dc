// The edit's rules without a window: the limit on insertion, what a pasted text keeps, caret
// movement and deletion over surrogate pairs.
#include "controls/EditBuffer.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace norvale::test {

using namespace platform;
using namespace platform::controls;

namespace {

// One replacement: the buffer before it, the inserted text, and the buffer, answer and caret
// expected after it. Positions, limit and caret count UTF-16 units, so a surrogate pair takes two.
struct InsertCase {
  const char* name;
  std::u16string text;
  // The anchor may lie after the caret, as in the 4, 1 case, which selects units 1 to 3 backwards.
  std::size_t anchor, caret;
  std::size_t limit;
  std::u16string insert;
  std::u16string expected;
  EditBuffer::Insert result;
  std::size_t caretAfter;
};

// Names the case in test output, rather than its bytes.
void PrintTo(const InsertCase& c, std::ostream* os) {
  *os << c.name;
}

class EditInsert : public ::testing::TestWithParam<InsertCase> {};

// The order of the setup matters: setting the text puts the caret at the start, so the selection
// has to come after it. Even a refused insertion must leave no selection.
TEST_P(EditInsert, KeepsTheWholeWithinTheLimit) {
  const InsertCase& c = GetParam();
  EditBuffer buffer;
  buffer.SetLimit(c.limit);
  buffer.SetText(c.text);
  buffer.Select(c.anchor, c.caret);
  EXPECT_EQ(buffer.ReplaceSelection(c.insert), c.result);
  EXPECT_EQ(buffer.Text(), c.expected);
  EXPECT_EQ(buffer.Caret(), c.caretAfter);
  EXPECT_FALSE(buffer.HasSelection());
}

// With "abcde", units 1 to 3 selected and a limit of 5, removal leaves 2 units and room for 3, so
// "XYZ" goes in, "W" is dropped and the caret stands at 1 + 3 = 4. With "ab" and a limit of 3
// there is room for one unit, but the pair needs two; nothing is inserted, so the answer is
// Refused, not Truncated.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditInsert,
    ::testing::Values(InsertCase{"IntoTheMiddle", u"abcd", 2, 2, 10, u"XY", u"abXYcd",
                                 EditBuffer::Insert::Whole, 4},
                      InsertCase{"OverABackwardSelection", u"abcdef", 4, 1, 10, u"Z", u"aZef",
                                 EditBuffer::Insert::Whole, 2},
                      InsertCase{"UpToTheLimitExactly", u"abc", 3, 3, 5, u"de", u"abcde",
                                 EditBuffer::Insert::Whole, 5},
                      InsertCase{"CutAtTheLimit", u"abc", 3, 3, 5, u"defgh", u"abcde",
                                 EditBuffer::Insert::Truncated, 5},
                      InsertCase{"RefusedAtTheLimit", u"abcde", 5, 5, 5, u"f", u"abcde",
                                 EditBuffer::Insert::Refused, 5},
                      // The selection is removed before the room is counted.
                      InsertCase{"SelectionMakesRoom", u"abcde", 1, 4, 5, u"XYZW", u"aXYZe",
                                 EditBuffer::Insert::Truncated, 4},
                      // A text set beyond the limit refuses further input but keeps what it has.
                      InsertCase{"TextAlreadyOverTheLimit", u"abcdefg", 7, 7, 5, u"h", u"abcdefg",
                                 EditBuffer::Insert::Refused, 7},
                      // A cut never leaves half a surrogate pair behind.
                      InsertCase{"CutBeforeASurrogatePair", u"ab", 2, 2, 3, u"\U0001F600", u"ab",
                                 EditBuffer::Insert::Refused, 2},
                      InsertCase{"CutAfterAWholePair", u"a", 1, 1, 3, u"\U0001F600x",
                                 u"a\U0001F600", EditBuffer::Insert::Truncated, 3}),
    [](const auto& param) { return std::string(param.param.name); });

// The limit binds insertion alone: 17 units go in whole under a limit of 3.
TEST(EditBuffer, SetTextIgnoresTheLimitAndPutsTheCaretAtTheStart) {
  EditBuffer buffer;
  buffer.SetLimit(3);
  buffer.SetText(u"longer than three");
  EXPECT_EQ(buffer.Text(), u"longer than three");
  EXPECT_EQ(buffer.Caret(), 0u);
  EXPECT_EQ(buffer.Anchor(), 0u);
}

// A new buffer starts at 30000. Zero selects the upper bound instead of making an edit that
// refuses everything.
TEST(EditBuffer, LimitZeroMeansAsMuchAsPossible) {
  EditBuffer buffer;
  EXPECT_EQ(buffer.Limit(), 30000u);
  buffer.SetLimit(0);
  EXPECT_EQ(buffer.Limit(), kMaxEditLimit);
}

struct LineCase {
  std::u16string pasted;
  std::u16string kept;
};

class PastedLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(PastedLine, StopsAtTheFirstBreakAndDropsNulls) {
  EXPECT_EQ(SingleLine(GetParam().pasted), GetParam().kept);
}

// Texts with embedded nulls carry an explicit length, since building from the literal alone would
// stop at the first null. In the four units a, null, line feed, b, the null is skipped and the
// line feed ends the line, leaving "a".
INSTANTIATE_TEST_SUITE_P(Cases, PastedLine,
                         ::testing::Values(LineCase{u"plain", u"plain"},
                                           LineCase{u"one\r\ntwo", u"one"},
                                           LineCase{u"one\ntwo", u"one"},
                                           LineCase{u"one\rtwo", u"one"}, LineCase{u"\nafter", u""},
                                           LineCase{std::u16string(u"a\0b\0c", 5), u"abc"},
                                           LineCase{std::u16string(u"a\0\nb", 4), u"a"},
                                           LineCase{std::u16string(u"\0\0", 2), u""}));

TEST(EditBuffer, CaretMovesOverASurrogatePairAsOneCharacter) {
  EditBuffer buffer;
  buffer.SetText(u"a\U0001F600b");  // units: a, high, low, b
  EXPECT_EQ(buffer.NextPosition(1), 3u);
  EXPECT_EQ(buffer.PreviousPosition(3), 1u);
  EXPECT_EQ(buffer.NextPosition(0), 1u);
  EXPECT_EQ(buffer.PreviousPosition(4), 3u);
  // Unit 2 is the low half, so the position snaps back to the pair's start at 1.
  EXPECT_EQ(buffer.CharStart(2), 1u);
  // A position beyond the text is clamped to its length.
  EXPECT_EQ(buffer.CharStart(99), 4u);
}

TEST(EditBuffer, DeletionTakesTheSelectionOrOneCharacter) {
  EditBuffer buffer;
  buffer.SetText(u"a\U0001F600bc");
  // Position 3 is just after the pair; deleting backward removes units 1 and 2 and leaves the
  // caret at 1.
  buffer.MoveTo(3, false);
  EXPECT_TRUE(buffer.DeleteBackward());  // the whole pair
  EXPECT_EQ(buffer.Text(), u"abc");
  EXPECT_EQ(buffer.Caret(), 1u);
  EXPECT_TRUE(buffer.DeleteForward());
  EXPECT_EQ(buffer.Text(), u"ac");
  buffer.MoveTo(2, false);
  EXPECT_FALSE(buffer.DeleteForward());  // nothing after the end
  // The caret is at 0, where deleting backward would normally find nothing; the selection is what
  // makes it succeed below.
  buffer.Select(2, 0);
  EXPECT_EQ(buffer.SelectedText(), u"ac");
  EXPECT_TRUE(buffer.DeleteBackward());
  EXPECT_EQ(buffer.Text(), u"");
  EXPECT_FALSE(buffer.DeleteBackward());
}

TEST(EditBuffer, ShiftMovementKeepsTheAnchor) {
  EditBuffer buffer;
  buffer.SetText(u"hello");
  buffer.MoveTo(4, false);
  // Passing true moves only the caret, so anchor 4 and caret 1 select units 1 to 3; passing false,
  // as below, drops the selection.
  buffer.MoveTo(1, true);
  EXPECT_EQ(buffer.Anchor(), 4u);
  EXPECT_EQ(buffer.SelStart(), 1u);
  EXPECT_EQ(buffer.SelEnd(), 4u);
  EXPECT_EQ(buffer.SelectedText(), u"ell");
  buffer.MoveTo(2, false);
  EXPECT_FALSE(buffer.HasSelection());
}

}  // namespace
}  // namespace norvale::test
