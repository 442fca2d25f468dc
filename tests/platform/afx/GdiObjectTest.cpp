// CGdiObject, CBitmap and CFont own the handle they hold: counted with gdi's live objects, a
// null handle is refused, Detach gives the handle away alive, DeleteObject and the destructor
// delete it, and nothing happens twice. CreatePointFont's LOGFONT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AfxTestIds.h"
#include "afx/AfxGdiObject.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"

namespace {

using platform::gdi::IsLiveObject;
using platform::gdi::LiveObjectCount;

// The caller owns the raw handle until a wrapper attaches it, and each call adds one to the live
// count. The null bits leave the pixels unspecified, which is fine since no test reads them.
HBITMAP NewBitmap() {
  return ::CreateBitmap(2, 2, 1, 32, nullptr);
}

TEST(GdiObjectOwnership, ANullHandleIsRefusedAndTheWrapperStaysEmpty) {
  // Counts are compared with this baseline, so objects already alive when the test starts do not
  // matter.
  const int start = LiveObjectCount();
  CBitmap bitmap;
  EXPECT_FALSE(bitmap.Attach(nullptr));
  EXPECT_EQ(bitmap.m_hObject, nullptr);
  EXPECT_FALSE(bitmap.DeleteObject()) << "nothing to delete";
  EXPECT_EQ(bitmap.Detach(), nullptr);

  // Refusing a null handle does not let go of the one already held.
  HBITMAP held = NewBitmap();
  ASSERT_TRUE(bitmap.Attach(held));
  EXPECT_FALSE(bitmap.Attach(nullptr));
  EXPECT_EQ(bitmap.m_hObject, held);
  EXPECT_TRUE(IsLiveObject(held));
  // Deleted by hand because the wrapper is still in scope at the count below; its destructor would
  // run too late.
  EXPECT_TRUE(bitmap.DeleteObject());
  EXPECT_EQ(LiveObjectCount(), start);
}

TEST(GdiObjectOwnership, TheDestructorDeletesWhatIsStillHeld) {
  const int start = LiveObjectCount();
  // Kept outside the block so the handle can still be asked about once the wrapper is gone.
  HBITMAP handle = NewBitmap();
  {
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(handle));
    EXPECT_EQ(static_cast<HBITMAP>(bitmap), handle);
    EXPECT_EQ(LiveObjectCount(), start + 1);
  }
  EXPECT_FALSE(IsLiveObject(handle));
  EXPECT_EQ(LiveObjectCount(), start);

  HFONT font = nullptr;
  {
    CFont wrapper;
    ASSERT_TRUE(wrapper.CreatePointFont(120, u"Garamond"));
    // The conversion only copies the handle out. The wrapper still owns it, so this copy goes dead
    // when the block ends.
    font = wrapper;
    EXPECT_TRUE(IsLiveObject(font));
  }
  EXPECT_FALSE(IsLiveObject(font));
  EXPECT_EQ(LiveObjectCount(), start);
}

TEST(GdiObjectOwnership, DetachGivesTheHandleAwayAlive) {
  const int start = LiveObjectCount();
  HGDIOBJ handle = nullptr;
  {
    // The block ends the wrapper before the checks below, which shows that its destructor leaves a
    // detached handle alone.
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(NewBitmap()));
    handle = bitmap.Detach();
    EXPECT_EQ(bitmap.m_hObject, nullptr);
    EXPECT_FALSE(bitmap.DeleteObject());
  }
  EXPECT_TRUE(IsLiveObject(handle));
  EXPECT_EQ(LiveObjectCount(), start + 1);
  // After Detach the deletion is the caller's job; without it the count would stay at start + 1.
  EXPECT_TRUE(::DeleteObject(handle));
  EXPECT_EQ(LiveObjectCount(), start);
}

TEST(GdiObjectOwnership, DeleteObjectDeletesOnceAndEmpties) {
  const int start = LiveObjectCount();
  CBitmap bitmap;
  HBITMAP handle = NewBitmap();
  ASSERT_TRUE(bitmap.Attach(handle));
  EXPECT_TRUE(bitmap.DeleteObject());
  EXPECT_EQ(bitmap.m_hObject, nullptr);
  EXPECT_FALSE(IsLiveObject(handle));
  EXPECT_FALSE(bitmap.DeleteObject());
  EXPECT_EQ(LiveObjectCount(), start);
}

