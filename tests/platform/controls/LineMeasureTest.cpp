// Piecewise measuring against measuring whole substrings: the pieces must give the answers a
// full measurement would, at every width, including across the piece boundaries.
#include "controls/LineMeasure.h"

#include <gtest/gtest.h>

#include <string>

#include "gdi/Gdi.h"
#include "text/Text.h"

namespace norvale::test {

using namespace platform;
using namespace platform::controls;

namespace {

class LineMeasure : public ::testing::Test {
protected:
  void SetUp() override {
    m_dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(m_dc, nullptr);
    // Mixed widths and a few surrogate pairs, long enough to need several pieces.
    for (int i = 0; i < 40; ++i) m_text += u"Wil.lm \U0001F600MMii ";
  }
  void TearDown() override { DeleteDC(m_dc); }

  int Width(std::size_t from, std::size_t to) const {
    SIZE size{};
    GetTextExtentPoint32(m_dc, m_text.data() + from, static_cast<int>(to - from), &size);
    return size.cx;
  }
  bool InsidePair(std::size_t pos) const {
    return pos > 0 && pos < m_text.size() && m_text[pos] >= 0xDC00 && m_text[pos] <= 0xDFFF;
  }

  HDC m_dc = nullptr;
  std::u16string m_text;
};

TEST_F(LineMeasure, FitBeforeFindsTheLongestTailThatFits) {
  for (const std::size_t end : {std::size_t{0}, std::size_t{5}, std::size_t{63}, std::size_t{64},
                                std::size_t{65}, std::size_t{300}, m_text.size()}) {
    for (const int width : {0, 1, 7, 50, 120, 233, 5000}) {
      const std::size_t first = FitBefore(m_dc, m_text, end, width);
      ASSERT_LE(first, end);
      EXPECT_LE(Width(first, end), width) << "end " << end << " width " << width;
      EXPECT_FALSE(InsidePair(first) && first < end);
      // One character more (a pair counts as one) would not fit.
      if (first > 0) {
        const std::size_t wider = InsidePair(first - 1) ? first - 2 : first - 1;
        EXPECT_GT(Width(wider, end), width) << "end " << end << " width " << width;
      }
    }
  }
}

TEST_F(LineMeasure, RunCoversTheWidthAndNoMore) {
  for (const std::size_t start : {std::size_t{0}, std::size_t{3}, std::size_t{100}}) {
    for (const int width : {0, 10, 200, 1000}) {
      const std::vector<int> run = MeasureRun(m_dc, m_text, start, width);
      ASSERT_FALSE(run.empty());
      for (std::size_t i = 0; i < run.size(); ++i) {
        // The extent after the first half of a pair is that of the whole pair.
        const std::size_t to = InsidePair(start + i + 1) ? start + i + 2 : start + i + 1;
        EXPECT_EQ(run[i], Width(start, to)) << "start " << start << " unit " << i;
      }
      // It stops at the first unit that ends beyond the width.
      EXPECT_GT(run.back(), width);
      if (run.size() > 1) {
        EXPECT_LE(run[run.size() - 2], width);
      }
      EXPECT_EQ(FittingUnits(run, width), run.size() - 1);
    }
  }
  const std::vector<int> all = MeasureRun(m_dc, m_text, 0, 1 << 30);
  EXPECT_EQ(all.size(), m_text.size());
  EXPECT_EQ(all.back(), Width(0, m_text.size()));
}

TEST_F(LineMeasure, PositionAtPicksTheNearestBoundary) {
  const std::size_t start = 2;
  for (int x = 0; x < 150; ++x) {
    const std::size_t pos = PositionAt(m_dc, m_text, start, x);
    const int here = Width(start, pos);
    EXPECT_FALSE(InsidePair(pos)) << "x " << x;
    // No other boundary is nearer to x.
    for (std::size_t other = start; other < start + 40; ++other) {
      if (InsidePair(other)) continue;
      EXPECT_LE(std::abs(here - x), std::abs(Width(start, other) - x)) << "x " << x;
    }
  }
  EXPECT_EQ(PositionAt(m_dc, m_text, start, 1 << 30), m_text.size());
  EXPECT_EQ(PositionAt(m_dc, m_text, start, -5), start);
}

}  // namespace
}  // namespace norvale::test
