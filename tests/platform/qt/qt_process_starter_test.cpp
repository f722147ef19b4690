// Waiting for a program: a wait that is given up ends the program waited for, also one that
// ignores SIGTERM and would never end by itself.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "platform/qt/qt_desktop.h"
#include "tests/support/temp_dir.h"

namespace velna::qt {
namespace {

TEST(QtProcessStarter, AWaitGivenUpEndsTheProgramWaitedFor) {
  struct Row {
    const char* what;
    const char* script;  // writes its process id to the file named by $1, then never ends
  } const rows[] = {
      {"one that ends on SIGTERM", "trap 'echo asked > \"$1.term\"; exit' TERM; echo $$ > \"$1\"; read x"},
      {"one that ignores SIGTERM", "trap '' TERM; echo $$ > \"$1\"; read x"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    testsupport::TempDir dir;
    const std::filesystem::path pid_file = dir / "pid";
    QtEventPump pump;
    QtProcessStarter starter(&pump);
    // Given up once the program runs: it has written its id.
    std::string pid_text;
    const auto give_up = [&] {
      std::ifstream(pid_file) >> pid_text;
      return !pid_text.empty();
    };
    std::string error;
    ASSERT_TRUE(starter.RunAndWait("/bin/sh", {"-c", r.script, "sh", pid_file.string()}, dir.Path(), error, give_up))
        << error;
    ASSERT_FALSE(pid_text.empty());
    EXPECT_EQ(::kill(static_cast<pid_t>(std::stol(pid_text)), 0), -1) << "the program is gone";
    EXPECT_EQ(errno, ESRCH);
    // Asked first: a program that ends on SIGTERM gets to end by itself.
    if (std::string(r.what) == "one that ends on SIGTERM") EXPECT_TRUE(std::filesystem::exists(dir / "pid.term"));
  }
}

TEST(QtProcessStarter, AWaitNotGivenUpLastsUntilTheProgramEnds) {
  testsupport::TempDir dir;
  QtEventPump pump;
  QtProcessStarter starter(&pump);
  int asked = 0;
  std::string error;
  ASSERT_TRUE(starter.RunAndWait("/bin/sh", {"-c", "echo done > out"}, dir.Path(), error, [&] {
    ++asked;
    return false;
  }));
  const auto out = dir.Read("out");
  EXPECT_EQ(std::string(out.begin(), out.end()), "done\n");
  std::string none;
  EXPECT_FALSE(starter.RunAndWait(dir / "missing", {}, dir.Path(), none, {}));
  EXPECT_FALSE(none.empty());
}

}  // namespace
}  // namespace velna::qt
