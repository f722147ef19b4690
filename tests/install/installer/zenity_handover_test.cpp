// A zenity that shows no window: it cannot be started (a text file with its run bit, a script
// whose interpreter is not there, a machine out of processes), Gtk cannot open the display (the
// X server of DISPLAY is gone), it is killed, or its display goes or its connection to it is cut
// while it shows (an X client's kill, a forwarding that drops it: it then ends 1, saying nothing,
// as no press ends it). The setup says so on standard error and its terminal asks the page again
// and those after it; with nobody at the terminal either it fails in words. It never ends as a
// player's cancel.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "install/archive/archive_format.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/local_display.h"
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
namespace fs = std::filesystem;

// What Gtk prints when the display cannot be opened, before zenity ends with 1.
constexpr char kGtkNoDisplayLine[] =
    "echo '(zenity:4242): Gtk-WARNING **: 10:00:00.000: cannot open display: :0' >&2; exit 1";

// The "zenity" on the search path: `body` is the whole file; "{stand-in}" in it names the
// stand-in that answers from its queue (zenity_stand_in.h).
struct HandoverCase {
  const char* what;
  const char* body;
  std::vector<std::string> queue;   // the stand-in's answers
  std::string typed;                 // at the terminal, whose input then ends
  bool no_fork;                      // the machine is out of processes
  int status;
  const char* said;          // on standard error: what zenity did ("" for nothing)
  const char* first_asked;   // the first page the terminal shows ("" for none)
  bool installed;
  bool nobody = false;       // the terminal's input ended at a question
  bool players_file = false;  // the game folder holds a.txt already (the replace question)
  const char* shown = "";     // more the terminal shows
  // DISPLAY's server: one that answers, none (gone), or one going away (it still holds its
  // listening socket but takes no connection).
  enum Server { kAnswers, kGone, kGoingAway } server = kAnswers;
};

// zenity's words and status when it refuses its arguments (texts it cannot read in the
// session's locale, say).
constexpr char kRefused[] =
    "#!/bin/sh\necho 'This option is not available. Please see --help for all possible usages.' >&2\n"
    "exit 255\n";

