#include "platform/sdl/sdl_message_boxes.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/sdl/sdl_video_driver.h"
#include "platform/sys/program_end.h"
#include "platform/sys/termination_signals.h"
#include "tests/platform/sdl/sdl_test_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_server.h"

namespace velna::sdl {
namespace {

using ui::MsgAnswer;
using ui::MsgButtons;
using ui::MsgIcon;

// The fonts a service's own box draws with, made before the service that keeps them.
struct WithFonts {
  gfx::FontSystem fonts;
};

// Keeps what a box nobody could see wrote, on a clock of the test's; the kit's own window
// is stood in for: it records the boxes it was asked to show and gives `own_answer`.
class TestedBoxes : private WithFonts, public SdlMessageBoxes {
 public:
  explicit TestedBoxes(const sys::TerminationSignals* termination = nullptr)
      : SdlMessageBoxes("Kestrovane Games Velna Runtime", fonts, nullptr, termination) {}
  bool display = true;  // whether a box shown can be seen
  std::vector<std::string> unshown;
  int64_t now = 0;
  std::optional<MsgAnswer> own_answer;  // nullopt: no window could be made
  std::vector<std::string> own_windows;  // "title|text|buttons|default" of each
  std::function<void()> in_own_window;   // runs while the kit's window is up

 protected:
  bool HasDisplay() const override { return display; }
  void WriteUnshown(const std::string& lines) override { unshown.push_back(lines); }
  int64_t NowMs() const override { return now; }
  std::optional<MsgAnswer> ShowOwnWindow(std::string_view title, std::string_view text, MsgButtons buttons,
                                         ui::MsgDefault default_button, const std::function<void()>& check) override {
    own_windows.push_back(std::string(title) + "|" + std::string(text) + "|" +
                          std::to_string(static_cast<int>(buttons)) + "|" +
                          std::to_string(static_cast<int>(default_button)));
    if (in_own_window) in_own_window();
    check();
    return own_answer;
  }
};

// Stands in for zenity: keeps what it was given and picks a scripted button.
class PickingBoxes final : public TestedBoxes {
 public:
  using TestedBoxes::TestedBoxes;
  bool zenity = true;      // false: no zenity on PATH
  bool shown = true;       // false: it cannot be run
  int exit_code_without_pick = 1;  // a closed window's
  std::vector<int> picks;  // the button chosen each time it shows; -1: none
  int dialogs = 0;
  std::vector<std::string> args;
  std::vector<std::string> labels;

