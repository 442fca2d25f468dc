// AfxMessageBox: a modal box owned by the active window, captioned with the application's name,
// with MB_SETFOREGROUND added and the exclamation icon given to a type that has no icon.
#include <vector>

#include "AfxTestSupport.h"

namespace {

using namespace norvale::test;

class AfxMessageBoxTest : public PlainWindowTest {
protected:
  void SetUp() override {
    PlainWindowTest::SetUp();
    active = Popup(RECT{0, 0, 240, 320});
    ASSERT_EQ(::GetActiveWindow(), active);
  }
  HWND active = nullptr;
};

TEST_F(AfxMessageBoxTest, AddsTheForegroundFlagAndAnIconOnlyWhereNoneIsGiven) {
  struct Case {
    UINT given;
    UINT shown;
  };
  const std::vector<Case> cases = {
      {MB_OK, MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND},
      {MB_OK | MB_ICONINFORMATION, MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND},
      {MB_OK | MB_ICONERROR, MB_OK | MB_ICONERROR | MB_SETFOREGROUND},
      {MB_OK | MB_ICONQUESTION, MB_OK | MB_ICONQUESTION | MB_SETFOREGROUND},
      {MB_OK | MB_ICONEXCLAMATION, MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND},
      {MB_OK | MB_SETFOREGROUND, MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << c.given);
    std::vector<SeenBox> boxes;
    ThenAnswerBox(&boxes);
    EXPECT_EQ(AfxMessageBox(u"Must select one row", c.given, 0), IDOK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type, c.shown);
    EXPECT_EQ(boxes[0].text, u"Must select one row");
    EXPECT_EQ(boxes[0].caption, kAppName);
    EXPECT_EQ(boxes[0].owner, active);
    EXPECT_TRUE(::IsWindowEnabled(active));
    EXPECT_EQ(StepsLeft(), 0u);
  }
}

}  // namespace
