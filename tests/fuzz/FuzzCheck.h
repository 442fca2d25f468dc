// The one way a fuzz body reports a fault it found by itself (a broken invariant, a leaked
// object): a line on standard error and abort, which both libFuzzer and a test run notice.
#pragma once

#include <cstdio>
#include <cstdlib>

#define NV_FUZZ_CHECK(condition, what)                                                          \
  do {                                                                                          \
    if (!(condition)) {                                                                         \
      std::fprintf(stderr, "fuzz check failed: %s (%s) at %s:%d\n", what, #condition, __FILE__, \
                   __LINE__);                                                                   \
      std::abort();                                                                             \
    }                                                                                           \
  } while (false)
