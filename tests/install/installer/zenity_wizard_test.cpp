// The wizard's windows as zenity shows them, through the stand-in "zenity" (zenity_stand_in.h)
// that records how it was called and answers from a queue as zenity does: every button of every
// page does what its label says, Enter answers No to the abort question, the "No more query."
// button shows whether it is on, and "_" in the game's name stays on the folder page.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "install/archive/archive_format.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/local_display.h"
#include "tests/install/support/own_network.h"
#include "tests/install/support/run_command.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tests/install/support/window_press.h"
#include "tests/install/support/zenity_stand_in.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Bytes;
using testing::Contains;
using testing::Win;
namespace fs = std::filesystem;

class ZenityWizard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(display.Name().empty()) << "no display number to listen on";
    testing::WriteZenityStandIn(fake);
    fs::create_directories(game);
    testing::WriteBytes(game / "old.txt", Bytes("the player's"));
    MakeSetup("My_Game");
  }

  void MakeSetup(const std::string& title, int language = 1) {
    const std::string info = "[General]\r\nTitle=" + title + "\r\nLanguage=" +
                             std::to_string(language) + "\r\nSpaceNeeded=10\r\nDefInstallFolder=" + Win(game) +
                             "\r\n";
    ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile,
                                          {{"QBII", Bytes(info)}, {"Src\\old.txt", Bytes("new")},
                                           {"Src\\more.txt", Bytes("more")}}),
              0);
  }

  // Runs the setup with a display and the stand-in as the only program on the search path
  // (and the `extra` environment entries), started through `before` when given.
  testing::CommandResult Run(const std::vector<std::string>& queue, const std::vector<std::string>& extra = {},
                             const std::vector<std::string>& before = {}) {
    testing::QueueZenityAnswers(fake, queue);
    std::vector<std::string> env = {"HOME=" + (dir / "home").string(), "XDG_DATA_HOME=" + (dir / "data").string(),
                                    "TEMP=" + (dir / "tmp").string(), "TMP=" + (dir / "tmp").string(),
                                    "TMPDIR=" + (dir / "tmp").string(), "DISPLAY=" + display.Name(), "WAYLAND_DISPLAY=",
                                    "VLNINST_ANSWERS=", "PATH=" + fake.string()};
    // An entry of `extra` takes the place of the one of its name.
    for (const std::string& e : extra) {
      const std::string name = e.substr(0, e.find('=') + 1);
      std::erase_if(env, [&](const std::string& given) { return given.starts_with(name); });
    }
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<std::string> argv = before;
    argv.push_back(setup.string());
    return testing::RunCommand(argv, env);
  }

  std::vector<std::string> Calls() const { return testing::ZenityCalls(fake); }

  // A zenity of `script` in a folder of its own (to put on the search path in the stand-in's
  // place); the folder.
  fs::path WriteWrapper(const std::string& script) {
    const fs::path wrapper = dir / "wrapper";
    fs::create_directories(wrapper);
    std::ofstream(wrapper / "zenity") << script;
    fs::permissions(wrapper / "zenity", fs::perms::owner_all);
    return wrapper;
  }

  testsupport::TempDir dir;
  fs::path fake = dir / "bin", game = dir / "game", setup = dir / "My_Game.exe";
  testing::ListeningDisplay display;  // a Cancel is the player's while the display is there
};

// The progress windows among the calls.
std::vector<std::string> ProgressWindows(const std::vector<std::string>& calls) {
  std::vector<std::string> progress;
  for (const auto& call : calls)
    if (Contains(call, "--progress\n")) progress.push_back(call);
  return progress;
}

// What the installer says of a window that ended as no press ends it: its display answering
// (only the window's connection to it was cut), or gone.
std::string LostWords(bool answers) {
  return std::string(answers ? " lost its connection to the display" : " lost its display") +
         "; the questions go on in the terminal.\n";
}

