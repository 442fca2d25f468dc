// The instance name: the device's path rule (backslash = slash), FNV-1a, and a name that stays
// a plain file name whatever the path holds.
#include "instance/InstanceName.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "InstanceTestSupport.h"

namespace norvale::test {

using namespace platform;
using namespace platform::instance;
namespace {

using namespace std::string_view_literals;

TEST(InstanceName, IsFnv1aOfThePath) {
  // Reference vectors of 64-bit FNV-1a.
  EXPECT_EQ(InstanceName(""), "norvale-cbf29ce484222325");
  // A single byte is enough to tell FNV-1a, which xors before it multiplies, from FNV-1, which
  // multiplies first.
  EXPECT_EQ(InstanceName("a"), "norvale-af63dc4c8601ec8c");
  EXPECT_EQ(InstanceName("foobar"), "norvale-85944171f73967e8");
}

TEST(InstanceName, BackslashesAreSlashes) {
  EXPECT_EQ(InstanceName("\\Program Files\\Norvale\\norvale.exe"),
            InstanceName("/Program Files/Norvale/norvale.exe"));
  // Mixed separators: each backslash is mapped on its own, not only in a path that uses nothing
  // else.
  EXPECT_EQ(InstanceName("/opt\\norvale/bin\\norvale"), InstanceName("/opt/norvale/bin/norvale"));
}

TEST(InstanceName, DifferentExecutablesGetDifferentNames) {
  // Near misses: one more character, another case, a trailing slash, another folder. None of these
  // may be normalised away before hashing.
  const std::string_view paths[] = {"/usr/bin/norvale", "/usr/bin/norvale2", "/USR/bin/norvale",
                                    "/usr/bin/norvale/", "/usr/local/bin/norvale"};
  // Starting j at i + 1 compares each of the ten pairs once and no path with itself.
  for (std::size_t i = 0; i < std::size(paths); ++i)
    for (std::size_t j = i + 1; j < std::size(paths); ++j)
      EXPECT_NE(InstanceName(paths[i]), InstanceName(paths[j])) << paths[i] << " / " << paths[j];
}

TEST(InstanceName, AnyPathGivesAPlainFileName) {
  // Named, because the array below holds only views and a temporary string would be gone before
  // the loop reads it.
  const std::string longPath(5000, '/');
  const std::string_view paths[] = {"../../../etc/passwd",
                                    "/tmp/../../root/.ssh/id_rsa",
                                    "a\nb\rc\td",
                                    "\xff\xfe\x80/..\\..",
                                    "with\0nul"sv,
                                    "/",
                                    longPath};
  for (std::string_view path : paths) {
    const std::string name = InstanceName(path);
    // Passes only for exactly 24 characters, the prefix and 16 lowercase hex digits, so no slash,
    // dot or null can get through.
    EXPECT_TRUE(IsPlainInstanceName(name)) << name;
  }
  // The bytes after an embedded null count too.
  EXPECT_NE(InstanceName("with\0nul"sv), InstanceName("with"));
}

TEST(RunningExecutablePath, IsThisTestProgram) {
  const std::string path = RunningExecutablePath();
  ASSERT_FALSE(path.empty());
  // canonical() follows the /proc link to the real file, so the path must come back with its links
  // resolved.
  EXPECT_EQ(path, std::filesystem::canonical("/proc/self/exe").string());
  // Tied to the test binary's file name: renaming the build target fails here.
  EXPECT_EQ(std::filesystem::path(path).filename(), "instance_test");
}

}  // namespace
}  // namespace norvale::test