const HandoverCase kHandoverCases[] = {
    {"a text file with its run bit", "these are notes, not a program\n", {}, "next\n\nok\n",
     false, 0, "could not be started", "[welcome]", true},
    {"a script whose interpreter is not there", "#!/nonexistent/velna-shell\nexit 0\n", {},
     "next\n\nok\n", false, 0, "could not be started", "[welcome]", true},
    {"no process to be had for it", "#!/bin/sh\nexec '{stand-in}' \"$@\"\n", {}, "next\n\nok\n",
     true, 0, "could not be started", "[welcome]", true},
    {"Gtk cannot open the display", "#!/bin/sh\n{gtk}\n", {}, "next\n\nok\n", false, 0,
     "cannot open the display", "[welcome]", true},
    {"the display gone at the folder page: that page is asked again",
     "#!/bin/sh\nfor a in \"$@\"; do [ \"$a\" = --entry ] && { {gtk}; }; done\n"
     "exec '{stand-in}' \"$@\"\n",
     {"ok"}, "\nok\n", false, 0, "cannot open the display", "[folder]", true},
    {"the display gone at the progress window: the terminal shows the progress",
     "#!/bin/sh\n[ \"$1\" = --progress ] && { {gtk}; }\nexec '{stand-in}' \"$@\"\n", {"ok", "ok"},
     "ok\n", false, 0, "cannot open the display", "[progress]", true},
    {"the display gone at the replace question: the terminal shows the progress page anew",
     "#!/bin/sh\nfor a in \"$@\"; do case $a in *'Following file already exists'*) {gtk};; esac; "
     "done\nexec '{stand-in}' \"$@\"\n",
     {"ok", "ok"}, "yes\nok\n", false, 0, "cannot open the display", "[replace]", true, false, true,
     "[progress] Installation of Quest\nInstalling Quest.\n"},
    {"cannot be started, the player cancels at the terminal", "these are notes\n", {}, "cancel\n",
     false, 2, "could not be started", "[welcome]", false},
    {"cannot be started, nobody at the terminal", "these are notes\n", {}, "", false, 255,
     "could not be started", "[welcome]", false, true},
    {"Gtk cannot open the display, nobody at the terminal", "#!/bin/sh\n{gtk}\n", {}, "", false,
     255, "cannot open the display", "[welcome]", false, true},
    {"cannot be started, nobody at the terminal once installed: installed", "these are notes\n", {},
     "next\n\n", false, 0, "could not be started", "[welcome]", true, true},
    {"the display gone at a warning box: the terminal shows the box, then the page again, where the player cancels",
     "#!/bin/sh\nfor a in \"$@\"; do [ \"$a\" = --warning ] && { {gtk}; }; done\n"
     "exec '{stand-in}' \"$@\"\n",
     {"ok", "ok /" + std::string(300, 'x')}, "cancel\nyes\n", false, 2, "cannot open the display",
     "[warning]", false, false, false, "is too long or unreadable."},
    {"the display gone at the welcome page: zenity ends as a Cancel does, saying nothing",
     "#!/bin/sh\nexit 1\n", {}, "next\n\nok\n", false, 0, "lost its display", "[welcome]", true,
     false, false, "", HandoverCase::kGone},
    {"the display gone at the welcome page, nobody at the terminal", "#!/bin/sh\nexit 1\n", {},
     "", false, 255, "lost its display", "[welcome]", false, true, false, "", HandoverCase::kGone},
    {"the display gone at the replace question: the player's Yes at the terminal replaces",
     "#!/bin/sh\nfor a in \"$@\"; do case $a in *'Following file already exists'*) exit 1;; esac; "
     "done\nexec '{stand-in}' \"$@\"\n",
     {"ok", "ok"}, "yes\nok\n", false, 0, "lost its display", "[replace]", true, false, true, "",
     HandoverCase::kGone},
    {"the display going away at the welcome page, its listening socket still there",
     "#!/bin/sh\nexit 1\n", {}, "next\n\nok\n", false, 0, "lost its display", "[welcome]", true,
     false, false, "", HandoverCase::kGoingAway},
    {"the display going away at the replace question: the player's Yes at the terminal replaces",
     "#!/bin/sh\nfor a in \"$@\"; do case $a in *'Following file already exists'*) exit 1;; esac; "
     "done\nexec '{stand-in}' \"$@\"\n",
     {"ok", "ok"}, "yes\nok\n", false, 0, "lost its display", "[replace]", true, false, true, "",
     HandoverCase::kGoingAway},
    {"the window's connection cut at the welcome page, its display answering",
     "#!/bin/sh\nexec '{stand-in}' \"$@\"\n", {"lost"}, "next\n\nok\n", false, 0,
     "lost its connection to the display", "[welcome]", true},
    {"the window's connection cut at the welcome page, nobody at the terminal",
     "#!/bin/sh\nexec '{stand-in}' \"$@\"\n", {"lost"}, "", false, 255,
     "lost its connection to the display", "[welcome]", false, true},
    {"the window's connection cut at the folder page: that page is asked again",
     "#!/bin/sh\nexec '{stand-in}' \"$@\"\n", {"ok", "lost"}, "\nok\n", false, 0,
     "lost its connection to the display", "[folder]", true},
    {"the window's connection cut at the replace question: the player's Yes at the terminal replaces",
     "#!/bin/sh\nexec '{stand-in}' \"$@\"\n", {"ok", "ok", "lost"}, "yes\nok\n", false, 0,
     "lost its connection to the display", "[replace]", true, false, true},
    {"the progress window's connection cut: the terminal shows the progress",
     "#!/bin/sh\n[ \"$1\" = --progress ] && exit 1\nexec '{stand-in}' \"$@\"\n", {"ok", "ok"}, "ok\n",
     false, 0, "lost its connection to the display", "[progress]", true},
    {"zenity refuses its arguments at the welcome page", kRefused, {}, "next\n\nok\n", false, 0,
     "ended with status 255", "[welcome]", true},
    {"zenity refuses its arguments, nobody at the terminal", kRefused, {}, "", false, 255,
     "ended with status 255", "[welcome]", false, true},
    {"zenity refuses its arguments at the folder page: that page is asked again",
     "#!/bin/sh\nfor a in \"$@\"; do [ \"$a\" = --entry ] && exit 255; done\n"
     "exec '{stand-in}' \"$@\"\n",
     {"ok"}, "\nok\n", false, 0, "ended with status 255", "[folder]", true},
    {"the progress window refuses its arguments: the terminal shows the progress",
     "#!/bin/sh\n[ \"$1\" = --progress ] && exit 255\nexec '{stand-in}' \"$@\"\n", {"ok", "ok"},
     "ok\n", false, 0, "ended with status 255", "[progress]", true},
    {"killed at the welcome page", "#!/bin/sh\nkill -KILL $$\n", {}, "next\n\nok\n", false, 0,
     "was ended by signal 9", "[welcome]", true},
    {"killed at the folder page: that page is asked again",
     "#!/bin/sh\nfor a in \"$@\"; do [ \"$a\" = --entry ] && kill -KILL $$; done\n"
     "exec '{stand-in}' \"$@\"\n",
     {"ok"}, "\nok\n", false, 0, "was ended by signal 9", "[folder]", true},
    {"the progress window ended at once, reading nothing: the terminal shows the progress",
     "#!/bin/sh\n[ \"$1\" = --progress ] && exit 0\nexec '{stand-in}' \"$@\"\n", {"ok", "ok"},
     "ok\n", false, 0, "showed no progress window", "[progress]", true},
    {"the progress window killed: the terminal shows the progress",
     "#!/bin/sh\n[ \"$1\" = --progress ] && kill -KILL $$\nexec '{stand-in}' \"$@\"\n",
     {"ok", "ok"}, "ok\n", false, 0, "was ended by signal 9", "[progress]", true},
    {"Gtk's other words only: the windows go on, its words passed on",
     "#!/bin/sh\necho 'Gtk-Message: 10:00:00.000: GtkDialog mapped without a transient parent. "
     "This is discouraged.' >&2\nexec '{stand-in}' \"$@\"\n",
     {"ok", "ok", "ok"}, "", false, 0, "", "", true},
};

