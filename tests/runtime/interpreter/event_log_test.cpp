/*
 * Checks what the interpreter writes when an event goes wrong. The line format is tried first as a
 * plain function of names, number, message and time; the rest goes through LogEventError, whose
 * last argument picks the file: false for trgg_err.log, true for func_err.log. One call appends
 * one line and shows one message box, so a test announces its boxes with ExpectBoxes before it
 * logs. The fixture's wall clock supplies the stamp and stands at 14 May 2026, 15:07 until a test
 * sets it.
 */
#include "runtime/interpreter/event_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/text/cp949.h"
#include "runtime/screen/chat.h"
#include "tests/runtime/interpreter/interpreter_fixture.h"

namespace velna::runtime {
namespace {

using testing::InterpreterFixture;

// In order: the morning word, the afternoon word and the separator between month and day.
const sys::TimeNames korean{"오전", "오후", "-"};

TEST(EventLog, LineFormat) {
  // The hour runs on a twelve-hour clock, so 0 is written as 12 in the morning, 12 as 12 in the
  // afternoon and 23 as 11. Month, day, hour and minute are padded to two digits, and the year is
  // left out.
  const struct {
    sys::LocalDateTime at;
    const char* stamp;
  } cases[] = {
      {{2026, 5, 14, 15, 7}, " (05-14,오후 03:07)"},
      {{2026, 12, 1, 0, 0}, " (12-01,오전 12:00)"},
      {{2026, 1, 31, 11, 59}, " (01-31,오전 11:59)"},
      {{2026, 7, 4, 12, 30}, " (07-04,오후 12:30)"},
      {{2026, 10, 9, 23, 5}, " (10-09,오후 11:05)"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.stamp);
    EXPECT_EQ(FormatEventLogLine("마을 입구", "7", "지정한 레이블이 없습니다 : 끝", k.at, korean),
              std::string("[마을 입구,7] 지정한 레이블이 없습니다 : 끝") + k.stamp);
  }
}

TEST(EventLog, LineBreaksCannotForgeALine) {
  // A run of CR and LF in any order becomes a single space, in the event name and the line number
  // as well as in the message: "x\r\r\ny" gives "x y".
  EXPECT_EQ(FormatEventLogLine("a\r\nb", "1\n", "x\r\r\ny\rz", {2026, 5, 14, 15, 7}, korean),
            "[a b,1 ] x y z (05-14,오후 03:07)");
}

TEST(EventLog, AppendsInCodePage949AndShowsEachLine) {
  InterpreterFixture f;
  // A line already in the file shows that logging appends and does not start the file anew.
  f.h.WriteFile("trgg_err.log", "old line\r\n");
  f.ExpectBoxes(3);
  LogEventError(f.Ctx(), "ev", "3", "첫째", false);
  LogEventError(f.Ctx(), "ev", "3", "첫째", false);
  // The clock is moved between two calls, so the stamp has to be read anew for the later one.
  f.wall.time = {2026, 1, 2, 3, 4};
  LogEventError(f.Ctx(), "ev", "9", "함수", true);
  auto commands = f.LogLines(false);
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0], "old line");
  EXPECT_EQ(commands[1], "[ev,3] 첫째 (05-14,오후 03:07)");
  EXPECT_EQ(commands[2], commands[1]) << "repeats are not suppressed";
  auto functions = f.LogLines(true);
  ASSERT_EQ(functions.size(), 1u);
  EXPECT_EQ(functions[0], "[ev,9] 함수 (01-02,오전 03:04)");
  // The size is taken from the raw bytes, since LogLines gives decoded text. The message and the
  // morning word have two Korean characters each, 4 bytes in code page 949 where UTF-8 would take
  // 6.
  auto raw = f.h.game.Read("func_err.log");
  EXPECT_EQ(raw.size(), std::string("[ev,9] ").size() + 4 + std::string(" (01-02,").size() + 4 +
                            std::string(" 03:04)\r\n").size())
      << "two bytes a Korean character";

