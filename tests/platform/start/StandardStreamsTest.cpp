// A program started with its standard streams closed gets /dev/null on them, so the first
// descriptor it opens is never 0, 1 or 2.
#include "start/StandardStreams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace norvale::test {

using namespace platform;
using namespace platform::start;
namespace {

TEST(StandardStreams, ClosedOnesAreOpenedOnDevNullAndOpenOnesKept) {
  struct stat null {};
  ASSERT_EQ(::stat("/dev/null", &null), 0);
  // Each case closes some of the three in a child of its own.
  for (const int closedMask : {0b111, 0b110, 0b010, 0b000}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int keep = ::dup(1);  // what standard output was, to compare with afterwards
      struct stat before {};
      ::fstat(1, &before);
      for (int fd = 0; fd <= 2; ++fd)
        if ((closedMask & (1 << fd)) != 0) ::close(fd);
      OpenClosedStandardStreams();
      int failures = 0;
      for (int fd = 0; fd <= 2; ++fd) {
        struct stat now {};
        if (::fstat(fd, &now) != 0) {
          ++failures;
          continue;
        }
        const bool isNull = now.st_rdev == null.st_rdev && S_ISCHR(now.st_mode);
        if ((closedMask & (1 << fd)) != 0 && !isNull) ++failures;
        if (fd == 1 && (closedMask & 2) == 0 && now.st_ino != before.st_ino) ++failures;
      }
      // The next descriptor opened is above the three.
      const int next = ::open("/dev/null", O_RDONLY);
      if (next <= 2 || next == keep) ++failures;
      ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "closed mask " << closedMask;
  }
}

}  // namespace
}  // namespace norvale::test