void PrintTo(const HandoverCase& c, std::ostream* out) { *out << c.what; }

class ZenityHandoverFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(display.Name().empty()) << "no display number to listen on";
    const std::string info = "[General]\r\nTitle=Quest\r\nLanguage=1\r\nSpaceNeeded=10\r\nDefInstallFolder=" +
                             testing::Win(game) + "\r\n";
    ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile,
                                          {{"QBII", Bytes(info)}, {"Src\\a.txt", Bytes("the game")}}),
              0);
    testing::WriteZenityStandIn(stand_in);
    fs::create_directories(dir / "tmp");
  }

  void WriteZenity(std::string body) const {
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"{stand-in}", (stand_in / "zenity").string()},
                                      {"{gtk}", kGtkNoDisplayLine}}) {
      for (size_t at; (at = body.find(name)) != std::string::npos;) body.replace(at, name.size(), value);
    }
    fs::create_directories(bin);
    std::ofstream(bin / "zenity") << body;
    fs::permissions(bin / "zenity", fs::perms::owner_all);
  }

  testing::CommandResult Run(const HandoverCase& c) const {
    testing::QueueZenityAnswers(stand_in, c.queue);
    std::optional<testing::ListeningDisplay> going_away;
    if (c.server == HandoverCase::kGoingAway) going_away.emplace(false, testing::Serving::kGoingAway);
    const std::string shown_on = c.server == HandoverCase::kGone        ? testing::GoneDisplay()
                                 : c.server == HandoverCase::kGoingAway ? going_away->Name()
                                                                        : display.Name();
    std::vector<std::string> env = {
        "HOME=" + (dir / "home").string(), "XDG_DATA_HOME=" + (dir / "data").string(),
        "TEMP=" + (dir / "tmp").string(),  "TMP=" + (dir / "tmp").string(),
        "TMPDIR=" + (dir / "tmp").string(), "DISPLAY=" + shown_on,
        "WAYLAND_DISPLAY=",                 "VLNINST_ANSWERS=",
        "PATH=" + bin.string()};
    if (c.no_fork) {
      env.push_back(std::string("LD_PRELOAD=") + VELNA_FILE_SYSTEM_FAULTS);
      env.push_back("VELNA_FAULT_NO_FORK=1");
    }
    return testing::RunCommand({setup.string()}, env, c.typed);
  }

  testsupport::TempDir dir;
  fs::path bin = dir / "bin", stand_in = dir / "stand-in", game = dir / "game",
           setup = dir / "Quest.exe";
  testing::ListeningDisplay display;
};

class ZenityHandover : public ZenityHandoverFixture,
                       public ::testing::WithParamInterface<HandoverCase> {};

