// Replays every saved fuzz finding (regressions/<target>/*) and the seeds made at build time from
// the program's resources through the body of their fuzz target, so a fault that was fixed stays
// fixed. Each file runs in a child process of its own, as a body aborts on a fault: the failure
// then names the file and the other files still run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "FuzzBodies.h"

namespace norvale::test {

// Names the target in test output, found by GoogleTest next to the type.
void PrintTo(const FuzzTarget& target, std::ostream* out) {
  *out << target.name;
}

}  // namespace norvale::test

namespace {

namespace fs = std::filesystem;

using norvale::test::FuzzTarget;

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files of a folder in name order; none when the folder does not exist.
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().filename() != "README.md") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzReplay : public testing::TestWithParam<FuzzTarget> {
protected:
  // Runs every file of the folder through the target's body; skips when there is none.
  static void Replay(const fs::path& folder) {
    const std::vector<fs::path> files = FilesIn(folder);
    if (files.empty()) GTEST_SKIP() << "nothing in " << folder;
    for (const fs::path& file : files) {
      SCOPED_TRACE(file.string());
      const std::vector<std::uint8_t> bytes = ReadFile(file);
      EXPECT_EXIT(
          {
            GetParam().body(bytes);
            std::exit(0);
          },
          testing::ExitedWithCode(0), "");
    }
  }
};

TEST_P(FuzzReplay, SavedFindingsRunClean) {
  Replay(fs::path(NORVALE_FUZZ_REGRESSIONS) / GetParam().name);
}

// The program's resources and the seed maker's own pictures and templates, which the bodies'
// checks must accept as they are.
TEST_P(FuzzReplay, SeedsRunClean) {
  const fs::path folder = fs::path(NORVALE_FUZZ_SEEDS) / GetParam().name;
  ASSERT_FALSE(FilesIn(folder).empty()) << "no seeds were made in " << folder;
  Replay(folder);
}

std::string TargetName(const testing::TestParamInfo<FuzzTarget>& target) {
  return std::string(target.param.name);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(norvale::test::kFuzzTargets),
                         TargetName);

}  // namespace
