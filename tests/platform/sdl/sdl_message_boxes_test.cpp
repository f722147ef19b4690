#include "platform/sdl/sdl_message_boxes.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sys/program_end.h"
#include "platform/sys/termination_signals.h"
#include "tests/platform/sdl/sdl_test_env.h"
#include "tests/support/temp_dir.h"

namespace velna::sdl {
namespace {

using ui::MsgAnswer;
using ui::MsgButtons;
using ui::MsgIcon;

// Keeps what a box nobody could see wrote, on a clock of the test's.
class TestedBoxes : public SdlMessageBoxes {
 public:
  explicit TestedBoxes(const sys::TerminationSignals* termination = nullptr)
      : SdlMessageBoxes("Kestrovane Games Velna Runtime", nullptr, termination) {}
  bool display = true;  // whether a box shown can be seen
  std::vector<std::string> unshown;
  int64_t now = 0;

 protected:
  bool HasDisplay() const override { return display; }
  void WriteUnshown(const std::string& lines) override { unshown.push_back(lines); }
  int64_t NowMs() const override { return now; }
};

// Stands in for SDL's dialog: keeps what it was given and picks a scripted button.
class PickingBoxes final : public TestedBoxes {
 public:
  using TestedBoxes::TestedBoxes;
  bool shown = true;       // false: the dialog cannot be shown
  std::vector<int> picks;  // the button chosen each time a dialog shows; -1: none
  int dialogs = 0;
  std::string title, text;
  Uint32 flags = 0;
  std::vector<std::string> labels;
  std::vector<Uint32> button_flags;

