// Device contexts: defaults and attributes, origin and viewport, the clip box and its
// accessors, SaveDC/RestoreDC, memory DCs, and stale DC handles.
#include <gtest/gtest.h>

#include <algorithm>

#include "GdiTestSupport.h"

using namespace norvale::test;
using platform::gdi::ClipOf;
using platform::gdi::OriginOf;
using platform::gdi::TargetOf;

namespace {

// Checks the state a device context carries and how drawing and clipping follow from it. Most
// tests wrap a small surface in a DC, change an attribute, the origin or the clip, then read the
// state back through the getters or through the pixels. Clip and origin are compared in surface
// coordinates through ClipOf and OriginOf, while GetClipBox answers in logical ones, which are the
// surface coordinates minus the origin. The save tests depend on the order of SaveDC and RestoreDC
// calls, since levels form a stack. The last tests cover DCs that draw into a selected bitmap and
// handles that outlive their DC.
TEST(DcAttributes, DefaultsAndSettersReturnThePreviousValue) {
  SurfaceWithDc s;
  EXPECT_EQ(GetTextColor(s.dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(s.dc), RGB(255, 255, 255));
  EXPECT_EQ(GetBkMode(s.dc), OPAQUE);
  EXPECT_EQ(GetCurrentObject(s.dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(s.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SetTextColor(s.dc, RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(GetTextColor(s.dc), RGB(1, 2, 3));
  EXPECT_EQ(SetBkColor(s.dc, RGB(4, 5, 6)), RGB(255, 255, 255));
  EXPECT_EQ(SetBkMode(s.dc, TRANSPARENT), OPAQUE);
  // An unknown mode returns 0 and must leave the earlier one in place, which the next line
  // confirms.
  EXPECT_EQ(SetBkMode(s.dc, 7), 0);
  EXPECT_EQ(GetBkMode(s.dc), TRANSPARENT);
  EXPECT_EQ(GetDeviceCaps(s.dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(s.dc, LOGPIXELSY), 96);
}

TEST(DcOrigin, BaseOriginAndViewportAddUp) {
  SurfaceWithDc s(10, 10, kWhite, {3, 2});
  EXPECT_EQ(OriginOf(s.dc), (POINT{3, 2}));
  POINT old{-1, -1};
  EXPECT_TRUE(SetViewportOrgEx(s.dc, 1, 4, &old));
  EXPECT_EQ(old, (POINT{0, 0}));
  // The base origin (3, 2) plus the viewport (1, 4).
  EXPECT_EQ(OriginOf(s.dc), (POINT{4, 6}));
  SetPixel(s.dc, 0, 0, RGB(255, 0, 0));
  EXPECT_EQ(s.surface.at(4, 6), kRed);
  EXPECT_EQ(GetPixel(s.dc, 0, 0), RGB(255, 0, 0));
  // The clip box is in logical coordinates: the surface shifted by the origin.
  RECT box{};
  EXPECT_EQ(GetClipBox(s.dc, &box), SIMPLEREGION);
  // The 10 x 10 surface minus the origin (4, 6): 0 - 4 to 10 - 4 across, 0 - 6 to 10 - 6 down.
  EXPECT_EQ(box, (RECT{-4, -6, 6, 4}));
  SetViewportOrgEx(s.dc, 0, 0, &old);
  // Only the viewport part is reported, not its sum with the base origin.
  EXPECT_EQ(old, (POINT{1, 4}));
}

TEST(DcClip, SurfaceDcClipIsCutToTheSurface) {
  SurfaceWithDc s(10, 10, kWhite, {0, 0}, {-5, 2, 30, 8});
  // Left -5 and right 30 are cut to 0 and 10; top and bottom already lie within the surface.
  EXPECT_EQ(ClipOf(s.dc), (RECT{0, 2, 10, 8}));
  EXPECT_EQ(TargetOf(s.dc), &s.surface);
}

TEST(DcClip, IntersectNarrowsInLogicalCoordinates) {
  SurfaceWithDc s(10, 10, kWhite, {2, 2});
  EXPECT_EQ(IntersectClipRect(s.dc, 1, 1, 5, 4), SIMPLEREGION);
  // The logical rectangle shifted by the origin (2, 2).
  EXPECT_EQ(ClipOf(s.dc), (RECT{3, 3, 7, 6}));
  RECT box{};
  GetClipBox(s.dc, &box);
  EXPECT_EQ(box, (RECT{1, 1, 5, 4}));
  // Shifted by the origin this starts at (22, 22), outside both the surface and the current clip,
  // so nothing is left.
  EXPECT_EQ(IntersectClipRect(s.dc, 20, 20, 30, 30), NULLREGION);
  EXPECT_EQ(ClipOf(s.dc), (RECT{0, 0, 0, 0}));
  const RECT all{-100, -100, 100, 100};
  FillRect(s.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // With an empty clip, a fill far larger than the surface must leave all 10 x 10 pixels white.
  EXPECT_EQ(std::count(s.surface.pixels.begin(), s.surface.pixels.end(), kWhite), 100);
}

TEST(DcClip, ExcludedHoleMakesAComplexRegionWithExactVisibleRects) {
  SurfaceWithDc s(6, 6);
  EXPECT_EQ(ExcludeClipRect(s.dc, 2, 2, 4, 4), COMPLEXREGION);
  EXPECT_EQ(ClipOf(s.dc), (RECT{0, 0, 6, 6}));  // the box alone does not show the hole
  int area = 0;
  for (const RECT& r : platform::gdi::VisibleRectsOf(s.dc)) {
    area += (r.right - r.left) * (r.bottom - r.top);
  }
  // The visible pieces may be cut in more than one way, so the test checks their total area and
  // not the pieces themselves.
  EXPECT_EQ(area, 36 - 4);
  // Inverting everything must touch each visible pixel exactly once: overlapping pieces would
  // invert some twice.
  const RECT all{0, 0, 6, 6};
  InvertRect(s.dc, &all);
  EXPECT_EQ(Picture(s.surface, {{kWhite, '.'}, {kBlack, '#'}}), Rows({"######",  //
                                                                      "######",  //
                                                                      "##..##",  //
                                                                      "##..##",  //
                                                                      "######",  //
                                                                      "######"}));
}

TEST(DcSave, RestoreBringsBackAttributesObjectsClipAndOrigin) {
  SurfaceWithDc s;
  const HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  EXPECT_EQ(SaveDC(s.dc), 1);
  SelectObject(s.dc, brush);
  SetTextColor(s.dc, RGB(9, 9, 9));
  SetViewportOrgEx(s.dc, 2, 2, nullptr);
  // The viewport is already (2, 2) here, so this clips to (2, 2) to (5, 5) on the surface.
  IntersectClipRect(s.dc, 0, 0, 3, 3);
  EXPECT_EQ(SaveDC(s.dc), 2);
  SetBkMode(s.dc, TRANSPARENT);
  // A negative level counts back from the newest save, so this undoes only what followed the
  // second SaveDC.
  EXPECT_TRUE(RestoreDC(s.dc, -1));
  EXPECT_EQ(GetBkMode(s.dc), OPAQUE);
  EXPECT_EQ(ClipOf(s.dc), (RECT{2, 2, 5, 5}));
  // A positive level is the number SaveDC returned. Restoring it also drops it, so no saved level
  // remains for the calls below.
  EXPECT_TRUE(RestoreDC(s.dc, 1));
  EXPECT_EQ(GetCurrentObject(s.dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetTextColor(s.dc), RGB(0, 0, 0));
  EXPECT_EQ(OriginOf(s.dc), (POINT{0, 0}));
  EXPECT_EQ(ClipOf(s.dc), (RECT{0, 0, 10, 10}));
  EXPECT_FALSE(RestoreDC(s.dc, 1));  // that level is gone
  EXPECT_FALSE(RestoreDC(s.dc, -1));
  EXPECT_FALSE(RestoreDC(s.dc, 0));
  // Succeeds because the restore put the stock brush back, so the DC no longer holds this one.
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(DcSave, RestoreReselectsTheSavedBitmapOfAMemoryDc) {
  const HBITMAP a = CreateCompatibleBitmap(nullptr, 2, 2);
  const HBITMAP b = CreateCompatibleBitmap(nullptr, 3, 3);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ original = SelectObject(dc, a);
  SaveDC(dc);
  SelectObject(dc, b);
  // Selecting a bitmap sets the clip to that bitmap's size, so a restore has to bring back both
  // together.
  EXPECT_EQ(ClipOf(dc), (RECT{0, 0, 3, 3}));
  ASSERT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), a);
  EXPECT_EQ(ClipOf(dc), (RECT{0, 0, 2, 2}));
  EXPECT_TRUE(DeleteObject(b));   // no longer selected
  EXPECT_FALSE(DeleteObject(a));  // selected again
  SelectObject(dc, original);
  EXPECT_TRUE(DeleteObject(a));
  DeleteDC(dc);
}

TEST(MemoryDc, TargetIsTheSelectedBitmapStartingWithOnePixel) {
  const HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(TargetOf(dc), nullptr);
  // A new memory DC already has a 1 x 1 bitmap selected, so it has a target before the test
  // selects one.
  EXPECT_EQ(TargetOf(dc)->width, 1);
  EXPECT_EQ(ClipOf(dc), (RECT{0, 0, 1, 1}));
  const HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 5, 4);
  const HGDIOBJ original = SelectObject(dc, bitmap);
  EXPECT_EQ(TargetOf(dc), platform::gdi::BitmapPixels(bitmap));
  EXPECT_EQ(ClipOf(dc), (RECT{0, 0, 5, 4}));
  // The last pixel of the 5 x 4 bitmap, to show that the whole of it can be drawn on.
  SetPixel(dc, 4, 3, RGB(0, 0, 255));
  EXPECT_EQ(platform::gdi::BitmapPixels(bitmap)->at(4, 3), kBlue);
  SelectObject(dc, original);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST(StaleDc, DeletedDcIsRefusedEverywhere) {
  // Counts are compared with this starting value, because other DCs may be alive when the test
  // runs.
  const int dcs = platform::gdi::LiveDcCount();
  platform::gdi::Surface surface(4, 4);
  const HDC dc = platform::gdi::CreateSurfaceDC(&surface, {0, 0}, {0, 0, 4, 4});
  EXPECT_EQ(platform::gdi::LiveDcCount(), dcs + 1);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(platform::gdi::LiveDcCount(), dcs);
  // If a handle were matched by its slot alone, the old one would now reach this new DC and the
  // calls below would act on it.
  const HDC reused = CreateCompatibleDC(nullptr);  // may take the same slot
  const RECT all{0, 0, 4, 4};
  EXPECT_EQ(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  // The surface belongs to the test and outlives the DC, so it can still be read to show that
  // nothing was drawn.
  EXPECT_EQ(surface.at(0, 0), kWhite);
  EXPECT_EQ(TargetOf(dc), nullptr);
  EXPECT_EQ(ClipOf(dc), (RECT{0, 0, 0, 0}));
  EXPECT_EQ(GetTextColor(dc), CLR_INVALID);
  EXPECT_EQ(SaveDC(dc), 0);
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_TRUE(DeleteDC(reused));
  EXPECT_EQ(platform::gdi::CreateSurfaceDC(nullptr, {0, 0}, {0, 0, 1, 1}), nullptr);
}

}  // namespace
