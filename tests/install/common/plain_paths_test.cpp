#include "install/common/plain_paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "install/common/install_limits.h"
#include "tests/support/descriptors.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

namespace fs = std::filesystem;

// A path made plain as the system resolves it: "." and empty parts dropped, ".." behind a
// missing folder taken back a part, behind a link to where the link's target's parent is. The
// folders a ".." is asked of are opened and closed again: a typed folder leaks no descriptor.
TEST(PlainPaths, APathIsMadePlainAsTheSystemResolvesIt) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "real" / "deep");
  fs::create_directory_symlink(dir / "real" / "deep", dir / "link");
  // What the system answers for an existing folder is its canonical path.
  const std::string d = dir.Path().string(), c = fs::canonical(dir.Path()).string();
  struct Row {
    std::string path;
    std::string plain;  // empty: refused
  } rows[] = {
      {"/", "/"},
      {"/..", "/"},
      {"//a//./b/", "/a/b"},
      {"/a/.b/..c/...", "/a/.b/..c/..."},  // dots that are names
      {"/proc/../x", "/x"},               // a ".." that reaches the root
      {d + "/missing/../x", d + "/x"},
      {d + "/real/deep/../../x", c + "/x"},
      {d + "/link/../x", c + "/real/x"},
      {d + "/link/./sub/../../y", c + "/real/y"},
      {"relative/path", ""},
      {"/" + std::string(kSystemPathSize, 'a'), ""},
  };
  const int free_before = testsupport::LowestFreeDescriptor();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path.substr(0, 80));
    char out[kSystemPathSize];
    const int ok = PlainSystemPath(r.path.c_str(), out, sizeof out);
    EXPECT_EQ(testsupport::LowestFreeDescriptor(), free_before) << "a descriptor left open";
    EXPECT_EQ(ok, r.plain.empty() ? 0 : 1);
    if (ok) {
      EXPECT_EQ(std::string(out), r.plain);
    }
  }
  // In place, and refused when the plain path does not fit.
  char in_place[kSystemPathSize];
  std::snprintf(in_place, sizeof in_place, "%s/link/../x", d.c_str());
  ASSERT_EQ(PlainSystemPath(in_place, in_place, sizeof in_place), 1);
  EXPECT_EQ(std::string(in_place), c + "/real/x");
  char small[4];
  EXPECT_EQ(PlainSystemPath("/abcd", small, sizeof small), 0);
}

}  // namespace
}  // namespace velna::install
