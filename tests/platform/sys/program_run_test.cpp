// Helper programs run with their arguments as given: no shell reads them.
#include "platform/sys/program_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/limited_child.h"
#include "tests/support/refused_forks.h"
#include "tests/support/temp_dir.h"

namespace velna::sys {
namespace {

namespace sfs = std::filesystem;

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

// The child's environment as the kernel handed it over, one entry a line: what a C program's
// getenv searches (the first entry of a name wins). The shell only copies the block out, so no
// shell rule about repeated names decides what is read.
constexpr const char* kPrintEnvironment = "tr '\\000' '\\n' < /proc/$$/environ\n";

std::vector<std::string> EntriesNamed(const std::string& environment, const std::string& name) {
  std::vector<std::string> found;
  std::istringstream lines(environment);
  for (std::string line; std::getline(lines, line);)
    if (line.compare(0, name.size() + 1, name + "=") == 0) found.push_back(line);
  return found;
}

// A variable the kit sets for a child replaces the inherited one: it is passed once, so every
// reader sees the kit's value. Names that only begin alike are kept.
TEST_F(ProgramRun, ASetVariableReplacesTheInheritedOneAndNoOther) {
  const std::string env = Script("env_block", kPrintEnvironment);
  setenv("LC_ALL", "ko_KR.EUC-KR", 1);
  setenv("LC_ALLX", "near", 1);
  setenv("LC_AL", "short", 1);
  setenv("VELNA_SET", "old", 1);
  const auto run = RunProgram(env, {}, {"LC_ALL=C.UTF-8", "VELNA_SET=", "VELNA_NEW=new"});
  unsetenv("LC_ALLX");
  unsetenv("LC_AL");
  unsetenv("VELNA_SET");
  unsetenv("LC_ALL");
  ASSERT_TRUE(run);
  const struct {
    const char* name;
    std::vector<std::string> entries;
  } rows[] = {
      {"LC_ALL", {"LC_ALL=C.UTF-8"}},
      {"LC_ALLX", {"LC_ALLX=near"}},
      {"LC_AL", {"LC_AL=short"}},
      {"VELNA_SET", {"VELNA_SET="}},
      {"VELNA_NEW", {"VELNA_NEW=new"}},
  };
  for (const auto& row : rows) EXPECT_EQ(EntriesNamed(run->out, row.name), row.entries) << row.name;
  EXPECT_EQ(EntriesNamed(run->out, "PATH").size(), 1u) << "the rest is inherited";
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
  // From the folder that holds it, every way PATH can name the working folder finds nothing.
  sfs::create_directory(dir / "sub");
  std::ofstream(dir / "sub" / "zenity") << "#!/bin/sh\n";
  chmod((dir / "sub" / "zenity").c_str(), 0755);
  const sfs::path was = sfs::current_path();
  sfs::current_path(dir.Path());
  for (const char* path : {":.", ".", "", ":", "sub", "./sub", "sub:", "relative::sub"}) {
    setenv("PATH", path, 1);
    EXPECT_EQ(FindOnPath("zenity"), std::nullopt) << "PATH=" << path;
  }
  sfs::current_path(was);
  std::ofstream(dir / "plain") << "x";
  setenv("PATH", here.c_str(), 1);
  EXPECT_EQ(FindOnPath("plain"), std::nullopt) << "not executable";
}

// The first folder of PATH that holds the program wins, wherever in PATH it stands. Each
// folder's name is taken whole: the folders here begin with '/' and share no other prefix, so
// a lost or extra character makes the name another's.
TEST_F(ProgramRun, FindOnPathTakesTheFirstFolderThatHoldsIt) {
  testsupport::TempDir other;
  Script("zenity", "exit 0\n");
  std::ofstream(other / "zenity") << "#!/bin/sh\n";
  chmod((other / "zenity").c_str(), 0755);
  const std::string here = dir.Path().string();
  const std::string there = other.Path().string();
  const struct {
    std::string path;
    std::string found;
  } rows[] = {
      {here, here + "/zenity"},
      {"/nonexistent:" + here, here + "/zenity"},
      {"/nonexistent:/usr/nonexistent:" + here + ":" + there, here + "/zenity"},
      {"/nonexistent:" + there + ":" + here, there + "/zenity"},
      {here + "/:" + there, here + "//zenity"},
      {"/nonexistent:" + here + ":", here + "/zenity"},
  };
  for (const auto& row : rows) {
    setenv("PATH", row.path.c_str(), 1);
    EXPECT_EQ(FindOnPath("zenity"), row.found) << row.path;
  }
}

int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// A program that cannot be started because no process can be made leaves no descriptor open:
// a dialog tried again and again would run out of them.
TEST_F(ProgramRun, AFailedForkLeavesNoDescriptorOpen) {
  const std::string quiet = Script("quiet", "exit 0\n");
  const auto child = testsupport::RunInLimitedChild(uint64_t{1} << 30, [&]() -> std::string {
    if (!testsupport::RefuseForksFromNowOn()) return "no seccomp";
    if (::fork() >= 0 || errno != EAGAIN) return "fork not refused";
    const int before = OpenDescriptors();
    std::string said;
    for (int i = 0; i < 3; ++i)
      if (RunProgram(quiet, {})) said += "ran;";
    said += "open " + std::to_string(OpenDescriptors() - before);
    return said;
  });
  if (child.said == "no seccomp") GTEST_SKIP() << "forks cannot be refused here (no seccomp)";
  ASSERT_TRUE(child.exited_ok) << child.said;
  EXPECT_EQ(child.said, "open 0");
}

// With SIGCHLD ignored the system reaps the child itself and waitpid fails with ECHILD: the run
// ends, without a status, instead of asking again for ever. The child running it is held to a
// few seconds of processor time, which only a loop that asks for ever uses up.
TEST_F(ProgramRun, AChildReapedElsewhereEndsTheWait) {
  const std::string says = Script("says", "echo said\nexit 3\n");
  const auto child = testsupport::RunInLimitedChild(uint64_t{1} << 30, [&]() -> std::string {
    const rlimit cpu{5, 5};
    ::setrlimit(RLIMIT_CPU, &cpu);
    std::signal(SIGCHLD, SIG_IGN);
    const auto run = RunProgram(says, {});
    return run ? "status " + std::to_string(run->exit_code) : "no status";
  });
  ASSERT_TRUE(child.exited_ok) << "the wait never ended: " << child.said;
  EXPECT_EQ(child.said, "no status");
}

}  // namespace
}  // namespace velna::sys
