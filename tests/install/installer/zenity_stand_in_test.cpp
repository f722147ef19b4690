// The zenity stand-in against the real program: each button kind the wizard's windows use,
// pressed in real zenity under Xvfb (keys sent with xdotool once the window takes input), with
// and without ZENITY_ESC and ZENITY_CANCEL, and a window whose connection an X client kills, must
// give the status and output the stand-in gives for that button.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/install/support/run_command.h"
#include "tests/install/support/scoped_env.h"
#include "tests/install/support/window_press.h"
#include "tests/install/support/zenity_stand_in.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

namespace fs = std::filesystem;

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string candidate = folder + "/" + name;
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct ButtonCase {
  const char* what;
  std::vector<std::string> args;  // after the program's name; the title is added
  const char* action;             // xdotool's, done at the real window "$w"
  const char* answer;             // the stand-in's queue line for the same button
};

// Mnemonics ("_") let a key press each button; zenity prints a label as it was given.
const std::vector<std::string> kQuestion = {
    "--question", "--no-markup", "--text=q", "--ok-label=_Yes", "--cancel-label=_No",
    "--extra-button=_Abort", "--extra-button=_More"};
const std::vector<std::string> kEntry = {"--entry", "--text=e", "--entry-text=/x/y",
                                         "--ok-label=Install", "--cancel-label=Cancel",
                                         "--extra-button=_Browse"};
const std::vector<std::string> kInfo = {"--info", "--no-markup", "--text=i", "--ok-label=OK"};
// The folder page's browser, closed without a choice.
const std::vector<std::string> kBrowse = {"--file-selection", "--directory", "--filename=/x/y"};

// How long one window may take, from its program's start to its end once pressed: beyond the
// press's own bounds.
constexpr int kWindowBound = 300;

const ButtonCase kCases[] = {
    {"question OK", kQuestion, "key alt+y", "ok"},
    {"question Cancel", kQuestion, "key alt+n", "cancel"},
    {"question first extra", kQuestion, "key alt+a", "extra 1"},
    {"question second extra", kQuestion, "key alt+m", "extra 2"},
    {"question Escape", kQuestion, "key Escape", "esc"},
    {"entry OK", kEntry, "key Return", "ok"},
    {"entry Cancel", kEntry, "key Tab space", "cancel"},
    {"entry extra", kEntry, "key alt+b", "extra 1"},
    {"entry Escape", kEntry, "key Escape", "esc"},
    {"box OK", kInfo, "key Return", "ok"},
    {"box Escape", kInfo, "key Escape", "esc"},
    {"browser Cancel", kBrowse, "key alt+c", "cancel"},
    {"browser Escape", kBrowse, "key Escape", "esc"},
    {"question's connection killed", kQuestion, "windowkill \"$w\"", "lost"},
    {"entry's connection killed", kEntry, "windowkill \"$w\"", "lost"},
    {"box's connection killed", kInfo, "windowkill \"$w\"", "lost"},
};

TEST(ZenityStandIn, AnswersEveryButtonKindAsTheRealProgramDoes) {
  const std::string zenity = FindOnPath("zenity"), xvfb = FindOnPath("xvfb-run"),
                    xdotool = FindOnPath("xdotool");
  if (zenity.empty() || xvfb.empty() || xdotool.empty())
    GTEST_SKIP() << "zenity, xvfb-run and xdotool are needed to compare the stand-in with zenity";
  testsupport::TempDir dir;
  const fs::path fake = dir / "bin";
  testing::WriteZenityStandIn(fake);
  // One display for all cases: each window is pressed once it shows and takes input, its answer
  // kept. A window that never ends is ended at a bound that leaves a cold start on a busy
  // machine time enough.
  std::string script = "cd " + Quoted(dir.Path().string()) + "\n" + testing::PressShellFunction(xdotool);
  int n = 0;
  for (const bool set : {true, false}) {  // the statuses as the installer sets them, or none
    for (const ButtonCase& c : kCases) {
      const std::string title = "StandInProbe" + std::to_string(n), k = std::to_string(n);
      std::string call = "timeout " + std::to_string(kWindowBound) + " " + Quoted(zenity) + " --title=" + title;
      for (const auto& a : c.args) call += " " + Quoted(a);
      script += std::string(set ? "export ZENITY_ESC=50 ZENITY_CANCEL=51" : "unset ZENITY_ESC ZENITY_CANCEL") +
                "\n" + call + " > out" + k + " 2>/dev/null &\npress '^" + title + "$' " + Quoted(c.action) +
                " 2> press" + k + "\nwait $!; echo $? > status" + k + "\n";
      ++n;
    }
  }
  const auto real = testing::RunCommand({xvfb, "-a", "/bin/sh", "-c", script});
  ASSERT_EQ(real.exit_code, 0) << real.out << real.err;
  n = 0;
  for (const bool set : {true, false}) {  // the statuses as the installer sets them, or none
    for (const ButtonCase& c : kCases) {
      std::ifstream status_file(dir / ("status" + std::to_string(n)));
      std::ifstream out_file(dir / ("out" + std::to_string(n))), press_file(dir / ("press" + std::to_string(n)));
      std::string real_status, real_out((std::istreambuf_iterator<char>(out_file)), {}),
          presses((std::istreambuf_iterator<char>(press_file)), {});
      status_file >> real_status;
      testing::QueueZenityAnswers(fake, {c.answer});
      std::vector<std::string> argv = {(fake / "zenity").string()};
      argv.insert(argv.end(), c.args.begin(), c.args.end());
      testing::ScopedEnv env;
      env.Set("ZENITY_ESC", set ? std::optional<std::string>("50") : std::nullopt);
      env.Set("ZENITY_CANCEL", set ? std::optional<std::string>("51") : std::nullopt);
      const auto stand_in = testing::RunCommand(argv);
      std::string shown = std::string(c.what) + (set ? " with" : " without") + " ZENITY_ESC and ZENITY_CANCEL";
      if (real_status == "124")
        shown += ": zenity still open at its " + std::to_string(kWindowBound) +
                 "-s bound: its window waited for to show, take the input focus and the press";
      if (!presses.empty()) shown += "\n" + presses;
      EXPECT_EQ(std::to_string(stand_in.exit_code), real_status) << shown;
      EXPECT_EQ(stand_in.out, real_out) << shown;
      ++n;
    }
  }
}

}  // namespace
}  // namespace velna::install