 protected:
  std::optional<std::string> FindDialogProgram() const override {
    return zenity ? std::optional<std::string>("/usr/bin/zenity") : std::nullopt;
  }
  std::optional<sys::ProgramOutput> RunDialog(const std::string&, const std::vector<std::string>& given) override {
    args = given;
    labels.clear();
    for (const std::string& a : given)
      if (a.rfind("--extra-button=", 0) == 0) labels.push_back(a.substr(15));
    const int pick = static_cast<size_t>(dialogs) < picks.size() ? picks[static_cast<size_t>(dialogs)] : 0;
    ++dialogs;
    if (!shown) return std::nullopt;
    if (pick < 0 || static_cast<size_t>(pick) >= labels.size()) return sys::ProgramOutput{exit_code_without_pick, ""};
    return sys::ProgramOutput{1, labels[static_cast<size_t>(pick)] + "\n"};
  }
};

TEST(SdlMessageBoxes, ButtonsAnswersAndKeysPerKindOfBox) {
  struct Case {
    MsgButtons buttons;
    std::vector<std::string> labels;
    std::vector<MsgAnswer> answers;  // of each button, in order
    std::optional<MsgAnswer> escape;  // the button Escape chooses
  } cases[] = {
      {MsgButtons::Ok, {"확인"}, {MsgAnswer::Ok}, MsgAnswer::Ok},
      {MsgButtons::OkCancel, {"확인", "취소"}, {MsgAnswer::Ok, MsgAnswer::Cancel}, MsgAnswer::Cancel},
      {MsgButtons::AbortRetryIgnore, {"중단", "재시도", "무시"},
       {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore}, std::nullopt},
      {MsgButtons::YesNoCancel, {"예", "아니오", "취소"}, {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel},
       MsgAnswer::Cancel},
      {MsgButtons::YesNo, {"예", "아니오"}, {MsgAnswer::Yes, MsgAnswer::No}, std::nullopt},
      {MsgButtons::RetryCancel, {"재시도", "취소"}, {MsgAnswer::Retry, MsgAnswer::Cancel}, MsgAnswer::Cancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labels.front() + " box");
    for (size_t i = 0; i < c.answers.size(); ++i) {
      PickingBoxes boxes;
      boxes.picks = {static_cast<int>(i)};
      EXPECT_EQ(boxes.Show("질문", MsgIcon::Question, c.buttons), c.answers[i]) << i;
      EXPECT_EQ(boxes.labels, c.labels);
      EXPECT_TRUE(boxes.unshown.empty());
      EXPECT_TRUE(boxes.own_windows.empty());
    }
    EXPECT_EQ(ClosedAnswer(c.buttons), c.escape);
    // A window closed by its close box gives back no button: it answers as Escape does, and
    // one that Escape cannot close is shown again.
    PickingBoxes closing;
    const int second = 1 % static_cast<int>(c.answers.size());
    closing.picks = {-1, second};
    int fallbacks = 0;
    closing.SetFallback([&](std::string_view, std::string_view, MsgIcon, MsgButtons) {
      ++fallbacks;
      return std::optional<MsgAnswer>();
    });
    EXPECT_EQ(closing.Show("질문", MsgIcon::Question, c.buttons),
              c.escape ? *c.escape : c.answers[static_cast<size_t>(second)]);
    EXPECT_EQ(closing.dialogs, c.escape ? 1 : 2);
    EXPECT_EQ(fallbacks, 0) << "a box that was shown is not asked again elsewhere";
    EXPECT_TRUE(closing.unshown.empty());
    // Without a display no dialog is asked for.
    PickingBoxes headless;
    headless.display = false;
    EXPECT_EQ(headless.Show("질문", MsgIcon::Question, c.buttons), c.answers.front());
    EXPECT_EQ(headless.dialogs, 0);
    EXPECT_TRUE(headless.own_windows.empty());
    ASSERT_EQ(headless.unshown.size(), 1u);
    EXPECT_EQ(headless.unshown[0], "Kestrovane Games Velna Runtime:\n질문\n");
  }
}

// zenity cannot move Return to another button: a box whose default is not the first is
// still shown there; the kit's own box and a box nobody sees take that default.
TEST(SdlMessageBoxes, ASecondDefaultButtonTakesReturnInTheKitsBoxAndAnswersUnseen) {
  PickingBoxes boxes;
  boxes.zenity = false;
  boxes.own_answer = MsgAnswer::No;
  EXPECT_EQ(boxes.Show("저장할까요?", MsgIcon::Question, MsgButtons::YesNo, {}, ui::MsgDefault::Button2),
            MsgAnswer::No);
  ASSERT_EQ(boxes.own_windows.size(), 1u);
  EXPECT_EQ(boxes.own_windows[0], "Kestrovane Games Velna Runtime|저장할까요?|4|1");
  PickingBoxes unseen;
  unseen.zenity = false;
  EXPECT_EQ(unseen.Show("저장할까요?", MsgIcon::Question, MsgButtons::YesNo, {}, ui::MsgDefault::Button2),
            MsgAnswer::No);
  EXPECT_EQ(unseen.unshown.size(), 1u);
}

TEST(SdlMessageBoxes, TitleTextAndIcon) {
  struct Case {
    MsgIcon icon;
    const char* name;
  } cases[] = {
      {MsgIcon::Critical, "dialog-error"},          {MsgIcon::Exclamation, "dialog-warning"},
      {MsgIcon::Information, "dialog-information"}, {MsgIcon::Question, "dialog-question"},
      {MsgIcon::None, "dialog-information"},
  };
  for (const Case& c : cases) {
    PickingBoxes boxes;
    boxes.Show("종료하겠습니다. <끝> & 저장", c.icon, MsgButtons::OkCancel);
    auto has = [&](const std::string& arg) {
      return std::find(boxes.args.begin(), boxes.args.end(), arg) != boxes.args.end();
    };
    EXPECT_TRUE(has("--title=Kestrovane Games Velna Runtime")) << "no title: the program's";
    EXPECT_TRUE(has("--text=종료하겠습니다. &lt;끝&gt; &amp; 저장")) << "escaped for zenity's markup";
    EXPECT_TRUE(has(std::string("--icon-name=") + c.name));
    boxes.Show("x", c.icon, MsgButtons::Ok, "Kestrovane Games Velna");
    EXPECT_TRUE(has("--title=Kestrovane Games Velna"));
  }
}

// Which way a box is shown where a display can be seen: zenity when it is on PATH and runs;
// else the game window when there is one (the fallback), else the kit's own window; a box
// none of them could show is written, and the default button answers. Without a display
// nothing is shown.
TEST(SdlMessageBoxes, WhichWayABoxIsShown) {
  struct Case {
    const char* name;
    bool display;
    bool zenity;
    bool zenity_runs;
    std::optional<MsgAnswer> game_window;
    std::optional<MsgAnswer> own_window;
    MsgAnswer expected;
    int dialogs, game_windows, own_windows, unshown;
  } cases[] = {
      {"zenity answers", true, true, true, MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Cancel, 1, 0, 0, 0},
      {"no zenity: the game window", true, false, true, MsgAnswer::Cancel, MsgAnswer::Ok, MsgAnswer::Cancel, 0, 1, 0,
       0},
      {"no zenity, no game window yet: a window of its own", true, false, true, std::nullopt, MsgAnswer::Cancel,
       MsgAnswer::Cancel, 0, 1, 1, 0},
      {"zenity cannot be run: the game window", true, true, false, MsgAnswer::Cancel, MsgAnswer::Ok,
       MsgAnswer::Cancel, 1, 1, 0, 0},
      {"nothing can show it", true, false, true, std::nullopt, std::nullopt, MsgAnswer::Ok, 0, 1, 1, 1},
      {"no display: written", false, true, true, MsgAnswer::Cancel, MsgAnswer::Cancel, MsgAnswer::Ok, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickingBoxes boxes;
    boxes.display = c.display;
    boxes.zenity = c.zenity;
    boxes.shown = c.zenity_runs;
    boxes.picks = {1};
    boxes.own_answer = c.own_window;
    int calls = 0;
    std::string seen;
    boxes.SetFallback([&](std::string_view title, std::string_view text, MsgIcon, MsgButtons buttons) {
      ++calls;
      seen = std::string(title) + "|" + std::string(text) + "|" + std::to_string(static_cast<int>(buttons));
      return c.game_window;
    });
    EXPECT_EQ(boxes.Show("종료하겠습니다.", MsgIcon::Question, MsgButtons::OkCancel), c.expected);
    EXPECT_EQ(boxes.dialogs, c.dialogs);
    EXPECT_EQ(calls, c.game_windows);
    EXPECT_EQ(static_cast<int>(boxes.own_windows.size()), c.own_windows);
    EXPECT_EQ(static_cast<int>(boxes.unshown.size()), c.unshown);
    if (calls) {
      EXPECT_EQ(seen, "Kestrovane Games Velna Runtime|종료하겠습니다.|1");
    }
  }
}

// A zenity that gives back no button time after time, for a box that Escape cannot close,
// was never seen: after a few showings the kit's box shows it. One that ended otherwise than
// a closed window does (a bad option, a display it could not open) showed nothing at all.
TEST(SdlMessageBoxes, ABoxThatNeverGetsAButtonBackCountsAsNotShown) {
  PickingBoxes boxes;
  boxes.picks = {-1, -1, -1, -1, -1};
  int fallbacks = 0;
  boxes.SetFallback([&](std::string_view, std::string_view, MsgIcon, MsgButtons) {
    ++fallbacks;
    return std::optional<MsgAnswer>(MsgAnswer::No);
  });
  EXPECT_EQ(boxes.Show("저장할까요?", MsgIcon::Question, MsgButtons::YesNo), MsgAnswer::No);
  EXPECT_EQ(boxes.dialogs, 3);
  EXPECT_EQ(fallbacks, 1);

  PickingBoxes failing;
  failing.picks = {-1};
  failing.exit_code_without_pick = 255;
  failing.own_answer = MsgAnswer::Cancel;
  EXPECT_EQ(failing.Show("종료하겠습니다.", MsgIcon::Question, MsgButtons::OkCancel), MsgAnswer::Cancel)
      << "not Escape's answer: nobody closed it";
  EXPECT_EQ(failing.dialogs, 1);
  EXPECT_EQ(failing.own_windows.size(), 1u);
}

// A signal ends the program from a box as its quit does (0); from a box shown before a
// failure's end, with the failure's code, so a failed start reads as failed however it ends.
struct EndCase {
  const char* name;
  bool before_end;
  int code;
};
constexpr EndCase kEndCases[] = {{"a question", false, 0}, {"a failure's box", true, 1}};

MsgAnswer ShowCase(SdlMessageBoxes& boxes, const EndCase& c) {
  if (c.before_end) return boxes.ShowBeforeEnd(1, "파일이 없습니다 : skins/selction.bmp", MsgIcon::Critical);
  return boxes.Show("질문", MsgIcon::Question, MsgButtons::YesNo);
}

TEST(SdlMessageBoxes, AfterATerminationSignalNothingIsAsked) {
  for (const EndCase& c : kEndCases) {
    SCOPED_TRACE(c.name);
    sys::TerminationSignals signals;
    ASSERT_TRUE(signals.Installed());
    PickingBoxes boxes(&signals);
    ShowCase(boxes, c);
    std::raise(SIGTERM);
    try {
      ShowCase(boxes, c);
      ADD_FAILURE() << "a box was asked";
    } catch (const sys::ProgramEnd& end) {
      EXPECT_EQ(end.ExitCode(), c.code);
    }
    EXPECT_EQ(boxes.dialogs, 1);
    EXPECT_TRUE(boxes.unshown.empty());
  }
}

// A dialog the program waits on cannot look for a signal: one that comes while it is open
// ends the program there and then, as the quit would, or as the failure would.
TEST(SdlMessageBoxes, ATerminationSignalWhileTheDialogIsOpenEndsTheProgramAtOnce) {
  class SignalledDialog final : public TestedBoxes {
   public:
    using TestedBoxes::TestedBoxes;

   protected:
    std::optional<std::string> FindDialogProgram() const override { return "/usr/bin/zenity"; }
    std::optional<sys::ProgramOutput> RunDialog(const std::string&, const std::vector<std::string>&) override {
      std::raise(SIGTERM);
      return sys::ProgramOutput{1, "예\n"};
    }
  };
  for (const EndCase& c : kEndCases) {
    SCOPED_TRACE(c.name);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      sys::TerminationSignals signals;
      SignalledDialog boxes(&signals);
      ShowCase(boxes, c);
      _exit(3);  // the box came back
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.code);
  }
}

// Where the dialog cannot be shown the box shows in the game window, whose wait ends the
// program on a signal as a quit; a failure's box still ends it as a failure.
TEST(SdlMessageBoxes, ATerminationSignalInTheFallbackKeepsTheFailuresCode) {
  for (const EndCase& c : kEndCases) {
    SCOPED_TRACE(c.name);
    sys::TerminationSignals signals;
    PickingBoxes boxes(&signals);
    boxes.shown = false;
    boxes.SetFallback([](std::string_view, std::string_view, MsgIcon, MsgButtons) -> std::optional<MsgAnswer> {
      std::raise(SIGINT);
      throw sys::ProgramEnd(0, "ended by a termination signal");
    });
    try {
      ShowCase(boxes, c);
      ADD_FAILURE() << "the box came back";
    } catch (const sys::ProgramEnd& end) {
      EXPECT_EQ(end.ExitCode(), c.code);
    }
  }
}

// The kit's own window looks for a signal between its events: one ends the program from it,
// as a quit or as the failure whose box it shows.
TEST(SdlMessageBoxes, ATerminationSignalInTheKitsOwnWindowEndsTheProgram) {
  for (const EndCase& c : kEndCases) {
    SCOPED_TRACE(c.name);
    sys::TerminationSignals signals;
    PickingBoxes boxes(&signals);
    boxes.zenity = false;
    boxes.own_answer = MsgAnswer::Yes;
    boxes.in_own_window = [] { std::raise(SIGTERM); };
    try {
      ShowCase(boxes, c);
      ADD_FAILURE() << "the box came back";
    } catch (const sys::ProgramEnd& end) {
      EXPECT_EQ(end.ExitCode(), c.code);
    }
    EXPECT_EQ(boxes.own_windows.size(), 1u);
  }
}

// A game that shows box after box where nobody sees them writes each text a few times in
// ten seconds, then how many were left out; a text of many long lines is written bounded.
TEST(SdlMessageBoxes, TextsWrittenUnseenAreBoundedAndThinned) {
  PickingBoxes boxes;
  boxes.display = false;
  for (int i = 0; i < 50; ++i) {
    boxes.now = i;
    boxes.Show("이벤트 오류입니다", MsgIcon::Critical, MsgButtons::Ok);
  }
  EXPECT_EQ(boxes.unshown.size(), 3u);
  boxes.now = 20000;
  boxes.Show("이벤트 오류입니다", MsgIcon::Critical, MsgButtons::Ok);
  ASSERT_EQ(boxes.unshown.size(), 4u);
  EXPECT_EQ(boxes.unshown[3],
            "Kestrovane Games Velna Runtime: (47 more left out within 10 s: repeated, or too many)\n"
            "Kestrovane Games Velna Runtime:\n이벤트 오류입니다\n");

  // Title and text are kept apart: ("a", "bc") is another box than ("ab", "c").
  PickingBoxes two;
  two.display = false;
  for (int i = 0; i < 3; ++i) two.Show("bc", MsgIcon::Critical, MsgButtons::Ok, "a");
  two.Show("c", MsgIcon::Critical, MsgButtons::Ok, "ab");
  ASSERT_EQ(two.unshown.size(), 4u);
  EXPECT_EQ(two.unshown[3], "ab:\nc\n");

  EXPECT_EQ(UnshownBoxText("T", "a\r\n\r\nb\rc\nd"), "T:\na\n\nb\nc\nd\n");
  std::string flood;
  for (int i = 0; i < 100; ++i) flood += std::string(3000, 'x') + "\r";
  const std::string written = UnshownBoxText("T", flood);
  EXPECT_LT(written.size(), 62u * 1100u);
  EXPECT_NE(written.find("... (2000 more bytes)\n"), std::string::npos);
  EXPECT_NE(written.find("... (41 more lines)\n"), std::string::npos) << "60 lines of the 101 written";
}

// A stand-in zenity on PATH: it records its arguments and locale, and "clicks" the button
// numbered in the file `click` (prints its label and exits 1, as the real one does for an
// extra button), or, without one, is closed by its window's close box (prints nothing,
// exit 1), which is also all a zenity that could not open its window reports.
class StandInDialogProgram : public ::testing::Test {
 protected:
  StandInDialogProgram() {
    testing::UseDummyDrivers();
    const std::filesystem::path script = dir / "zenity";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "PATH=/usr/bin:/bin\n"
                          << "echo \"$1\" >> '" << (dir / "starts").string() << "'\n"
                          << "printf '%s\\n' \"LC_ALL=$LC_ALL\" \"$@\" > '" << (dir / "args").string() << "'\n"
                          << "click=$(cat '" << (dir / "click").string() << "' 2>/dev/null)\n"
                          << "i=0\n"
                          << "while [ $# -gt 0 ]; do\n"
                          << "  case \"$1\" in\n"
                          << "    --extra-button=*) label=\"${1#--extra-button=}\" ;;\n"
                          << "    *) shift; continue ;;\n"
                          << "  esac\n"
                          << "  i=$((i+1))\n"
                          << "  if [ \"$i\" = \"$click\" ]; then printf '%s\\n' \"$label\"; exit 1; fi\n"
                          << "  shift\n"
                          << "done\n"
                          << "exit 1\n";
    chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    old_path_ = path ? path : "";
    setenv("PATH", (dir.Path().string() + ":" + old_path_).c_str(), 1);
  }
  ~StandInDialogProgram() override { setenv("PATH", old_path_.c_str(), 1); }
  // How many times the dialog program was started.
  int Shows() const {
    std::ifstream in(dir / "starts");
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
  // The arguments of its last start, one a line, after the locale it had.
  std::vector<std::string> LastArgs() const {
    std::ifstream in(dir / "args");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  void Click(int button) const { std::ofstream(dir / "click") << button << "\n"; }
  void HideDialogProgram() const { setenv("PATH", (dir / "empty").c_str(), 1); }
  testsupport::TempDir dir;

 private:
  std::string old_path_;
};

// A box zenity showed and the user answered is answered by that button, and asked nowhere
// else; zenity was given the box's words, in a UTF-8 locale whatever the process's.
TEST_F(StandInDialogProgram, TheButtonClickedAnswers) {
  const char* lang = std::getenv("LANG");
  const std::string old_lang = lang ? lang : "";
  setenv("LANG", "C", 1);
  const char* lc_all = std::getenv("LC_ALL");
  const std::string old_lc_all = lc_all ? lc_all : "";
  unsetenv("LC_ALL");
  const struct {
    MsgButtons buttons;
    int click;
    MsgAnswer expected;
  } cases[] = {
      {MsgButtons::YesNo, 2, MsgAnswer::No},
      {MsgButtons::OkCancel, 2, MsgAnswer::Cancel},
      {MsgButtons::AbortRetryIgnore, 3, MsgAnswer::Ignore},
      {MsgButtons::YesNoCancel, 1, MsgAnswer::Yes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.click);
    Click(c.click);
    TestedBoxes boxes;  // as if a display were there
    int fallbacks = 0;
    boxes.SetFallback([&](std::string_view, std::string_view, MsgIcon, MsgButtons) {
      ++fallbacks;
      return std::optional<MsgAnswer>(MsgAnswer::Retry);
    });
    const int before = Shows();
    EXPECT_EQ(boxes.Show("저장할까요? <a&b>", MsgIcon::Question, c.buttons), c.expected);
    EXPECT_EQ(Shows() - before, 1);
    EXPECT_EQ(fallbacks, 0);
    EXPECT_TRUE(boxes.own_windows.empty());
    EXPECT_TRUE(boxes.unshown.empty());
    const std::vector<std::string> args = LastArgs();
    ASSERT_GE(args.size(), 6u);
    EXPECT_EQ(args[0], "LC_ALL=C.UTF-8");
    EXPECT_EQ(args[1], "--question");
    EXPECT_NE(std::find(args.begin(), args.end(), "--title=Kestrovane Games Velna Runtime"), args.end());
    EXPECT_NE(std::find(args.begin(), args.end(), "--text=저장할까요? &lt;a&amp;b&gt;"), args.end());
  }
  setenv("LANG", old_lang.c_str(), 1);
  if (lc_all) setenv("LC_ALL", old_lc_all.c_str(), 1);
}

// Without zenity on PATH the box shows in the game window, or before that exists in a
// window of the kit's own; zenity is never looked for elsewhere.
TEST_F(StandInDialogProgram, WithoutZenityTheKitsOwnBoxShows) {
  HideDialogProgram();
  for (const bool game_window : {true, false}) {
    SCOPED_TRACE(game_window ? "in the game window" : "in a window of its own");
    TestedBoxes boxes;
    boxes.own_answer = MsgAnswer::No;
    int fallbacks = 0;
    boxes.SetFallback([&](std::string_view, std::string_view, MsgIcon, MsgButtons) {
      ++fallbacks;
      return game_window ? std::optional<MsgAnswer>(MsgAnswer::Yes) : std::nullopt;
    });
    EXPECT_EQ(boxes.Show("저장할까요?", MsgIcon::Question, MsgButtons::YesNo), game_window ? MsgAnswer::Yes : MsgAnswer::No);
    EXPECT_EQ(fallbacks, 1);
    EXPECT_EQ(boxes.own_windows.size(), game_window ? 0u : 1u);
    EXPECT_TRUE(boxes.unshown.empty());
  }
  EXPECT_EQ(Shows(), 0);
}

// Closed by its close box: Escape's answer, shown once; a box Escape cannot close is shown
// again, and when no button ever comes back it counts as not shown: the fallback asks, and
// with none the text is written and the default button answers.
TEST_F(StandInDialogProgram, ABoxClosedByItsCloseBoxAnswersAsEscape) {
  const struct {
    MsgButtons buttons;
    MsgAnswer expected;
    int shows;
    int fallbacks;
  } cases[] = {
      {MsgButtons::Ok, MsgAnswer::Ok, 1, 0},
      {MsgButtons::OkCancel, MsgAnswer::Cancel, 1, 0},
      {MsgButtons::YesNoCancel, MsgAnswer::Cancel, 1, 0},
      {MsgButtons::YesNo, MsgAnswer::Yes, 3, 1},
      {MsgButtons::AbortRetryIgnore, MsgAnswer::Abort, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.buttons));
    TestedBoxes boxes;
    int fallbacks = 0;
    boxes.SetFallback([&](std::string_view, std::string_view, MsgIcon, MsgButtons) {
      ++fallbacks;
      return std::optional<MsgAnswer>();
    });
    const int before = Shows();
    EXPECT_EQ(boxes.Show("[/W] 창 모드로 게임을 실행합니다.", MsgIcon::Information, c.buttons), c.expected);
    EXPECT_EQ(Shows() - before, c.shows);
    EXPECT_EQ(fallbacks, c.fallbacks);
    ASSERT_EQ(boxes.own_windows.size(), static_cast<size_t>(c.fallbacks));
    ASSERT_EQ(boxes.unshown.size(), static_cast<size_t>(c.fallbacks));
    if (c.fallbacks) {
      EXPECT_NE(boxes.unshown[0].find("[/W]"), std::string::npos);
    }
  }
}

TEST_F(StandInDialogProgram, WithoutADisplayTheDialogProgramIsNeverStarted) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  gfx::FontSystem fonts;
  SdlMessageBoxes boxes("Kestrovane Games Velna Runtime", fonts);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(boxes.Show("맵이 없습니다 : arena", MsgIcon::Critical, MsgButtons::YesNo), MsgAnswer::Yes);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Shows(), 0);
  EXPECT_EQ(err, "Kestrovane Games Velna Runtime:\n맵이 없습니다 : arena\n");
}

}  // namespace
}  // namespace velna::sdl