TEST_P(ZenityHandover, SaysSoAndTheTerminalAsksThePageAgain) {
  const HandoverCase& c = GetParam();
  WriteZenity(c.body);
  if (c.players_file) {
    fs::create_directories(game);
    testing::WriteBytes(game / "a.txt", Bytes("the player's"));
  }
  const auto run = Run(c);
  EXPECT_EQ(run.exit_code, c.status) << run.out << run.err;
  const std::string said = std::string(c.said);
  if (said.empty()) {
    EXPECT_FALSE(Contains(run.err, "the questions go on in the terminal")) << run.err;
    EXPECT_TRUE(Contains(run.err, "GtkDialog mapped without a transient parent")) << run.err;
  } else {
    EXPECT_TRUE(Contains(run.err, "vlninst10: " + (bin / "zenity").string() + " " + said +
                                      "; the questions go on in the terminal.\n"))
        << run.err;
  }
  // The terminal's first page is the one no window showed; none before it.
  const std::string asked = c.first_asked;
  if (asked.empty()) {
    EXPECT_EQ(run.out, "") << run.out;
  } else {
    EXPECT_EQ(run.out.rfind(asked + " Installation of Quest", 0), 0u) << run.out;
  }
  EXPECT_TRUE(Contains(run.out, c.shown)) << run.out;
  EXPECT_EQ(Contains(run.err, "no window can be shown and the terminal's input ended.\n"), c.nobody)
      << run.err;
  if (c.installed) {
    EXPECT_EQ(testing::ReadBytes(game / "a.txt"), Bytes("the game"));
  } else {
    EXPECT_FALSE(fs::exists(game));
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ZenityHandover, ::testing::ValuesIn(kHandoverCases));

// A run where no window can be shown (no zenity on the search path, or no display) and whose
// terminal's input ends or was never open: nobody answered, so it fails in words and says nothing
// of windows it never had.
TEST_F(ZenityHandoverFixture, ATerminalRunWithoutWindowsWhoseInputEndsFailsInWords) {
  WriteZenity("#!/bin/sh\nexec '{stand-in}' \"$@\"\n");
  const fs::path empty = dir / "empty";
  fs::create_directories(empty);
  for (const bool no_display : {false, true}) {
    for (const bool closed : {false, true}) {
      SCOPED_TRACE(std::string(no_display ? "no display" : "no zenity") +
                   (closed ? ", input closed" : ", input ended"));
      testing::QueueZenityAnswers(stand_in, {});
      const std::vector<std::string> env = {
          "HOME=" + (dir / "home").string(), "XDG_DATA_HOME=" + (dir / "data").string(),
          "TMPDIR=" + (dir / "tmp").string(), "VLNINST_ANSWERS=",
          "DISPLAY=" + (no_display ? std::string() : display.Name()), "WAYLAND_DISPLAY=",
          "PATH=" + (no_display ? bin : empty).string()};
      // The shell starts the setup without a standard input at all.
      const auto run = closed ? testing::RunCommand({"/bin/sh", "-c", "exec \"$0\" <&-", setup.string()}, env)
                              : testing::RunCommand({setup.string()}, env, "");
      EXPECT_EQ(run.exit_code, 255) << run.out << run.err;
      EXPECT_EQ(run.out.rfind("[welcome] Installation of Quest\n", 0), 0u) << run.out;
      EXPECT_EQ(run.err, "vlninst10: the terminal's input ended with a question unanswered.\n");
      EXPECT_TRUE(testing::ZenityCalls(stand_in).empty());
      EXPECT_FALSE(fs::exists(game));
    }
  }
}

// The real zenity, its display's X server gone: the terminal installs.
TEST_F(ZenityHandoverFixture, TheRealZenityWithoutItsDisplayHandsOverToTheTerminal) {
  const fs::path zenity = "/usr/bin/zenity";
  if (!fs::exists(zenity)) GTEST_SKIP() << "zenity is needed to see it fail to open a display";
  // A display no X server serves.
  int n = 4093;
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) ++n;
  const std::string gone = ":" + std::to_string(n);
  WriteZenity("#!/bin/sh\nDISPLAY=" + gone + " WAYLAND_DISPLAY= exec " + zenity.string() + " \"$@\"\n");
  HandoverCase c = {};
  c.typed = "next\n\nok\n";
  const auto run = Run(c);
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_TRUE(Contains(run.err, "cannot open display: " + gone)) << run.err;
  EXPECT_TRUE(Contains(run.err, "vlninst10: " + (bin / "zenity").string() +
                                    " cannot open the display; the questions go on in the terminal.\n"))
      << run.err;
  EXPECT_EQ(run.out.rfind("[welcome] Installation of Quest\n", 0), 0u) << run.out;
  EXPECT_EQ(testing::ReadBytes(game / "a.txt"), Bytes("the game"));
}

