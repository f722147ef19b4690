// The wizard's windows as zenity shows them, through a stand-in "zenity" that records how it
// was called and answers from a queue: Enter answers No to the abort question, the "No more
// query." button shows whether it is on, and "_" in the game's name stays on the folder page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "install/archive/archive_format.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/run_command.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Win;
namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Each call appends "call" and its arguments, a line each, to "calls" in one write (the progress
// window runs beside the questions: lines written one by one would mix); the progress window
// reads its input to the end; every other window takes the first line of "queue" ("<exit
// code>" or "<exit code> <output>", or "esc" for Escape).
constexpr char kFakeZenity[] = R"(#!/bin/sh
dir=$(/usr/bin/dirname "$0")
record='call
'
for a in "$@"; do record="$record$a
"; done
printf '%s' "$record" >> "$dir/calls"
if [ "$1" = "--progress" ]; then exec /bin/cat > /dev/null; fi
line=$(/usr/bin/head -n 1 "$dir/queue")
/bin/sed -i 1d "$dir/queue"
# Escape (or the close box) ends the window with ZENITY_ESC's status, as zenity does.
[ "$line" = esc ] && exit "${ZENITY_ESC:-1}"
code=${line%% *}
[ "$line" != "$code" ] && printf '%s\n' "${line#* }"
exit "$code"
)";

class ZenityWizard : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(fake);
    std::ofstream(fake / "zenity") << kFakeZenity;
    fs::permissions(fake / "zenity", fs::perms::owner_all);
    fs::create_directories(game);
    testing::WriteBytes(game / "old.txt", Bytes("the player's"));
    MakeSetup("My_Game");
  }

  void MakeSetup(const std::string& title) {
    const std::string info = "[General]\r\nTitle=" + title +
                             "\r\nLanguage=1\r\nSpaceNeeded=10\r\nDefInstallFolder=" + Win(game) +
                             "\r\n";
    ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile,
                                          {{"QBII", Bytes(info)}, {"Src\\old.txt", Bytes("new")},
                                           {"Src\\more.txt", Bytes("more")}}),
              0);
  }

  // Runs the setup with a display and the stand-in as the only program on the search path.
  testing::CommandResult Run(const std::vector<std::string>& queue) {
    std::ofstream out(fake / "queue");
    for (const auto& line : queue) out << line << "\n";
    out.close();
    fs::remove(fake / "calls");
    return testing::RunCommand(
        {setup.string()},
        {"HOME=" + (dir / "home").string(), "XDG_DATA_HOME=" + (dir / "data").string(),
         "TEMP=" + (dir / "tmp").string(), "TMP=" + (dir / "tmp").string(),
         "TMPDIR=" + (dir / "tmp").string(), "DISPLAY=:0", "WAYLAND_DISPLAY=", "VLNINST_ANSWERS=",
         "PATH=" + fake.string()});
  }

  // The calls the stand-in recorded, each its arguments joined by line breaks.
  std::vector<std::string> Calls() const {
    std::ifstream in(fake / "calls");
    std::vector<std::string> calls;
    for (std::string line; std::getline(in, line);) {
      if (line == "call") {
        calls.emplace_back();
      } else if (!calls.empty()) {
        calls.back() += line + "\n";
      }
    }
    return calls;
  }

  testsupport::TempDir dir;
  fs::path fake = dir / "bin", game = dir / "game", setup = dir / "My_Game.exe";
};

bool Has(const std::string& call, const std::string& part) {
  return call.find(part) != std::string::npos;
}

