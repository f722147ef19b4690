// The runtime's log stays small whatever a game makes it say: long lines are cut, and a line
// said over and over is written a few times and then counted.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/core/text_files.h"
#include "runtime/startup/runtime_main.h"
#include "tests/runtime/core/runtime_harness.h"
#include "tests/support/odd_files.h"
#include "tests/support/temp_dir.h"

namespace velna::runtime {
namespace {

using testing::RuntimeHarness;

std::vector<std::string> LogLines(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(RuntimeLog, AFloodOfLongRepeatedLinesIsCutAndThinned) {
  RuntimeHarness h(false);
  // A music name taken from an event of lone-CR lines: the whole event in one name.
  std::string name;
  for (int i = 0; i < 1000; ++i) name += "PLAYMIDI town.mid\r";
  h.ctx->Frame.CurrentTick = 5000;
  for (int i = 0; i < 1000; ++i) h.ctx->Log("music not found: " + name);
  std::vector<std::string> lines = LogLines(h.log.str());
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& l : lines) {
    EXPECT_LT(l.size(), 1100u);
    EXPECT_EQ(l.find('\r'), std::string::npos) << "one line on the terminal";
    EXPECT_TRUE(l.starts_with("velnarun: music not found: PLAYMIDI town.mid PLAYMIDI")) << l;
    EXPECT_TRUE(l.ends_with(" more bytes)")) << l;
  }
  // Ten seconds on, the count of what was left out comes before the next line.
  h.ctx->Frame.CurrentTick = 15000;
  h.ctx->Log("map changed");
  lines = LogLines(h.log.str());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], "velnarun: (997 more left out within 10 s: repeated, or too many)");
  EXPECT_EQ(lines[4], "velnarun: map changed");
}

TEST(RuntimeLog, TheShutdownNamesWhatWasLeftOut) {
  RuntimeHarness h(false);
  for (int i = 0; i < 10; ++i) h.ctx->Log("same");
  ShutdownRuntime(*h.ctx);
  const std::vector<std::string> lines = LogLines(h.log.str());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines.back(), "velnarun: (7 more left out within 10 s: repeated, or too many)");
}

// A FIFO, a device node or a folder as one of the game's log files: the lines are not kept,
// the log says so, and the game is never held in the open (a FIFO's waits for a reader).
TEST(RuntimeLog, ALogFileThatIsNoRegularFileIsNeitherWaitedOnNorWritten) {
  for (const testsupport::OddFile& odd : testsupport::OddFiles()) {
    for (const char* name : {"trgg_err.log", "chat.log"}) {
      SCOPED_TRACE(std::string(odd.what) + " as " + name);
      RuntimeHarness h;
      h.ctx->Run.GamePath = h.game.Path();
      ASSERT_TRUE(testsupport::MakeOddFile(h.game / name, odd.kind));
      testsupport::FifoWaitBreaker breaker(h.game / name);
      EXPECT_FALSE(AppendTextLines(*h.ctx, name, {"a line"}));
      EXPECT_FALSE(breaker.Waited()) << "the open waited for a reader";
      EXPECT_NE(h.log.str().find("cannot write " + (h.game / name).string()), std::string::npos) << h.log.str();
    }
  }
  RuntimeHarness h;
  h.ctx->Run.GamePath = h.game.Path();
  EXPECT_TRUE(AppendTextLines(*h.ctx, "chat.log", {"a", "b"}));
  EXPECT_TRUE(AppendTextLines(*h.ctx, "chat.log", {"c"}));
  EXPECT_EQ(h.game.Read("chat.log"), (std::vector<uint8_t>{'a', '\r', '\n', 'b', '\r', '\n', 'c', '\r', '\n'}));
}

// A log file known by another name too (a hard link to a file anywhere) takes no line: every
// other write replaces the entry, and an append would change the file elsewhere. A link that
// stays inside the folder leads the lines to its target, as it leads every write. Caught
// before: chat.log, trgg_err.log and func_err.log appended through a hard link.
TEST(RuntimeLog, ALogFileWithOtherNamesTakesNoLineALinkInsideLeadsToItsTarget) {
  for (const char* name : {"chat.log", "trgg_err.log", "func_err.log"}) {
    SCOPED_TRACE(name);
    RuntimeHarness h;
    testsupport::TempDir outside;
    h.ctx->Run.GamePath = h.game.Path();
    outside.Write("theirs.log", "theirs");
    std::filesystem::create_hard_link(outside / "theirs.log", h.game / name);
    EXPECT_FALSE(AppendTextLines(*h.ctx, name, {"a line"}));
    EXPECT_EQ(outside.Read("theirs.log").size(), 6u) << "the file elsewhere changed";
    EXPECT_NE(h.log.str().find("cannot write " + (h.game / name).string() + ": it has other names (hard links)"),
              std::string::npos)
        << h.log.str();

    std::filesystem::remove(h.game / name);
    h.game.Write("logs/kept.log", "");
    std::filesystem::create_symlink("logs/kept.log", h.game / name);
    EXPECT_TRUE(AppendTextLines(*h.ctx, name, {"b"}));
    EXPECT_TRUE(std::filesystem::is_symlink(h.game / name));
    EXPECT_EQ(h.game.Read("logs/kept.log"), (std::vector<uint8_t>{'b', '\r', '\n'}));
  }
}

}  // namespace
}  // namespace velna::runtime