 protected:
  bool RunDialog(const SDL_MessageBoxData& data, int& button_id) override {
    title = data.title;
    text = data.message;
    flags = data.flags;
    labels.clear();
    button_flags.clear();
    const int pick = static_cast<size_t>(dialogs) < picks.size() ? picks[static_cast<size_t>(dialogs)] : 0;
    ++dialogs;
    button_id = -1;
    for (int i = 0; i < data.numbuttons; ++i) {
      labels.push_back(data.buttons[i].text);
      button_flags.push_back(data.buttons[i].flags);
      if (i == pick) button_id = data.buttons[i].buttonid;
    }
    return shown;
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
      for (size_t b = 0; b < boxes.button_flags.size(); ++b) {
        EXPECT_EQ((boxes.button_flags[b] & SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) != 0, b == 0)
            << "the first button is the default";
        EXPECT_EQ((boxes.button_flags[b] & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) != 0,
                  c.escape && c.answers[b] == *c.escape);
      }
      EXPECT_TRUE(boxes.unshown.empty());
    }
    EXPECT_EQ(ClosedAnswer(c.buttons), c.escape);
    // A dialog that gives back no button was not seen (a dialog program that could not open
    // its window says just that): it is not asked again, its text is written and the
    // default button answers.
    PickingBoxes closing;
    closing.picks = {-1, 1 % static_cast<int>(c.answers.size())};
    EXPECT_EQ(closing.Show("질문", MsgIcon::Question, c.buttons), c.answers.front());
    EXPECT_EQ(closing.dialogs, 1);
    EXPECT_EQ(closing.unshown.size(), 1u);
    // Without a display no dialog is asked for.
    PickingBoxes headless;
    headless.display = false;
    EXPECT_EQ(headless.Show("질문", MsgIcon::Question, c.buttons), c.answers.front());
    EXPECT_EQ(headless.dialogs, 0);
    ASSERT_EQ(headless.unshown.size(), 1u);
    EXPECT_EQ(headless.unshown[0], "Kestrovane Games Velna Runtime:\n질문\n");
  }
}

TEST(SdlMessageBoxes, ASecondDefaultButtonTakesReturnAndAnswersUnseen) {
  PickingBoxes boxes;
  boxes.picks = {-1};
  EXPECT_EQ(boxes.Show("저장할까요?", MsgIcon::Question, MsgButtons::YesNo, {}, ui::MsgDefault::Button2),
            MsgAnswer::No);
  ASSERT_EQ(boxes.button_flags.size(), 2u);
  EXPECT_EQ(boxes.button_flags[0] & SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0u);
  EXPECT_NE(boxes.button_flags[1] & SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0u);
}

TEST(SdlMessageBoxes, TitleTextAndIcon) {
  struct Case {
    MsgIcon icon;
    Uint32 flag;
  } cases[] = {
      {MsgIcon::Critical, SDL_MESSAGEBOX_ERROR},       {MsgIcon::Exclamation, SDL_MESSAGEBOX_WARNING},
      {MsgIcon::Information, SDL_MESSAGEBOX_INFORMATION}, {MsgIcon::Question, SDL_MESSAGEBOX_INFORMATION},
      {MsgIcon::None, SDL_MESSAGEBOX_INFORMATION},
  };
  for (const Case& c : cases) {
    PickingBoxes boxes;
    boxes.Show("종료하겠습니다.", c.icon, MsgButtons::OkCancel);
    EXPECT_EQ(boxes.title, "Kestrovane Games Velna Runtime") << "no title: the program's";
    EXPECT_EQ(boxes.text, "종료하겠습니다.");
    EXPECT_EQ(boxes.flags & 0x70u, c.flag) << static_cast<int>(c.icon);
    EXPECT_NE(boxes.flags & SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT, 0u) << "buttons in their order";
    boxes.Show("x", c.icon, MsgButtons::Ok, "Kestrovane Games Velna");
    EXPECT_EQ(boxes.title, "Kestrovane Games Velna");
  }
}

// A box the dialog did not show goes to the fallback while there is a display; without one,
// or when the fallback cannot show it either, its text is written and the default button
// answers.
TEST(SdlMessageBoxes, TheFallbackShowsWhatTheDialogDidNot) {
  struct Case {
    const char* name;
    bool display;
    bool dialog_shows;
    int pick;
    std::optional<MsgAnswer> fallback;
    MsgAnswer expected;
    int dialogs, fallback_calls, unshown;
  } cases[] = {
      {"the dialog cannot be shown: the fallback answers", true, false, 1, MsgAnswer::Cancel, MsgAnswer::Cancel, 1,
       1, 0},
      {"the dialog gives back no button: the fallback answers", true, true, -1, MsgAnswer::Cancel,
       MsgAnswer::Cancel, 1, 1, 0},
      {"the fallback cannot show it either", true, false, 1, std::nullopt, MsgAnswer::Ok, 1, 1, 1},
      {"no display: nothing is shown", false, true, 1, MsgAnswer::Cancel, MsgAnswer::Ok, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickingBoxes boxes;
    boxes.shown = c.dialog_shows;
    boxes.display = c.display;
    boxes.picks = {c.pick};
    int calls = 0;
    std::string seen;
    boxes.SetFallback([&](std::string_view title, std::string_view text, MsgIcon, MsgButtons buttons) {
      ++calls;
      seen = std::string(title) + "|" + std::string(text) + "|" + std::to_string(static_cast<int>(buttons));
      return c.fallback;
    });
    EXPECT_EQ(boxes.Show("종료하겠습니다.", MsgIcon::Question, MsgButtons::OkCancel), c.expected);
    EXPECT_EQ(boxes.dialogs, c.dialogs);
    EXPECT_EQ(calls, c.fallback_calls);
    EXPECT_EQ(static_cast<int>(boxes.unshown.size()), c.unshown);
    if (calls) {
      EXPECT_EQ(seen, "Kestrovane Games Velna Runtime|종료하겠습니다.|1");
    }
  }
}

TEST(SdlMessageBoxes, AfterATerminationSignalNothingIsAsked) {
  sys::TerminationSignals signals;
  ASSERT_TRUE(signals.Installed());
  PickingBoxes boxes(&signals);
  EXPECT_EQ(boxes.Show("질문", MsgIcon::Question, MsgButtons::YesNo), MsgAnswer::Yes);
  std::raise(SIGTERM);
  try {
    boxes.Show("질문", MsgIcon::Question, MsgButtons::YesNo);
    ADD_FAILURE() << "a box was asked";
  } catch (const sys::ProgramEnd& end) {
    EXPECT_EQ(end.ExitCode(), 0);
  }
  EXPECT_EQ(boxes.dialogs, 1);
  EXPECT_TRUE(boxes.unshown.empty());
}

// A dialog the program waits on cannot look for a signal: one that comes while it is open
// ends the program there and then, as the quit would.
TEST(SdlMessageBoxes, ATerminationSignalWhileTheDialogIsOpenEndsTheProgramAtOnce) {
  class SignalledDialog final : public TestedBoxes {
   public:
    using TestedBoxes::TestedBoxes;

   protected:
    bool RunDialog(const SDL_MessageBoxData&, int& button_id) override {
      std::raise(SIGTERM);
      button_id = static_cast<int>(MsgAnswer::Yes);
      return true;
    }
  };
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sys::TerminationSignals signals;
    SignalledDialog boxes(&signals);
    boxes.Show("저장할까요?", MsgIcon::Question, MsgButtons::YesNo);
    _exit(3);  // the box came back
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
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

  EXPECT_EQ(UnshownBoxText("T", "a\r\n\r\nb\rc\nd"), "T:\na\n\nb\nc\nd\n");
  std::string flood;
  for (int i = 0; i < 100; ++i) flood += std::string(3000, 'x') + "\r";
  const std::string written = UnshownBoxText("T", flood);
  EXPECT_LT(written.size(), 62u * 1100u);
  EXPECT_NE(written.find("... (2000 more bytes)\n"), std::string::npos);
  EXPECT_NE(written.find("... (41 more lines)\n"), std::string::npos) << "60 lines of the 101 written";
}

// SDL's dialog run by a dialog program that fails as one does without a display (it starts,
// cannot open its window and reports the box closed): it is started at most twice a box, and
// the box counts as not shown.
class StandInDialogProgram : public ::testing::Test {
 protected:
  StandInDialogProgram() {
    testing::UseDummyDrivers();
    const std::filesystem::path script = dir / "zenity";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "echo \"$1\" >> '" << (dir / "starts").string() << "'\n"
                          << "if [ \"$1\" = --version ]; then echo 3.44.0; exit 0; fi\n"
                          << "exit 1\n";
    chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    old_path_ = path ? path : "";
    setenv("PATH", (dir.Path().string() + ":" + old_path_).c_str(), 1);
  }
  ~StandInDialogProgram() override {
    setenv("PATH", old_path_.c_str(), 1);
    // SDL's dialog may have opened a session bus connection, held until SDL ends.
    SDL_Quit();
  }
  int Starts() const {
    std::ifstream in(dir / "starts");
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
  testsupport::TempDir dir;

 private:
  std::string old_path_;
};

TEST_F(StandInDialogProgram, ABoxIsAskedOnceAndItsTextWrittenWhenNoButtonComesBack) {
  for (const MsgButtons buttons : {MsgButtons::Ok, MsgButtons::YesNo, MsgButtons::AbortRetryIgnore}) {
    TestedBoxes boxes;  // SDL's own dialog, as if a display were there
    int fallbacks = 0;
    boxes.SetFallback([&](std::string_view, std::string_view, MsgIcon, MsgButtons) {
      ++fallbacks;
      return std::optional<MsgAnswer>();
    });
    const int before = Starts();
    EXPECT_EQ(boxes.Show("[/W] 창 모드로 게임을 실행합니다.", MsgIcon::Information, buttons),
              ui::ButtonsOf(buttons).front().answer);
    EXPECT_LE(Starts() - before, 2) << "never asked again";
    EXPECT_EQ(fallbacks, 1);
    ASSERT_EQ(boxes.unshown.size(), 1u);
    EXPECT_NE(boxes.unshown[0].find("[/W]"), std::string::npos);
  }
}

TEST_F(StandInDialogProgram, WithoutADisplayTheDialogProgramIsNeverStarted) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  SdlMessageBoxes boxes("Kestrovane Games Velna Runtime");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(boxes.Show("맵이 없습니다 : arena", MsgIcon::Critical, MsgButtons::YesNo), MsgAnswer::Yes);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Starts(), 0);
  EXPECT_EQ(err, "Kestrovane Games Velna Runtime:\n맵이 없습니다 : arena\n");
}

}  // namespace
}  // namespace velna::sdl
