// An executable linked without resources: it links (the references to the embedded bytes are
// weak), and its own resource set is there but empty.
#include <gtest/gtest.h>

#include "resource/Resource.h"

namespace {

using platform::resource::ProgramInstance;

TEST(NoResources, TheProgramSetIsEmpty) {
  ASSERT_NE(ProgramInstance(), nullptr);
  EXPECT_EQ(platform::resource::Find(ProgramInstance(), RT_RCDATA_N, 1), std::nullopt);
  EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(1), RT_VERSION), nullptr);
  EXPECT_EQ(LoadBitmap(ProgramInstance(), MAKEINTRESOURCE(130)), nullptr);
  EXPECT_EQ(LoadIcon(ProgramInstance(), MAKEINTRESOURCE(128)), nullptr);
  char16_t buffer[8] = {u'#'};
  EXPECT_EQ(LoadString(ProgramInstance(), 1, buffer, 8), 0);
}

}  // namespace