TEST_F(ZenityWizard, TheGamesNameKeepsItsUnderscoreAndNoMoreQueryShowsItsState) {
  const auto run = Run({"ok", "ok " + game.string(), "extra 2", "ok", "ok"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  // The progress window runs beside the questions: the calls in their order, but for it.
  std::vector<std::string> calls;
  for (const auto& call : Calls())
    if (!Contains(call, "--progress\n")) calls.push_back(call);
  ASSERT_EQ(calls.size(), 5u) << ::testing::PrintToString(Calls());
  EXPECT_EQ(Calls().size(), 6u) << ::testing::PrintToString(Calls());
  // The entry's label reads "__" as one "_".
  EXPECT_TRUE(Contains(calls[1], "--entry\n")) << calls[1];
  EXPECT_TRUE(Contains(calls[1], "--text=My__Game will be installed to following folder.")) << calls[1];
  EXPECT_TRUE(Contains(calls[2], "--extra-button=[ ] No more query.\n")) << calls[2];
  EXPECT_TRUE(Contains(calls[3], "--extra-button=[x] No more query.\n")) << calls[3];
  // "Yes" with "No more query." on: the second file is replaced without a question.
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("new"));
  EXPECT_EQ(testing::ReadBytes(game / "more.txt"), Bytes("more"));
}

// The progress window closes itself (--auto-close) only at 100 %: its input ends with it.
TEST_F(ZenityWizard, TheProgressWindowIsToldAHundredAtItsEnd) {
  const auto run = Run({"ok", "ok " + game.string(), "ok", "ok", "ok"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  const std::vector<std::string> progress = ProgressWindows(Calls());
  ASSERT_EQ(progress.size(), 1u) << ::testing::PrintToString(Calls());
  EXPECT_TRUE(Contains(progress[0], "--auto-close\n")) << progress[0];
  const std::string input = testing::ZenityProgressInput(fake);
  ASSERT_GE(input.size(), 5u) << input;
  EXPECT_EQ(input.substr(input.size() - 5), "\n100\n") << input;
}

// The progress window reads its text as markup: the title's "&", "<" and ">" come as entities
// (the other windows show their text as it is).
TEST_F(ZenityWizard, TheProgressTextKeepsATitleWithMarkupCharacters) {
  MakeSetup("Tom & Jerry <Deluxe> >");
  const auto run = Run({"ok", "ok " + game.string(), "ok", "ok"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  std::vector<std::string> progress, welcome;
  for (const auto& call : Calls()) {
    if (Contains(call, "--progress\n")) progress.push_back(call);
    if (Contains(call, "--text=This will install")) welcome.push_back(call);
  }
  ASSERT_EQ(progress.size(), 1u) << ::testing::PrintToString(Calls());
  EXPECT_TRUE(Contains(progress[0], "--text=Installing Tom &amp; Jerry &lt;Deluxe&gt; &gt;.\n"))
      << progress[0];
  ASSERT_EQ(welcome.size(), 1u) << ::testing::PrintToString(Calls());
  EXPECT_TRUE(Contains(welcome[0], "--no-markup\n--text=This will install Tom & Jerry <Deluxe> > on"))
      << welcome[0];
}

// The progress window's buttons read in the wizard's language, as its other windows do.
TEST_F(ZenityWizard, TheProgressWindowsButtonsReadAsTheWizards) {
  for (const auto& [language, labels] :
       std::vector<std::pair<int, std::string>>{{0, "--ok-label=확인\n--cancel-label=취소\n"},
                                                {1, "--ok-label=Ok\n--cancel-label=Cancel\n"}}) {
    SCOPED_TRACE(language);
    MakeSetup("My_Game", language);
    testing::WriteBytes(game / "old.txt", Bytes("the player's"));
    fs::remove(game / "more.txt");
    const auto run = Run({"ok", "ok " + game.string(), "ok", "ok"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    const std::vector<std::string> progress = ProgressWindows(Calls());
    ASSERT_EQ(progress.size(), 1u) << ::testing::PrintToString(Calls());
    EXPECT_TRUE(Contains(progress[0], labels)) << progress[0];
  }
}

// A box that only tells (a second start's "already running" among them) has its OK in the
// wizard's language: a drive that is not there, typed on a Korean folder page.
TEST_F(ZenityWizard, ABoxThatOnlyTellsHasItsOkInTheWizardsLanguage) {
  MakeSetup("My_Game", 0);
  const auto run = Run({"ok", "ok D:\\x", "ok", "cancel", "ok"});
  EXPECT_EQ(run.exit_code, 2) << run.out << run.err;
  std::vector<std::string> warnings;
  for (const auto& call : Calls())
    if (Contains(call, "--warning\n")) warnings.push_back(call);
  ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(Calls());
  EXPECT_TRUE(Contains(warnings[0], "--ok-label=확인\n")) << warnings[0];
}

// Escape does not close the replace question: it is asked again, and the answer then given
// counts.
TEST_F(ZenityWizard, EscapeOnTheReplaceQuestionAsksAgain) {
  const auto run = Run({"ok", "ok " + game.string(), "esc", "ok", "ok"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  size_t asked = 0;
  for (const auto& call : Calls()) asked += Contains(call, "--text=Following file already exists") ? 1 : 0;
  EXPECT_EQ(asked, 2u) << ::testing::PrintToString(Calls());
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("new"));
}

// The progress window's text reads "\" escapes: a "\" in the title is doubled to stay.
TEST_F(ZenityWizard, TheProgressTextKeepsABackslashOfTheTitle) {
  MakeSetup("Back\\slash");
  const auto run = Run({"ok", "ok " + game.string(), "ok", "ok"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  const std::vector<std::string> progress = ProgressWindows(Calls());
  ASSERT_EQ(progress.size(), 1u) << ::testing::PrintToString(Calls());
  EXPECT_TRUE(Contains(progress[0], "--text=Installing Back\\\\slash.\n")) << progress[0];
}

TEST_F(ZenityWizard, EnterAnswersNoToTheAbortQuestion) {
  // Cancel on the folder page asks; No keeps the page, Yes ends the run as cancelled.
  const auto run = Run({"ok", "cancel", "cancel", "cancel", "ok"});
  EXPECT_EQ(run.exit_code, 2) << run.out << run.err;
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 5u) << ::testing::PrintToString(calls);
  for (const size_t i : {2u, 4u}) {
    EXPECT_TRUE(Contains(calls[i], "--text=Installation is not yet completed.\n\nAbort installation?"))
        << calls[i];
    EXPECT_TRUE(Contains(calls[i], "--default-cancel\n")) << calls[i];
  }
  // The welcome page's Next stays the default.
  EXPECT_FALSE(Contains(calls[0], "--default-cancel")) << calls[0];
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("the player's"));
}

// The page a call showed: welcome, folder, browse, replace, abort, missing (the question about
// a folder that is not there), done (the progress window is left out).
std::string PageOf(const std::string& call) {
  if (Contains(call, "--progress\n")) return "";
  if (Contains(call, "--text=This will install")) return "welcome";
  if (Contains(call, "--entry\n")) return "folder";
  if (Contains(call, "--file-selection\n")) return "browse";
  if (Contains(call, "--text=Following file already exists")) return "replace";
  if (Contains(call, "Abort installation?")) return "abort";
  if (Contains(call, "does not exists.\n\nCreate this folder?")) return "missing";
  if (Contains(call, "completed.")) return "done";
  return "other: " + call;
}

struct ButtonsCase {
  const char* what;
  std::vector<std::string> queue;  // "{game}" stands for the game's folder
  const char* pages;               // the pages shown, in order
  int status;
  const char* old_file;  // old.txt afterwards (more.txt follows the same answer)
};

// Both files of the setup are there already: each is asked about unless "No more query." was on.
const ButtonsCase kButtonsByPage[] = {
    {"welcome Next", {"ok", "ok {game}", "ok", "ok", "ok"}, "welcome folder replace replace done", 0, "new"},
    {"welcome Cancel", {"cancel"}, "welcome", 2, "the player's"},
    {"welcome Escape", {"esc"}, "welcome", 2, "the player's"},
    {"folder Browse, browser cancelled",
     {"ok", "extra 1", "cancel", "ok {game}", "ok", "ok", "ok"},
     "welcome folder browse folder replace replace done", 0, "new"},
    {"folder Browse, a folder chosen",
     {"ok", "extra 1", "ok {game}", "ok", "ok", "ok", "ok"},
     "welcome folder browse folder replace replace done", 0, "new"},
    {"folder Cancel, then Yes", {"ok", "cancel", "ok"}, "welcome folder abort", 2, "the player's"},
    {"folder Escape, then Yes", {"ok", "esc", "ok"}, "welcome folder abort", 2, "the player's"},
    {"folder Cancel, then No",
     {"ok", "cancel", "cancel", "ok {game}", "ok", "ok", "ok"},
     "welcome folder abort folder replace replace done", 0, "new"},
    {"replace No", {"ok", "ok {game}", "cancel", "cancel", "ok"},
     "welcome folder replace replace done", 0, "the player's"},
    {"replace Abort, then Yes", {"ok", "ok {game}", "extra 1", "ok"},
     "welcome folder replace abort", 2, "the player's"},
    {"replace Abort, then No",
     {"ok", "ok {game}", "extra 1", "cancel", "ok", "ok", "ok"},
     "welcome folder replace abort replace replace done", 0, "new"},
    {"replace No more query, then Yes", {"ok", "ok {game}", "extra 2", "ok", "ok"},
     "welcome folder replace replace done", 0, "new"},
    {"replace No more query, then No", {"ok", "ok {game}", "extra 2", "cancel", "ok"},
     "welcome folder replace replace done", 0, "the player's"},
    {"replace No more query twice, then Yes",
     {"ok", "ok {game}", "extra 2", "extra 2", "ok", "ok", "ok"},
     "welcome folder replace replace replace replace done", 0, "new"},
    {"replace Escape", {"ok", "ok {game}", "esc", "ok", "ok", "ok"},
     "welcome folder replace replace replace done", 0, "new"},
};

class ZenityButtons : public ZenityWizard, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(ZenityButtons, EveryButtonDoesWhatItsLabelSays) {
  const ButtonsCase& c = GetParam();
  testing::WriteBytes(game / "more.txt", Bytes("the player's"));
  std::vector<std::string> queue;
  for (std::string line : c.queue) {
    const size_t at = line.find("{game}");
    if (at != std::string::npos) line.replace(at, 6, game.string());
    queue.push_back(line);
  }
  const auto run = Run(queue);
  std::string pages;
  for (const auto& call : Calls()) {
    const std::string page = PageOf(call);
    if (!page.empty()) pages += (pages.empty() ? "" : " ") + page;
  }
  EXPECT_EQ(pages, c.pages) << c.what;
  EXPECT_EQ(run.exit_code, c.status) << c.what << "\n" << run.out << run.err;
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes(c.old_file)) << c.what;
  EXPECT_EQ(testing::ReadBytes(game / "more.txt"),
            Bytes(std::string(c.old_file) == "new" ? "more" : "the player's"))
      << c.what;
}

INSTANTIATE_TEST_SUITE_P(ByPage, ZenityButtons, ::testing::ValuesIn(kButtonsByPage));

struct FolderCase {
  const char* what;
  bool game_there;  // the default folder, "game", is there with the player's files
  std::vector<std::string> queue;  // "{game}", "{fresh}" (not there), "{other}" (there, empty)
  const char* pages;
  const char* installed_in;  // "game", "fresh" or "other"
  const char* shown_again;   // what the folder page shows when it comes again, if it does
};

const FolderCase kFolderCases[] = {
    {"the default folder, not there yet, taken as shown: not asked about", false,
     {"ok", "ok", "ok"}, "welcome folder done", "game", nullptr},
    {"the default folder, not there yet, after Cancel and No: still not asked about", false,
     {"ok", "cancel", "cancel", "ok", "ok"}, "welcome folder abort folder done", "game", "{game}"},
    {"the default folder, not there yet, after a closed browser: still not asked about", false,
     {"ok", "extra 1", "esc", "ok", "ok"}, "welcome folder browse folder done", "game", "{game}"},
    {"a typed folder that is not there: asked about, Yes", true,
     {"ok", "ok {fresh}", "ok", "ok"}, "welcome folder missing done", "fresh", nullptr},
    {"a typed folder that is not there: asked about, No keeps it on the page", true,
     {"ok", "ok {fresh}", "cancel", "ok {game}", "ok", "ok", "ok"},
     "welcome folder missing folder replace replace done", "game", "{fresh}"},
    {"Browse closed by Cancel keeps the folder shown", true,
     {"ok", "extra 1", "cancel", "ok", "ok", "ok", "ok"},
     "welcome folder browse folder replace replace done", "game", "{game}"},
    {"Browse closed by Escape keeps the folder shown", true,
     {"ok", "extra 1", "esc", "ok", "ok", "ok", "ok"},
     "welcome folder browse folder replace replace done", "game", "{game}"},
    {"Browse, another folder chosen: shown, and taken as shown", true,
     {"ok", "extra 1", "ok {other}", "ok", "ok"}, "welcome folder browse folder done", "other",
     "{other}"},
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.what; }

class ZenityFolderPage : public ZenityWizard, public ::testing::WithParamInterface<FolderCase> {
 protected:
  std::string Expand(std::string line) const {
    for (const auto& [name, folder] : {std::pair<std::string, fs::path>{"{game}", game},
                                       {"{fresh}", dir / "fresh"}, {"{other}", dir / "other"}}) {
      const size_t at = line.find(name);
      if (at != std::string::npos) line.replace(at, name.size(), folder.string());
    }
    return line;
  }
};

// The folder page as the player meets it in zenity: a folder typed that is not there is asked
// about, the default one shown is not (a first install), and a folder browser closed without a
// choice leaves the page showing what it showed.
TEST_P(ZenityFolderPage, AsksAboutATypedFolderThatIsNotThereAndKeepsItsFolderOverBrowse) {
  const FolderCase& c = GetParam();
  if (c.game_there) {
    testing::WriteBytes(game / "more.txt", Bytes("the player's"));
  } else {
    fs::remove_all(game);
  }
  fs::create_directories(dir / "other");
  std::vector<std::string> queue;
  for (const auto& line : c.queue) queue.push_back(Expand(line));
  const auto run = Run(queue);
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  std::string pages;
  std::vector<std::string> folder_pages;
  for (const auto& call : Calls()) {
    const std::string page = PageOf(call);
    if (!page.empty()) pages += (pages.empty() ? "" : " ") + page;
    if (page == "folder") folder_pages.push_back(call);
    // The browser opens at the folder shown and shows only folders.
    if (page == "browse") {
      EXPECT_EQ(call, "--file-selection\n--title=Select install folder.\n--directory\n--filename=" +
                          game.string() + "\n");
    }
  }
  EXPECT_EQ(pages, c.pages);
  ASSERT_GE(folder_pages.size(), 1u);
  EXPECT_TRUE(Contains(folder_pages[0], "--entry-text=" + game.string() + "\n")) << folder_pages[0];
  if (c.shown_again != nullptr) {
    ASSERT_GE(folder_pages.size(), 2u);
    EXPECT_TRUE(Contains(folder_pages[1], "--entry-text=" + Expand(c.shown_again) + "\n"))
        << folder_pages[1];
  }
  const fs::path installed = Expand(std::string("{") + c.installed_in + "}");
  EXPECT_EQ(testing::ReadBytes(installed / "old.txt"), Bytes("new"));
  EXPECT_EQ(testing::ReadBytes(installed / "more.txt"), Bytes("more"));
  EXPECT_EQ(fs::exists(dir / "fresh"), installed == dir / "fresh");
  if (c.game_there && installed != game) {
    EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("the player's"));
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, ZenityFolderPage, ::testing::ValuesIn(kFolderCases));

// The progress window killed while the install goes on (here while the replace question
// shows) is no Cancel: it is said, the terminal shows the progress, and the install ends whole.
TEST_F(ZenityWizard, AProgressWindowKilledMidwayIsNoCancel) {
  const fs::path pid = dir / "progress.pid", lock = dir / "progress.lock";
  // The question kills the progress window and answers once the kill has ended it: the window
  // holds a lock until its end (kept across its exec), which the question then waits for.
  const fs::path wrapper =
      WriteWrapper("#!/bin/sh\nif [ \"$1\" = --progress ]; then exec 9>'" + lock.string() + "'; /usr/bin/flock 9; echo $$ > '" +
                   pid.string() + "'; fi\nfor a in \"$@\"; do case $a in *'Following file already exists'*)\n  read -r p < '" +
                   pid.string() + "' && kill -KILL \"$p\" && /usr/bin/flock '" + lock.string() +
                   "' true;;\nesac; done\nexec '" + (fake / "zenity").string() + "' \"$@\"\n");
  // A bound, not a wait: a question that never learns of the kill would wait for ever.
  const auto run = Run({"ok", "ok " + game.string(), "ok", "ok"}, {"PATH=" + wrapper.string()},
                       {"/usr/bin/timeout", "-s", "KILL", "120"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_TRUE(Contains(run.err, (wrapper / "zenity").string() +
                                    " was ended by signal 9; the questions go on in the terminal.\n"))
      << run.err;
  EXPECT_TRUE(Contains(run.out, "[progress]")) << run.out;
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("new"));
  EXPECT_EQ(testing::ReadBytes(game / "more.txt"), Bytes("more"));
}

// zenity ends 1, as no press ends it, when its display goes or its connection to it is cut: the
// terminal asks (here nobody is there: the run fails). Which it lost is said by whether a server
// answers where zenity shows: an X server at either of its sockets, or a Wayland compositor at
// the socket WAYLAND_DISPLAY names (in XDG_RUNTIME_DIR, or whole); none there, or one going away
// that still holds its listening socket, is a display lost. The player's Cancel is the player's
// whatever the display.
TEST_F(ZenityWizard, AWindowEndedWithoutAPressIsNamedByWhetherItsDisplayAnswers) {
  enum class X { kNone, kAbstract, kFile, kGoingAway, kFileGoingAway };
  enum class Wayland { kNone, kInRuntime, kWhole, kInRuntimeGone, kGoingAway };
  struct Case {
    const char* what;
    X x;
    Wayland wayland;
    bool answers;
  };
  const Case cases[] = {
      {"an X server at its socket file only", X::kFile, Wayland::kNone, true},
      {"a compositor in the runtime folder, no X display", X::kNone, Wayland::kInRuntime, true},
      {"a compositor named by its whole path, no X display", X::kNone, Wayland::kWhole, true},
      {"a compositor gone, no X display", X::kNone, Wayland::kInRuntimeGone, false},
      {"a compositor gone, an X server there", X::kAbstract, Wayland::kInRuntimeGone, true},
      {"an X server going away", X::kGoingAway, Wayland::kNone, false},
      {"an X server going away at its socket file only", X::kFileGoingAway, Wayland::kNone, false},
      {"a compositor going away, no X display", X::kNone, Wayland::kGoingAway, false},
      {"a compositor going away, an X server there", X::kAbstract, Wayland::kGoingAway, true},
  };
  const fs::path runtime = dir / "run";
  fs::create_directories(runtime);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool going = c.x == X::kGoingAway || c.x == X::kFileGoingAway;
    testing::ListeningDisplay other(c.x == X::kFile || c.x == X::kFileGoingAway,
                                    going ? testing::Serving::kGoingAway : testing::Serving::kAnswers);
    ASSERT_FALSE(other.Name().empty()) << "no display number to listen on";
    const std::string socket = (runtime / "wayland-7").string();
    std::optional<testing::SocketFile> compositor;
    if (c.wayland != Wayland::kNone) {
      compositor.emplace(socket, c.wayland == Wayland::kInRuntimeGone,
                         c.wayland == Wayland::kGoingAway ? testing::Serving::kGoingAway : testing::Serving::kAnswers);
      ASSERT_TRUE(compositor->Made()) << socket;
    }
    const std::string x = c.x == X::kNone ? "" : c.x == X::kAbstract ? display.Name() : other.Name();
    const std::string wayland = c.wayland == Wayland::kNone ? "" : c.wayland == Wayland::kWhole ? socket : "wayland-7";
    const std::vector<std::string> shown_on = {"DISPLAY=" + x, "WAYLAND_DISPLAY=" + wayland,
                                               "XDG_RUNTIME_DIR=" + runtime.string()};
    const auto run = Run({"lost"}, shown_on);
    EXPECT_TRUE(Contains(run.err, LostWords(c.answers))) << run.err;
    EXPECT_EQ(run.exit_code, 255) << run.out << run.err;
    const auto cancelled = Run({"cancel"}, shown_on);
    EXPECT_EQ(cancelled.exit_code, 2) << cancelled.out << cancelled.err;
    EXPECT_FALSE(Contains(cancelled.err, "the questions go on in the terminal")) << cancelled.err;
    EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("the player's"));
  }
}

// A real X server answers the look after zenity ends 1, whether the connection carries its
// cookie (as xvfb-run hands it over) or not (it refuses it: an answer too): zenity lost only its
// connection.
TEST_F(ZenityWizard, ARealXServerAnswersSoOnlyTheConnectionWasLost) {
  if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is needed to serve a real display";
  const fs::path wrapper = WriteWrapper("#!/bin/sh\nexit 1\n");
  fs::create_directories(dir / "tmp");
  testing::WriteBytes(dir / "no-cookies", {});
  for (const bool cookie : {true, false}) {
    SCOPED_TRACE(cookie ? "with its cookie" : "without a cookie");
    std::vector<std::string> installer = {"/usr/bin/env", "PATH=" + wrapper.string()};
    if (!cookie) installer.push_back("XAUTHORITY=" + (dir / "no-cookies").string());
    installer.insert(installer.begin(), {"/usr/bin/xvfb-run", "-a"});
    const auto run = Run({}, {"PATH=/usr/bin:/bin"}, installer);
    EXPECT_EQ(run.exit_code, 255) << run.out << run.err;
    EXPECT_TRUE(Contains(run.err, LostWords(true))) << run.err;
  }
}

// One entry of an X authority file: family (256 this machine, 65535 any), address, display
// number, name and data, each after its length (16 bits, big-endian).
std::string AuthorityEntry(int family, const std::string& machine, const std::string& number,
                           const std::string& cookie) {
  std::string entry = {static_cast<char>(family >> 8), static_cast<char>(family & 0xFF)};
  for (const std::string& field : {machine, number, std::string("MIT-MAGIC-COOKIE-1"), cookie})
    entry += std::string{static_cast<char>(field.size() >> 8), static_cast<char>(field.size() & 0xFF)} + field;
  return entry;
}

// A display reached over the network (ssh's forwarding: "localhost:N"): a window that lost it
// lost only its connection when its server answers. A forwarding answers only a connection with
// the display's cookie: the installer sends the one the authority file holds for this machine
// and that display, wherever in the file it stands.
TEST_F(ZenityWizard, ANetworkDisplayAnswersWhenItsServerDoes) {
  const std::string cookie = "0123456789abcdef", other_cookie = "fedcba9876543210";
  char host[256] = "";
  ASSERT_EQ(gethostname(host, sizeof host), 0);
  const std::string machine = host;
  constexpr testing::Serving kAnswers = testing::Serving::kAnswers;
  struct Case {
    const char* what;
    bool forwarded;   // the server answers only with the cookie
    testing::Serving serving;
    // The authority file's entries; "{n}" stands for the display's number.
    std::vector<std::tuple<int, std::string, std::string, std::string>> entries;
    bool answers;
    int others_first = 0;  // entries for other machines before these
  };
  const Case cases[] = {
      {"an X server over the network", false, kAnswers, {}, true},
      {"a forwarding, this machine's cookie for the display", true, kAnswers, {{256, machine, "{n}", cookie}}, true},
      {"a forwarding, a cookie for any machine and display", true, kAnswers, {{65535, "", "", cookie}}, true},
      {"a forwarding, other machines' and displays' cookies first", true, kAnswers,
       {{256, "elsewhere", "{n}", other_cookie}, {256, machine, "0{n}", other_cookie}, {256, machine, "{n}", cookie}},
       true},
      {"a forwarding, only another display's cookie", true, kAnswers, {{256, machine, "0{n}", cookie}}, false},
      {"a forwarding, its cookie after 1500 other machines' (past 64 KB)", true, kAnswers, {{256, machine, "{n}", cookie}},
       true, 1500},
      {"an X server over the network going away", false, testing::Serving::kGoingAway, {}, false},
      {"a server that hangs up within its answer", false, testing::Serving::kHangsUp, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::NetworkDisplay network(c.forwarded ? cookie : "", c.serving);
    ASSERT_FALSE(network.Name().empty()) << "no port to listen on";
    const std::string number = network.Name().substr(network.Name().find(':') + 1);
    std::string authority;
    for (int i = 0; i < c.others_first; ++i)
      authority += AuthorityEntry(256, "elsewhere-" + std::to_string(i), number, other_cookie);
    for (auto [family, address, display_number, data] : c.entries) {
      const size_t at = display_number.find("{n}");
      if (at != std::string::npos) display_number.replace(at, 3, number);
      authority += AuthorityEntry(family, address, display_number, data);
    }
    std::ofstream(dir / "authority", std::ios::binary) << authority;
    const auto run = Run({"lost"}, {"DISPLAY=" + network.Name(), "XAUTHORITY=" + (dir / "authority").string()});
    EXPECT_TRUE(Contains(run.err, LostWords(c.answers))) << run.err;
    EXPECT_EQ(run.exit_code, 255) << run.out << run.err;
  }
}

// Each form of an X display's name leads the look at a lost window's display to its server: "unix:N" and a
// local proxy that checks the cookie (sent it, as over the network) at the local sockets,
// "tcp/host:N" over the network. A host no name service knows answers nothing.
TEST_F(ZenityWizard, EachFormOfTheDisplaysNameIsLookedAtWhereItLeads) {
  const std::string cookie = "0123456789abcdef";
  char host[256] = "";
  ASSERT_EQ(gethostname(host, sizeof host), 0);
  testing::ListeningDisplay proxy(false, testing::Serving::kAnswers, cookie);
  testing::NetworkDisplay network;
  ASSERT_FALSE(proxy.Name().empty()) << "no display number to listen on";
  ASSERT_FALSE(network.Name().empty()) << "no port to listen on";
  std::ofstream(dir / "authority", std::ios::binary)
      << AuthorityEntry(256, host, proxy.Name().substr(1), cookie);
  // A label longer than a name may hold: no name service is ever asked.
  const std::string unknown = std::string(64, 'x') + ".invalid:1";
  const std::tuple<const char*, std::string, bool> cases[] = {
      {"unix:N", "unix" + display.Name(), true},
      {"a local proxy that checks the cookie", proxy.Name(), true},
      {"tcp/host:N", "tcp/" + network.Name(), true},
      {"a host no name service knows", unknown, false},
  };
  for (const auto& [what, shown_on, answers] : cases) {
    SCOPED_TRACE(what);
    const auto run = Run({"lost"}, {"DISPLAY=" + shown_on, "XAUTHORITY=" + (dir / "authority").string()});
    EXPECT_TRUE(Contains(run.err, LostWords(answers))) << run.err;
    EXPECT_EQ(run.exit_code, 255) << run.out << run.err;
  }
}

// An IPv4 address of this machine's network other than the loopback's; none when it has none.
std::string OtherAddress() {
  std::string address;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return address;
  for (const ifaddrs* i = interfaces; i != nullptr && address.empty(); i = i->ifa_next) {
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET || (i->ifa_flags & IFF_UP) == 0) continue;
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
    if (!std::string(text).starts_with("127.")) address = text;
  }
  freeifaddrs(interfaces);
  return address;
}

// This machine's cookie goes over the network to this machine only (its loopback, where ssh's
// forwarding listens): a display at another address of the network is looked at without it.
// The address is one of a network namespace of the test's own (a machine may have none but the
// loopback's), entered by a child of the test, which tells what it saw; where no namespace can
// be made, one of the machine's.
TEST_F(ZenityWizard, TheMachinesCookieGoesToNoOtherAddress) {
  const std::string cookie = "0123456789abcdef";
  int report[2];
  ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    std::string why, said;
    std::string address = "10.213.7.1";
    if (!testing::EnterOwnNetwork(address, &why)) address = OtherAddress();
    std::optional<testing::NetworkDisplay> network;
    if (!address.empty()) network.emplace("", testing::Serving::kAnswers, address);
    if (address.empty()) {
      said = "skip: " + why + "; and no address but the loopback's to serve a display at";
    } else if (network->Name().empty()) {
      said = "skip: no port to listen on at " + address;
    } else {
      char host[256] = "";
      gethostname(host, sizeof host);
      const std::string number = network->Name().substr(network->Name().find(':') + 1);
      std::ofstream(dir / "authority", std::ios::binary)
          << AuthorityEntry(256, host, number, cookie) + AuthorityEntry(65535, "", "", cookie);
      const auto run = Run({"lost"}, {"DISPLAY=" + network->Name(), "XAUTHORITY=" + (dir / "authority").string()});
      const std::string heard = network->Heard();
      said = "status " + std::to_string(run.exit_code) + (heard.empty() ? ", nothing heard" : ", looked at") +
             (Contains(heard, cookie) ? ", the cookie sent" : "") +
             (Contains(run.err, LostWords(true)) ? ", its connection lost" : ", said: " + run.err);
    }
    network.reset();
    if (write(report[1], said.data(), said.size()) < 0) {
    }
    _exit(0);
  }
  close(report[1]);
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);)
    said.append(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  if (said.starts_with("skip: ")) GTEST_SKIP() << said.substr(6);
  EXPECT_EQ(said, "status 255, looked at, its connection lost");
}

// zenity reads its arguments in the session's codeset and refuses what does not read in it
// (status 255, "This option is not available"): the Korean pages of a session whose locale does
// not read UTF-8 would never show. There it starts in C.UTF-8; elsewhere in the session's own.
// The wrapper refuses as zenity does, by the codeset its locale reads. zenity takes the first
// entry of a name in its environment, a shell the last: LC_ALL and the statuses the installer
// reads (whatever the session set) are there once each, as the kernel handed them over.
TEST_F(ZenityWizard, ZenityStartsInAUtf8LocaleWhereTheSessionsIsNot) {
  struct Case {
    const char* what;
    std::vector<std::string> locale;
    const char* seen;  // LC_ALL as zenity has it
    bool no_lc_all = false;  // none in the environment at all
  };
  const Case cases[] = {
      {"LANG=C", {"LANG=C", "LC_ALL=", "LC_CTYPE="}, "C.UTF-8"},
      {"LANG=C, no LC_ALL at all", {"LANG=C", "LC_CTYPE="}, "C.UTF-8", true},
      {"no locale named", {"LANG=", "LC_ALL=", "LC_CTYPE="}, "C.UTF-8"},
      {"LC_ALL=POSIX over a UTF-8 LANG", {"LANG=C.UTF-8", "LC_ALL=POSIX", "LC_CTYPE="}, "C.UTF-8"},
      {"a LANG the system lacks", {"LANG=xx_YY.UTF-8", "LC_ALL=", "LC_CTYPE="}, "C.UTF-8"},
      {"a UTF-8 LANG", {"LANG=C.UTF-8", "LC_ALL=", "LC_CTYPE="}, ""},
      {"a UTF-8 LC_CTYPE under LANG=C", {"LANG=C", "LC_ALL=", "LC_CTYPE=C.UTF-8"}, ""},
  };
  const fs::path seen = dir / "seen", entries = dir / "entries";
  const fs::path wrapper = WriteWrapper(
      "#!/bin/sh\nprintf '%s\\n' \"${LC_ALL-unset}\" >> '" + seen.string() + "'\n"
      "{ /usr/bin/tr '\\000' '\\n' < /proc/$$/environ | /usr/bin/grep -E '^(LC_ALL|ZENITY_[A-Z]+)=' | "
      "LC_ALL=C /usr/bin/sort | /usr/bin/tr '\\n' ' '; echo; } >> '" + entries.string() + "'\n"
      "[ \"$(/usr/bin/locale charmap 2>/dev/null)\" = UTF-8 ] || {\n"
      "  echo 'This option is not available. Please see --help for all possible usages.' >&2; exit 255; }\n"
      "exec '" + (fake / "zenity").string() + "' \"$@\"\n");
  MakeSetup("My_Game", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(seen);
    fs::remove(entries);
    testing::WriteBytes(game / "old.txt", Bytes("the player's"));
    fs::remove(game / "more.txt");
    std::vector<std::string> env = c.locale;
    env.insert(env.end(), {"ZENITY_ESC=1", "ZENITY_CANCEL=1"});
    env.push_back("PATH=" + wrapper.string());
    // zenity's environment is one entry longer than the installer's: built with the heap
    // checked where the system has the checking malloc.
    std::vector<std::string> before;
    if (c.no_lc_all) {
      before = {"/usr/bin/env", "-u", "LC_ALL"};
      for (const char* checking : {"/lib/x86_64-linux-gnu/libc_malloc_debug.so.0", "/lib64/libc_malloc_debug.so.0",
                                   "/usr/lib/libc_malloc_debug.so.0"}) {
        if (!fs::exists(checking)) continue;
        before.push_back(std::string("LD_PRELOAD=") + checking);
        before.push_back("GLIBC_TUNABLES=glibc.malloc.check=3");
        break;
      }
    }
    const auto run = Run({"ok", "ok " + game.string(), "ok", "ok"}, env, before);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("new"));
    std::ifstream in(seen);
    int windows = 0;
    for (std::string line; std::getline(in, line); ++windows) EXPECT_EQ(line, c.seen);
    EXPECT_EQ(windows, 5) << "welcome, folder, progress, replace, done";
    std::ifstream given(entries);
    windows = 0;
    for (std::string line; std::getline(given, line); ++windows)
      EXPECT_EQ(line, "LC_ALL=" + std::string(c.seen) + " ZENITY_CANCEL=51 ZENITY_ESC=50 ZENITY_EXTRA=50 ZENITY_OK=0 ");
    EXPECT_EQ(windows, 5);
  }
}

// zenity's answer and its words are read together: an answer longer than a pipe holds, words
// after it, is read whole and the run goes on (a run that read the words to their end first
// would wait for ever on a zenity waiting to write its answer).
TEST_F(ZenityWizard, AnAnswerLongerThanAPipeIsReadBesideItsWords) {
  const fs::path shown = dir / "shown";
  const fs::path wrapper = WriteWrapper(
      "#!/bin/sh\nif [ ! -e '" + shown.string() + "' ]; then\n  : > '" + shown.string() + "'\n"
      "  /usr/bin/head -c 200000 /dev/zero | /usr/bin/tr '\\000' '\\n'\n"
      "  echo 'Gtk-Message: words after the answer' >&2\n  exit 0\nfi\n"
      "exec '" + (fake / "zenity").string() + "' \"$@\"\n");
  // A bound, not a wait.
  const auto run = Run({"ok " + game.string(), "ok", "ok"}, {"PATH=" + wrapper.string()},
                       {"/usr/bin/timeout", "-s", "KILL", "120"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_TRUE(Contains(run.err, "Gtk-Message: words after the answer\n")) << run.err;
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("new"));
}

// The real zenity in a C locale shows the Korean welcome page (OK pressed at it by xdotool); the
// pages after it are the stand-in's.
TEST_F(ZenityWizard, TheRealZenityInACLocaleShowsTheKoreanPages) {
  for (const char* program : {"/usr/bin/zenity", "/usr/bin/xvfb-run", "/usr/bin/xdotool"}) {
    if (!fs::exists(program)) GTEST_SKIP() << program << " is needed to show a page in a C locale";
  }
  const fs::path shown = dir / "shown";
  const fs::path wrapper = WriteWrapper(
      "#!/bin/sh\n" + testing::PressShellFunction("/usr/bin/xdotool") + "if [ ! -e '" + shown.string() +
      "' ]; then\n  : > '" + shown.string() + "'\n"
      "  /usr/bin/zenity \"$@\" &\n  press 'My_Game' 'key Return'\n"
      "  wait $!; exit $?\nfi\nexec '" + (fake / "zenity").string() + "' \"$@\"\n");
  MakeSetup("My_Game", 0);
  fs::create_directories(dir / "tmp");
  const auto run = Run({"ok " + game.string(), "ok", "ok"},
                       {"LANG=C", "LC_ALL=", "LC_CTYPE=", "PATH=/usr/bin:/bin"},
                       {"/usr/bin/xvfb-run", "-a", "/usr/bin/env", "PATH=" + wrapper.string()});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_TRUE(fs::exists(shown));
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("new"));
}

// The windows are programs the installer starts: none of them holds the setup file or the
// installer's copy open, whether the copy installs or the setup itself does (its per-user
// folder on a noexec mount, in a mount namespace of the test's own).
TEST_F(ZenityWizard, NoWindowHoldsTheSetupOpen) {
  const fs::path held = dir / "held.txt";
  const fs::path wrapper = WriteWrapper("#!/bin/sh\nfor f in /proc/$$/fd/*; do /usr/bin/readlink \"$f\"; done >> '" +
                                        held.string() + "'\nexec '" + (fake / "zenity").string() + "' \"$@\"\n");
  for (const bool noexec : {false, true}) {
    SCOPED_TRACE(noexec ? "the per-user folder on a noexec mount" : "the copy installs");
    fs::remove(held);
    testing::WriteBytes(game / "old.txt", Bytes("the player's"));
    std::vector<std::string> before;
    if (noexec)
      before = {"/usr/bin/unshare", "-rm", "/bin/sh", "-c",
                "/usr/bin/mount -t tmpfs -o noexec tmpfs \"$0\" || exit 97; exec \"$1\"", (dir / "data").string()};
    fs::create_directories(dir / "data");
    const auto run = Run({"ok", "ok " + game.string(), "ok", "ok", "ok"}, {"PATH=" + wrapper.string()}, before);
    if (noexec && (run.exit_code == 97 || run.err.find("unshare:") != std::string::npos ||
                   !fs::exists("/usr/bin/unshare")))
      GTEST_SKIP() << "a noexec mount needs a user and mount namespace (unshare): " << run.err;
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("new"));
    std::ifstream in(held);
    int windows = 0;
    for (std::string line; std::getline(in, line);) {
      windows += line == held.string() ? 1 : 0;  // where the window wrote this
      EXPECT_NE(line, setup.string());
      EXPECT_FALSE(line.starts_with((dir / "data").string())) << line;
    }
    EXPECT_GE(windows, 4) << "each window looked at";
  }
}

// A player at their limit of processes: no window can start, the terminal takes the questions
// and, with nobody typing there, the run fails in words. A window that never ran answers
// nothing: no page goes on, nothing is installed.
TEST_F(ZenityWizard, AWindowThatCannotStartIsNoAnswer) {
  // A bound, not a wait: a run that takes a window's failure for its answer may wait for ever
  // on a child it never had.
  const auto run = Run({"ok", "ok " + game.string(), "ok", "ok"},
                       {std::string("LD_PRELOAD=") + VELNA_FILE_SYSTEM_FAULTS, "VELNA_FAULT_NO_FORK=1"},
                       {"/usr/bin/timeout", "-s", "KILL", "120"});
  // Stopped at once, as a failure: nobody cancelled.
  EXPECT_EQ(run.exit_code, 255) << run.out << run.err;
  EXPECT_NE(run.err.find("could not be started; the questions go on in the terminal."),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("the player's"));
  EXPECT_FALSE(fs::exists(game / "more.txt"));
}

}  // namespace
}  // namespace velna::install
