// CWinApp: the one application object (the last one made) and its name, which without a name
// of its own is the executable's file name without directory and extension.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/AfxApp.h"

namespace {

TEST(AppName, IsTheExecutablesFileNameWithoutDirectoryAndExtension) {
  struct Case {
    const char* path;
    std::u16string name;
  };
  const std::vector<Case> cases = {
      {"/a/b/Norvale.exe", u"Norvale"},
      {"/x/norvale", u"norvale"},
      {"norvale", u"norvale"},
      {"./norvale.exe", u"norvale"},
      {"/a.b/norvale", u"norvale"},                  // a dot in a directory is no extension
      {"/a/archive.tar.gz", u"archive.tar"},         // only the last extension goes
      {"/home/user/.norvale", u".norvale"},          // a leading dot starts no extension
      {"\\Windows\\Norvale.exe", u"Norvale"},        // the device's separator
      {"/opt/Norv\xC3\xA4le.exe", u"Norv\u00E4le"},  // UTF-8, as Linux names are
      {"/opt/\xE2\x9C\x8B\xF0\x9F\x91\x8B", u"\u270B\U0001F44B"},  // three and four bytes
      {"/opt/bad\xFFname", u"bad\uFFFDname"},                      // a byte that is no UTF-8
      {"/opt/cut\xC3", u"cut\uFFFD"},                              // a sequence cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CWinApp app;
    app.SetNameFromExecutable(c.path);
    ASSERT_NE(app.m_pszAppName, nullptr);
    EXPECT_EQ(std::u16string(app.m_pszAppName), c.name);
  }
}

TEST(AppName, ANameGivenToTheConstructorIsKept) {
  CWinApp app(u"Given");
  app.SetNameFromExecutable("/a/b/Norvale.exe");
  EXPECT_EQ(std::u16string(app.m_pszAppName), u"Given");
}

TEST(AppObject, TheLastOneMadeIsTheApplicationUntilItGoes) {
  EXPECT_EQ(AfxGetApp(), nullptr);
  {
    CWinApp first;
    EXPECT_EQ(AfxGetApp(), &first);
    CWinApp second;
    EXPECT_EQ(AfxGetApp(), &second);
  }
  EXPECT_EQ(AfxGetApp(), nullptr);
}

}  // namespace