namespace velna::sdl {
namespace {

// The environment as it was, put back however the test ends.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvGuard() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A box service made before the game's window looks for a display itself: a box shown under
// the dummy driver reaches nobody; under an X server it is seen.
TEST(SdlMessageBoxesDisplay, AFreshServiceSeesADisplayOnlyWhereOneAnswers) {
  testing::UseDummyDrivers();
  EnvGuard driver("SDL_VIDEODRIVER"), display("DISPLAY");
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("DISPLAY", ":0", 1);
  gfx::FontSystem fonts;
  EXPECT_FALSE(SdlMessageBoxes("T", fonts).CanShow()) << "the dummy driver shows nothing";

  testsupport::OwnXServer x;
  if (x.Display() < 0) GTEST_SKIP() << "no Xvfb here";
  unsetenv("SDL_VIDEODRIVER");
  setenv("DISPLAY", (":" + std::to_string(x.Display())).c_str(), 1);
  EXPECT_TRUE(SdlMessageBoxes("T", fonts).CanShow()) << "before the video starts";
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // A server too busy to take the connection leaves SDL on a driver that shows nothing.
  const std::string started_on = SDL_GetCurrentVideoDriver();
  if (started_on != "x11") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << "the video started on " << started_on;
  }
  EXPECT_TRUE(SdlMessageBoxes("T", fonts).CanShow()) << "with the video started";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The kit's own window with no dialog program, where a display was found at the start; what a
// box nobody could see wrote is kept.
class OwnWindowBoxes final : private WithFonts, public SdlMessageBoxes {
 public:
  OwnWindowBoxes() : SdlMessageBoxes("T", fonts) {}
  std::vector<std::string> unshown;

