// The install information file a build makes in the temp folder, as another build beside it
// finds it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include "install/packager/packager_workers.h"
#include "tests/install/support/packager_fixture.h"

namespace velna::install {
namespace {

// The file is held, locked, from its making to the build's end: a build that starts beside it
// once it has stood past the minute a fresh one is spared leaves it, after each step.
TEST(PackagerInfoFile, ABuildsInformationFileStaysLockedForTheWholeBuild) {
  testing::PackagerFixture f;
  f.MakeGameFolder();
  f.SetDefaultCommandLine();
  f.boxes.Expect(ui::MsgAnswer::Ok);
  std::vector<int> looked;
  ASSERT_EQ(f.Build([&](int phase) {
    looked.push_back(phase);
    const std::vector<std::string> ours = f.TempFiles();
    ASSERT_EQ(ours.size(), 1u);
    const struct timespec past[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (f.temp / ours[0]).c_str(), past, 0), 0);
    PackagerContext other;
    ASSERT_EQ(CreateInfoFile(other), 1);
    EXPECT_EQ(f.TempFiles().size(), 2u) << "this build's file stays beside the other's";
    DeleteInfoFile(other);
    EXPECT_EQ(f.TempFiles(), ours);
  }),
            1);
  EXPECT_EQ(looked, (std::vector<int>{1, 2}));
  EXPECT_TRUE(f.TempFiles().empty()) << "removed at the end";
}

}  // namespace
}  // namespace velna::install