TEST_F(ZenityWizard, TheGamesNameKeepsItsUnderscoreAndNoMoreQueryShowsItsState) {
  const auto run = Run({"0", "0 " + game.string(), "1 [ ] No more query.", "0", "0"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  // The progress window runs beside the questions: the calls in their order, but for it.
  std::vector<std::string> calls;
  for (const auto& call : Calls())
    if (!Has(call, "--progress\n")) calls.push_back(call);
  ASSERT_EQ(calls.size(), 5u) << ::testing::PrintToString(Calls());
  EXPECT_EQ(Calls().size(), 6u) << ::testing::PrintToString(Calls());
  // The entry's label reads "__" as one "_".
  EXPECT_TRUE(Has(calls[1], "--entry\n")) << calls[1];
  EXPECT_TRUE(Has(calls[1], "--text=My__Game will be installed to following folder.")) << calls[1];
  EXPECT_TRUE(Has(calls[2], "--extra-button=[ ] No more query.\n")) << calls[2];
  EXPECT_TRUE(Has(calls[3], "--extra-button=[x] No more query.\n")) << calls[3];
  // "Yes" with "No more query." on: the second file is replaced without a question.
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("new"));
  EXPECT_EQ(testing::ReadBytes(game / "more.txt"), Bytes("more"));
}

// The progress window reads its text as markup: the title's "&", "<" and ">" come as entities
// (the other windows show their text as it is).
TEST_F(ZenityWizard, TheProgressTextKeepsATitleWithMarkupCharacters) {
  MakeSetup("Tom & Jerry <Deluxe> >");
  const auto run = Run({"0", "0 " + game.string(), "0", "0"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  std::vector<std::string> progress, welcome;
  for (const auto& call : Calls()) {
    if (Has(call, "--progress\n")) progress.push_back(call);
    if (Has(call, "--text=This will install")) welcome.push_back(call);
  }
  ASSERT_EQ(progress.size(), 1u) << ::testing::PrintToString(Calls());
  EXPECT_TRUE(Has(progress[0], "--text=Installing Tom &amp; Jerry &lt;Deluxe&gt; &gt;.\n"))
      << progress[0];
  ASSERT_EQ(welcome.size(), 1u) << ::testing::PrintToString(Calls());
  EXPECT_TRUE(Has(welcome[0], "--no-markup\n--text=This will install Tom & Jerry <Deluxe> > on"))
      << welcome[0];
}

// Escape does not close the replace question: it is asked again, and the answer then given
// counts.
TEST_F(ZenityWizard, EscapeOnTheReplaceQuestionAsksAgain) {
  const auto run = Run({"0", "0 " + game.string(), "esc", "0", "0"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  size_t asked = 0;
  for (const auto& call : Calls()) asked += Has(call, "--text=Following file already exists") ? 1 : 0;
  EXPECT_EQ(asked, 2u) << ::testing::PrintToString(Calls());
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("new"));
}

// The progress window's text reads "\" escapes: a "\" in the title is doubled to stay.
TEST_F(ZenityWizard, TheProgressTextKeepsABackslashOfTheTitle) {
  MakeSetup("Back\\slash");
  const auto run = Run({"0", "0 " + game.string(), "0", "0"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  std::vector<std::string> progress;
  for (const auto& call : Calls())
    if (Has(call, "--progress\n")) progress.push_back(call);
  ASSERT_EQ(progress.size(), 1u) << ::testing::PrintToString(Calls());
  EXPECT_TRUE(Has(progress[0], "--text=Installing Back\\\\slash.\n")) << progress[0];
}

TEST_F(ZenityWizard, EnterAnswersNoToTheAbortQuestion) {
  // Cancel on the folder page asks; No keeps the page, Yes ends the run as cancelled.
  const auto run = Run({"0", "1", "1", "1", "0"});
  EXPECT_EQ(run.exit_code, 2) << run.out << run.err;
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 5u) << ::testing::PrintToString(calls);
  for (const size_t i : {2u, 4u}) {
    EXPECT_TRUE(Has(calls[i], "--text=Installation is not yet completed.\n\nAbort installation?"))
        << calls[i];
    EXPECT_TRUE(Has(calls[i], "--default-cancel\n")) << calls[i];
  }
  // The welcome page's Next stays the default.
  EXPECT_FALSE(Has(calls[0], "--default-cancel")) << calls[0];
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("the player's"));
}

}  // namespace
}  // namespace velna::install