// The real zenity under an X server of the test's own that is killed (SIGKILL) or ended
// (SIGTERM: it drops its clients before its listening sockets) while a page shows: zenity ends
// as a Cancel does, and the terminal asks that page again. The pages before it are the
// stand-in's.
TEST_F(ZenityHandoverFixture, TheRealZenityWhoseDisplayDiesWhileItAsksHandsOverToTheTerminal) {
  for (const char* program : {"/usr/bin/zenity", "/usr/bin/Xvfb", "/usr/bin/xdotool"}) {
    if (!fs::exists(program)) GTEST_SKIP() << program << " is needed to see a display die";
  }
  struct Case {
    const char* signal;
    const char* page;  // a text of the page whose window the server dies under
    std::vector<std::string> queue;
    const char* typed;
    const char* asked;
  };
  const Case cases[] = {
      {"KILL", "This will install", {}, "next\n\nok\n", "[welcome]"},
      {"TERM", "This will install", {}, "next\n\nok\n", "[welcome]"},
      {"KILL", "Following file already exists", {"ok", "ok"}, "yes\nok\n", "[replace]"},
      {"TERM", "Following file already exists", {"ok", "ok"}, "yes\nok\n", "[replace]"},
  };
  // The servers other tests start take the lowest number free: under one far above those, none
  // of theirs answers in the dead server's place when the setup asks whether its display answers.
  std::string display;
  for (int n = 1000 + static_cast<int>(getpid() % 4000), tries = 0; display.empty() && tries < 100; ++n, ++tries)
    if (!fs::exists("/tmp/.X" + std::to_string(n) + "-lock") && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
      display = std::to_string(n);
  ASSERT_FALSE(display.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.signal) + " at " + c.page);
    fs::remove_all(game);
    // The replace question asks about the player's file.
    if (!c.queue.empty()) {
      fs::create_directories(game);
      testing::WriteBytes(game / "a.txt", Bytes("the player's"));
    }
    testing::QueueZenityAnswers(stand_in, c.queue);
    for (const char* file : {"ready", "server", "number"}) fs::remove(dir / file);
    // The page waits for its window to show (a cold start on a busy machine may be slow), then
    // ends the server under it.
    WriteZenity("#!/bin/sh\ncase \"$*\" in *'" + std::string(c.page) + "'*) ;; *) exec '{stand-in}' \"$@\";; esac\n"
                "/usr/bin/zenity \"$@\" &\n"
                "/usr/bin/timeout 300 /usr/bin/xdotool search --sync --onlyvisible --name '^Installation of Quest$' >/dev/null ||\n"
                "  echo 'no window named Installation of Quest shown in 300 s' >&2\n"
                "kill -" + c.signal + " \"$(/bin/cat '" + (dir / "server").string() + "')\"\nwait $!\n");
    // The server says its display once it takes connections; the setup starts on it.
    const std::string script =
        "cd \"$0\" && /usr/bin/mkfifo ready && { /usr/bin/Xvfb :" + display + " -displayfd 3 -nolisten tcp -screen 0 640x480x24 "
        "3>ready </dev/null >/dev/null 2>&1 & echo $! > server; } && read n < ready && echo \"$n\" > number && "
        "DISPLAY=:$n exec \"$1\"";
    const auto run = testing::RunCommand(
        {"/bin/sh", "-c", script, dir.Path().string(), setup.string()},
        {"HOME=" + (dir / "home").string(), "XDG_DATA_HOME=" + (dir / "data").string(),
         "TMPDIR=" + (dir / "tmp").string(), "VLNINST_ANSWERS=", "WAYLAND_DISPLAY=",
         "PATH=" + bin.string()},
        c.typed);
    // A killed server leaves its socket and lock behind; one a failed run left going is ended.
    std::ifstream number_file(dir / "number"), server_file(dir / "server");
    std::string number, server, name;
    number_file >> number;
    server_file >> server;
    std::ifstream("/proc/" + server + "/comm") >> name;
    if (!server.empty() && name == "Xvfb") kill(std::stoi(server), SIGKILL);
    if (!number.empty()) {
      fs::remove("/tmp/.X11-unix/X" + number);
      fs::remove("/tmp/.X" + number + "-lock");
    }
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_TRUE(Contains(run.err, "vlninst10: " + (bin / "zenity").string() +
                                      " lost its display; the questions go on in the terminal.\n"))
        << run.err;
    EXPECT_EQ(run.out.rfind(std::string(c.asked) + " Installation of Quest\n", 0), 0u) << run.out;
    EXPECT_EQ(testing::ReadBytes(game / "a.txt"), Bytes("the game"));
  }
}