  ASSERT_EQ(f.h.boxes.Shown().size(), 3u);
  const auto& box = f.h.boxes.Shown()[2];
  EXPECT_EQ(box.text,
            "이벤트 오류입니다 : \r\n\r\n[ev,9] 함수 (01-02,오전 03:04)\r\n\r\n"
            "이오류는 \\func_err.log 파일에 기록되었습니다.");
  EXPECT_EQ(box.title, "Kestrovane Games Velna Runtime");
  EXPECT_EQ(box.icon, ui::MsgIcon::Critical);
  EXPECT_FALSE(f.Ctx().Run.ModalSuspend);
}

// A log that cannot be written (a read-only game folder, or here, for any user, a folder in
// the file's place): the box does not claim the line was kept, and names the file.
TEST(EventLog, ALogThatCannotBeWrittenIsNotSaidToBeWritten) {
  const auto check = [](bool read_only_folder) {
    InterpreterFixture f;
    const auto folder = f.h.game.Path();
    if (read_only_folder) {
      // Without write permission on the folder no new file can be created in it.
      std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    } else {
      std::filesystem::create_directory(folder / "trgg_err.log");
    }
    f.ExpectBoxes(1);
    LogEventError(f.Ctx(), "ev", "3", "첫째", false);
    // Write permission comes back before the checks, as removing anything from the folder later
    // needs it.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_FALSE(std::filesystem::is_regular_file(folder / "trgg_err.log"));
    ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
    // The failure text gives the full path, where the text for a written line gives only the file
    // name after a backslash.
    EXPECT_EQ(f.h.boxes.Shown()[0].text, "이벤트 오류입니다 : \r\n\r\n[ev,3] 첫째 (05-14,오후 03:07)\r\n\r\n이오류를 " +
                                             (folder / "trgg_err.log").string() + " 파일에 기록하지 못했습니다.");
  };
  check(false);
  // Permissions do not bind root.
  if (::geteuid() != 0) check(true);
}

TEST(EventLog, CommandsLogTheirEventAndLine) {
  InterpreterFixture f;
  f.ExpectBoxes(1);
  f.MapEvent("문 앞", InterpreterFixture::Script({"' 설명", "", "GOTO 없음"}));
  f.Run("문 앞");
  auto lines = f.LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "[문 앞,2] 지정한 레이블이 없습니다 : 없음 (05-14,오후 03:07)");
}

TEST(EventLog, ATextWithoutACodePage949FormStillLogs) {
  InterpreterFixture f;
  f.ExpectBoxes(1);
  LogEventError(f.Ctx(), "e", "0", "snow ☃ man", false);
  auto lines = f.LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "[e,0] snow ? man (05-14,오후 03:07)");
}

// The error logs and chat.log take their clock texts from one source: whatever the locale
// names, a game folder never holds two forms.
TEST(EventLog, ChatLogAndTheErrorLogsWriteTheLocalesClockTextsAlike) {
  // The second round uses the default names, and the expected texts are built from the fields, so
  // the test does not depend on what those defaults are.
  for (const sys::TimeNames& names : {korean, sys::TimeNames{}}) {
    SCOPED_TRACE(names.Pm);
    InterpreterFixture f;
    f.wall.names = names;
    f.ExpectBoxes(1);
    LogEventError(f.Ctx(), "e", "0", "x", false);
    WriteChatLogHeader(f.Ctx(), "");
    const auto lines = f.LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[e,0] x (05" + names.DateSeparator + "14," + names.Pm + " 03:07)");
    const auto raw = f.h.game.Read("chat.log");
    const std::string chat(raw.begin(), raw.end());
    // chat.log is read here as raw bytes, so the afternoon word must be turned into code page 949
    // before it can be found.
    EXPECT_NE(chat.find(":::Connected at 03:07:00 " + *text::ToCp949(names.Pm) + ",2026-05-14"), std::string::npos)
        << chat;
  }
}

}  // namespace
}  // namespace velna::runtime