 protected:
  bool HasDisplay() const override { return true; }
  std::optional<std::string> FindDialogProgram() const override { return std::nullopt; }
  void WriteUnshown(const std::string& lines) override { unshown.push_back(lines); }
};

// Keys for the first windows SDL numbers, queued before the box opens: a box shown where
// nobody sees it would take one and answer, where it should have written its text.
void QueueReturnForTheFirstWindows() {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  for (uint32_t id = 1; id <= 4; ++id) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = id;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_RETURN;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
}

void DropQueuedEvents() {
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The drivers SDL falls back to when no display answers show nothing; those of a display do.
TEST(SdlMessageBoxesDisplay, DriversThatShowNothingAreTheHeadlessOnes) {
  const struct {
    const char* driver;
    bool shows_nothing;
  } cases[] = {{"dummy", true}, {"offscreen", true}, {"x11", false}, {"wayland", false}, {"", false}};
  for (const auto& k : cases) EXPECT_EQ(DriverShowsNothing(k.driver), k.shows_nothing) << k.driver;
}

// A display found at the start that shows nothing when the box comes (a display that stopped
// answering leaves SDL on its offscreen driver): the box writes its text and takes its
// default, where it would wait for a key nobody can press.
TEST(SdlMessageBoxesDisplay, ABoxWhereTheVideoShowsNothingIsWrittenAndTakesItsDefault) {
  testing::UseDummyDrivers();
  OwnWindowBoxes boxes;
  QueueReturnForTheFirstWindows();
  EXPECT_EQ(boxes.Show("저장할까요?", MsgIcon::Question, MsgButtons::YesNo, {}, ui::MsgDefault::Button2),
            MsgAnswer::No);
  DropQueuedEvents();
  ASSERT_EQ(boxes.unshown.size(), 1u);
  EXPECT_EQ(boxes.unshown[0], "T:\n저장할까요?\n");
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the box's video is stopped again";
}

}  // namespace
}  // namespace velna::sdl
