// The scroll bar's geometry: a thumb proportional to the visible share that travels the whole
// track, a thumb drag that lands back on the row it shows, and what each part of the bar does.
#include <gtest/gtest.h>

#include "controls/ControlPaint.h"

namespace norvale::test {

using namespace platform;
using namespace platform::controls;

namespace {

constexpr RECT kBar{100, 0, 113, 200};  // 13 wide: arrows 13 high, a track of 174

int Length(const RECT& r) {
  return r.bottom - r.top;
}

TEST(ScrollBarLayout, ThumbShowsTheVisibleShareAndTravelsTheTrack) {
  const ScrollBarLayout first = LayoutScrollBar(kBar, 40, 10, 0);
  ASSERT_TRUE(first.enabled);
  EXPECT_EQ(first.up, (RECT{100, 0, 113, 13}));
  EXPECT_EQ(first.down, (RECT{100, 187, 113, 200}));
  EXPECT_EQ(Length(first.thumb), 174 * 10 / 40);
  EXPECT_EQ(first.thumb.top, first.track.top);
  const ScrollBarLayout last = LayoutScrollBar(kBar, 40, 10, 30);
  EXPECT_EQ(last.thumb.bottom, last.track.bottom);
  EXPECT_EQ(last.maxTop, 30);
  // A top beyond the last page shows the thumb at the end, not past it.
  EXPECT_EQ(LayoutScrollBar(kBar, 40, 10, 99).thumb, last.thumb);
}

TEST(ScrollBarLayout, LongListsKeepAThumbLargeEnoughToHold) {
  const ScrollBarLayout layout = LayoutScrollBar(kBar, 30000, 4, 15000);
  EXPECT_GE(Length(layout.thumb), 8);
  EXPECT_GT(layout.thumb.top, layout.track.top);
  EXPECT_LT(layout.thumb.bottom, layout.track.bottom);
}

TEST(ScrollBarLayout, DraggingTheThumbComesBackToItsRow) {
  for (const int count : {11, 40, 1000, 30000}) {
    const int maxTop = count - 10;
    for (int top = 0; top <= maxTop; top += std::max(1, maxTop / 37)) {
      const ScrollBarLayout layout = LayoutScrollBar(kBar, count, 10, top);
      const int back = TopForThumb(layout, layout.thumb.top);
      // The thumb moves in whole pixels, so a long list lands within one pixel's worth of rows.
      const int travel = Length(layout.track) - Length(layout.thumb);
      EXPECT_LE(std::abs(back - top), maxTop / travel + 1) << count << " rows, top " << top;
      EXPECT_EQ(LayoutScrollBar(kBar, count, 10, back).thumb, layout.thumb);
    }
  }
  const ScrollBarLayout layout = LayoutScrollBar(kBar, 40, 10, 0);
  EXPECT_EQ(TopForThumb(layout, -50), 0);
  EXPECT_EQ(TopForThumb(layout, 5000), 30);
}

TEST(ScrollBarLayout, EachPartOfTheBarHasItsAction) {
  const ScrollBarLayout layout = LayoutScrollBar(kBar, 40, 10, 10);
  const int x = 105;
  EXPECT_EQ(HitScrollBar(layout, {x, 5}), ScrollPart::LineUp);
  EXPECT_EQ(HitScrollBar(layout, {x, 195}), ScrollPart::LineDown);
  EXPECT_EQ(HitScrollBar(layout, {x, layout.thumb.top - 1}), ScrollPart::PageUp);
  EXPECT_EQ(HitScrollBar(layout, {x, layout.thumb.top}), ScrollPart::Thumb);
  EXPECT_EQ(HitScrollBar(layout, {x, layout.thumb.bottom - 1}), ScrollPart::Thumb);
  EXPECT_EQ(HitScrollBar(layout, {x, layout.thumb.bottom}), ScrollPart::PageDown);
  EXPECT_EQ(HitScrollBar(layout, {99, 5}), ScrollPart::None);
  EXPECT_EQ(HitScrollBar(layout, {113, 5}), ScrollPart::None);
}

TEST(ScrollBarLayout, EverythingInViewDisablesTheBar) {
  for (const int count : {0, 3, 10}) {
    const ScrollBarLayout layout = LayoutScrollBar(kBar, count, 10, 0);
    EXPECT_FALSE(layout.enabled);
    EXPECT_EQ(Length(layout.thumb), 0);
    EXPECT_EQ(HitScrollBar(layout, {105, 100}), ScrollPart::None);
  }
}

}  // namespace
}  // namespace norvale::test
