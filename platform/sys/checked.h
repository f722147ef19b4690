#pragma once
#include <cstdio>
#include <cstdlib>

// Preconditions of fast paths that trust their callers: checked in the test build only,
// where a caller's out-of-range access must fail a test instead of corrupting memory.
#if defined(VELNA_CHECKED)
#define VELNA_EXPECTS(cond)                                                             \
  do {                                                                                  \
    if (!(cond)) {                                                                      \
      std::fprintf(stderr, "%s:%d: precondition failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                     \
    }                                                                                   \
  } while (0)
#else
#define VELNA_EXPECTS(cond) ((void)0)
#endif