TEST(GdiObjectOwnership, AttachingAgainReleasesTheOldHandleButNotTheSameOne) {
  const int start = LiveObjectCount();
  CBitmap bitmap;
  HBITMAP first = NewBitmap();
  // Both bitmaps exist before either is attached, so the second cannot reuse the first one's
  // handle value and make it look alive later.
  HBITMAP second = NewBitmap();
  ASSERT_TRUE(bitmap.Attach(first));
  ASSERT_TRUE(bitmap.Attach(second));
  EXPECT_FALSE(IsLiveObject(first)) << "the replaced handle is not leaked";
  EXPECT_EQ(LiveObjectCount(), start + 1);

  // If Attach deleted the held handle without comparing it to the new one, the wrapper would end
  // up holding a dead bitmap here.
  ASSERT_TRUE(bitmap.Attach(second));
  EXPECT_TRUE(IsLiveObject(second)) << "attaching the held handle again keeps it";
  EXPECT_EQ(bitmap.m_hObject, second);
  bitmap.DeleteObject();
  EXPECT_EQ(LiveObjectCount(), start);
}

TEST(GdiObjectOwnership, LoadBitmapHoldsAPictureOfTheProgramOrNothing) {
  const int start = LiveObjectCount();
  {
    CBitmap picture;
    ASSERT_TRUE(picture.LoadBitmap(IDB_AFX_PICTURE));
    BITMAP info{};
    // GetObject returns the number of bytes it stored, so a full-size result means the whole
    // structure was filled.
    ASSERT_EQ(::GetObject(picture.m_hObject, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);

    CBitmap missing;
    // AfxTestIds.h defines no picture with this id, 211.
    EXPECT_FALSE(missing.LoadBitmap(IDB_AFX_PICTURE + 1));
    EXPECT_EQ(missing.m_hObject, nullptr);
  }
  EXPECT_EQ(LiveObjectCount(), start);
}

// EXPECT rather than ASSERT, since ASSERT's bare return does not compile in a function that
// returns a value.
LOGFONT FontData(const CFont& font) {
  LOGFONT lf{};
  EXPECT_EQ(::GetObject(font.m_hObject, sizeof lf, &lf), static_cast<int>(sizeof lf));
  return lf;
}

TEST(PointFont, IsTheScreenHeightOfThePointSizeWithTheDefaultCharset) {
  struct Case {
    int tenths;
    LONG height;  // -(96 * tenths / 720): the screen has 96 pixels to the inch
  };
  // For 75 tenths, 96 * 75 / 720 is 10. All four cases divide evenly, so none depends on rounding.
  // A negative height asks for character height, not cell height.
  for (const Case& c : std::vector<Case>{{120, -16}, {90, -12}, {240, -32}, {75, -10}}) {
    SCOPED_TRACE(c.tenths);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(c.tenths, u"Garamond"));
    const LOGFONT lf = FontData(font);
    // Everything zero but the height, the character set and the face.
    EXPECT_EQ(lf.lfHeight, c.height);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfEscapement, 0);
    EXPECT_EQ(lf.lfOrientation, 0);
    EXPECT_EQ(lf.lfWeight, 0);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    // DEFAULT_CHARSET is 1, so a structure that was merely zeroed would fail here.
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(lf.lfOutPrecision, 0);
    EXPECT_EQ(lf.lfClipPrecision, 0);
    EXPECT_EQ(lf.lfQuality, 0);
    EXPECT_EQ(lf.lfPitchAndFamily, 0);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"Garamond");
  }
}

TEST(PointFont, TheFaceIsCutToTheRoomALogfontHas) {
  const std::u16string longName(40, u'g');
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(120, longName.c_str()));
  // LF_FACESIZE is 32 and counts the terminator, so 31 of the 40 letters remain.
  EXPECT_EQ(std::u16string(FontData(font).lfFaceName), longName.substr(0, LF_FACESIZE - 1));

  CFont unnamed;
  ASSERT_TRUE(unnamed.CreatePointFont(120, nullptr));
  EXPECT_EQ(std::u16string(FontData(unnamed).lfFaceName), u"");
}

TEST(PointFont, MakingAnotherFontReleasesTheFirst) {
  const int start = LiveObjectCount();
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(120, u"Garamond"));
  HGDIOBJ first = font.m_hObject;
  ASSERT_TRUE(font.CreatePointFont(90, u"Tahoma"));
  EXPECT_FALSE(IsLiveObject(first));
  // One font, not two: the wrapper owns only the newer one.
  EXPECT_EQ(LiveObjectCount(), start + 1);
}

}  // namespace
