// Helper programs run with their arguments as given: no shell reads them.
#include "platform/sys/program_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace velna::sys {
namespace {

class ProgramRun : public ::testing::Test {
 protected:
  ProgramRun() {
    if (const char* p = std::getenv("PATH")) old_path_ = p;
  }
  ~ProgramRun() override { setenv("PATH", old_path_.c_str(), 1); }
  std::string Script(const std::string& name, const std::string& body) {
    const std::string file = (dir / name).string();
    std::ofstream(file) << "#!/bin/sh\n" << body;
    chmod(file.c_str(), 0755);
    return file;
  }
  testsupport::TempDir dir;

 private:
  std::string old_path_;
};

TEST_F(ProgramRun, ArgumentsArriveAsGivenAndTheEnvironmentIsPutOver) {
  const std::string echo = Script("echo_args", "printf '[%s]\\n' \"$@\"\necho \"LC_ALL=$LC_ALL\"\nexit 4\n");
  setenv("VELNA_KEPT", "kept", 1);
  const std::vector<std::string> args = {"--text=a b; $(touch x) `id` & <i>", "--title=\"q\"", "", "한글"};
  const auto run = RunProgram(echo, args, {"LC_ALL=C.UTF-8"});
  ASSERT_TRUE(run);
  EXPECT_EQ(run->exit_code, 4);
  EXPECT_EQ(run->out, "[--text=a b; $(touch x) `id` & <i>]\n[--title=\"q\"]\n[]\n[한글]\nLC_ALL=C.UTF-8\n");
  EXPECT_FALSE(std::ifstream(dir / "x").good()) << "no shell ran the text";

  const std::string env = Script("env_of", "echo \"$VELNA_KEPT\"\n");
  const auto kept = RunProgram(env, {});
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->out, "kept\n");
  EXPECT_EQ(kept->exit_code, 0);
  unsetenv("VELNA_KEPT");
}

TEST_F(ProgramRun, OutputIsBoundedAndAMissingProgramIsNotRun) {
  const std::string loud = Script("loud", "i=0\nwhile [ $i -lt 2000 ]; do echo 0123456789; i=$((i+1)); done\n");
  const auto run = RunProgram(loud, {}, {}, 100);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->out.size(), 100u);
  EXPECT_EQ(run->exit_code, 0) << "the rest was read, so it ended";
  EXPECT_FALSE(RunProgram((dir / "none").string(), {}));
  const std::string killed = Script("killed", "kill -9 $$\n");
  const auto ended = RunProgram(killed, {});
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->exit_code, -1);
}

// Only absolute folders of PATH count: an empty entry or "." would take a program from the
// working folder.
TEST_F(ProgramRun, FindOnPathLooksOnlyInAbsoluteFolders) {
  Script("zenity", "exit 0\n");
  const std::string here = dir.Path().string();
  setenv("PATH", ("relative::" + here + ":/nonexistent").c_str(), 1);
  EXPECT_EQ(FindOnPath("zenity"), here + "/zenity");
  EXPECT_EQ(FindOnPath("absent"), std::nullopt);
  EXPECT_EQ(FindOnPath("../zenity"), std::nullopt);
  setenv("PATH", ":.", 1);
  EXPECT_EQ(FindOnPath("zenity"), std::nullopt);
  std::ofstream(dir / "plain") << "x";
  setenv("PATH", here.c_str(), 1);
  EXPECT_EQ(FindOnPath("plain"), std::nullopt) << "not executable";
}

}  // namespace
}  // namespace velna::sys