// The real zenity under a display that lives on: a window whose connection an X client kills
// (XKillClient, as xkill does) ends 1 as no press ends it, and the terminal asks that page
// again; the window's own Cancel and Escape cancel. The pages before it are the stand-in's.
TEST_F(ZenityHandoverFixture, TheRealZenityWhoseConnectionIsKilledHandsOverAndItsCancelCancels) {
  for (const char* program : {"/usr/bin/zenity", "/usr/bin/xvfb-run", "/usr/bin/xdotool"}) {
    if (!fs::exists(program)) GTEST_SKIP() << program << " is needed to cut a window's connection";
  }
  struct Case {
    const char* what;
    const char* page;     // a text of the page the real window shows
    const char* options;  // given to it beside the setup's
    const char* action;   // xdotool's, at that window "$w"
    std::vector<std::string> queue;
    const char* typed;
    int status;
    const char* asked;  // the terminal's first page; none when it never asks
    bool players_file;  // the game folder holds the player's a.txt (the replace question)
    bool installed;
  };
  const Case cases[] = {
      {"killed at the welcome page", "This will install", "", "windowkill \"$w\"", {}, "next\n\nok\n", 0,
       "[welcome]", false, true},
      {"killed at the replace question", "Following file already exists", "", "windowkill \"$w\"", {"ok", "ok"},
       "yes\nok\n", 0, "[replace]", true, true},
      {"Cancel at the welcome page", "This will install", "--default-cancel", "key Return", {}, "", 2, "", false,
       false},
      {"Escape at the welcome page", "This will install", "", "key Escape", {}, "", 2, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(game);
    if (c.players_file) {
      fs::create_directories(game);
      testing::WriteBytes(game / "a.txt", Bytes("the player's"));
    }
    testing::QueueZenityAnswers(stand_in, c.queue);
    // The press goes to the window once it takes input; zenity's status is the page's.
    WriteZenity("#!/bin/sh\ncase \"$*\" in *'" + std::string(c.page) + "'*) ;; *) exec '{stand-in}' \"$@\";; esac\n" +
                testing::PressShellFunction("/usr/bin/xdotool") + "/usr/bin/zenity \"$@\" " + c.options +
                " &\npress '^Installation of Quest$' '" + c.action + "'\nwait $!\n");
    const auto run = testing::RunCommand(
        {"/usr/bin/xvfb-run", "-a", "/usr/bin/env", "PATH=" + bin.string(), setup.string()},
        {"HOME=" + (dir / "home").string(), "XDG_DATA_HOME=" + (dir / "data").string(),
         "TMPDIR=" + (dir / "tmp").string(), "VLNINST_ANSWERS=", "WAYLAND_DISPLAY=", "PATH=/usr/bin:/bin"},
        c.typed);
    EXPECT_EQ(run.exit_code, c.status) << run.out << run.err;
    const bool asked = *c.asked != '\0';
    EXPECT_EQ(Contains(run.err, "vlninst10: " + (bin / "zenity").string() +
                                    " lost its connection to the display; the questions go on in the terminal.\n"),
              asked)
        << run.err;
    if (asked) {
      EXPECT_EQ(run.out.rfind(std::string(c.asked) + " Installation of Quest\n", 0), 0u) << run.out;
    }
    if (c.installed) {
      EXPECT_EQ(testing::ReadBytes(game / "a.txt"), Bytes("the game"));
    } else {
      EXPECT_FALSE(fs::exists(game));
    }
  }
}

}  // namespace
}  // namespace velna::install
