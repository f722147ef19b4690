// The chat lines: the store of 21, their drawing on the chat surface, the scroll, the
// once-a-second step, and chat.log's bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/cp949.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/screen/chat.h"
#include "runtime/session/current_users_file.h"
#include "runtime/world/second_tick.h"
#include "tests/runtime/screen/screen_fixture.h"

namespace velna::runtime {
namespace {

using testing::ScreenFixture;

std::string Log(const ScreenFixture& f) {
  const auto bytes = f.h.game.Read("chat.log");
  return std::string(bytes.begin(), bytes.end());
}

std::string Cp949(std::string_view utf8) { return *text::ToCp949(utf8); }

// Compares the whole 640 x 480 area, so pixels left behind by a dropped line count as a difference
// too.
bool SamePixels(const clsDirectDraw& a, const clsDirectDraw& b) {
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x)
      if (a.Surface()->GetPixel(x, y) != b.Surface()->GetPixel(x, y)) return false;
  return true;
}

// The digit in front of a stored line is its kind, 0 for kChatText. With 22 lines added to a store
// of 21, index 0 holds the second line and index 20 the twenty-second.
TEST(Chat, TheTwentySecondLinePushesOutTheFirstAndTheSurfaceShowsTheNewest) {
  ScreenFixture f;
  for (int i = 1; i <= 22; ++i) AddChatLine(f.ctx(), "줄 " + std::to_string(i), kChatText);
  const auto& lines = f.ctx().Chat.ChatLines;
  EXPECT_EQ(lines[0], "0줄 2");
  EXPECT_EQ(lines[19], "0줄 21");
  EXPECT_EQ(lines[20], "0줄 22");

  ScreenFixture fresh;
  for (int i = 2; i <= 22; ++i) AddChatLine(fresh.ctx(), "줄 " + std::to_string(i), kChatText);
  EXPECT_TRUE(SamePixels(*f.ctx().Resources.ChatSurface, *fresh.ctx().Resources.ChatSurface))
      << "drawn as if only the newest 21 had come";
  EXPECT_EQ(f.ctx().Chat.ChatAreaHeight, fresh.ctx().Chat.ChatAreaHeight);
}

// Kinds are told apart by the stored digit and by the log prefix: none, (*), (!) and (i). The log
// gets the prefix and not the digit, and its lines end with CR LF.
TEST(Chat, EachKindKeepsItsPlaceColoursAndLogPrefix) {
  ScreenFixture f;
  AddChatLine(f.ctx(), "안녕", kChatText);
  AddChatLine(f.ctx(), "용사 님의 새 이름", kChatNameChange);
  AddChatLine(f.ctx(), "손님이 나갔습니다", kChatPlayerLeft);
  AddChatLine(f.ctx(), "잠시 멈춥니다", kChatNotice);
  EXPECT_EQ(f.ctx().Chat.ChatLines[3], "3잠시 멈춥니다");
  EXPECT_EQ(Log(f), Cp949("안녕") + "\r\n" + "(*)" + Cp949("용사 님의 새 이름") + "\r\n" + "(!)" +
                        Cp949("손님이 나갔습니다") + "\r\n" + "(i)" + Cp949("잠시 멈춥니다") + "\r\n");
  EXPECT_EQ(f.ctx().Ui.ChatScrollTimer, 7);
}

// The stored line is then the kind digit alone, so an empty string in the store means no line, not
// a line without text.
TEST(Chat, AnEmptyTextStillMakesALineAndALogLine) {
  const struct {
    uint8_t kind;
    const char* logged;
  } cases[] = {{0, "\r\n"}, {1, "(*)\r\n"}, {2, "(!)\r\n"}, {3, "(i)\r\n"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.kind);
    ScreenFixture f;
    AddChatLine(f.ctx(), "", k.kind);
    EXPECT_EQ(f.ctx().Chat.ChatLines[0], std::string(1, static_cast<char>('0' + k.kind)));
    EXPECT_EQ(f.ctx().Chat.ChatAreaWidth, 22 + 20) << "a box 22 pixels wide";
    EXPECT_EQ(Log(f), k.logged);
  }
}

// CR, LF, tab and DEL are dropped before the text is stored and logged. The typed (i) stays, but
// in the middle of a line, where it can't pass for a notice's prefix.
TEST(Chat, ControlCharactersCannotForgeALogLine) {
  ScreenFixture f;
  AddChatLine(f.ctx(), "첫째\r\n(i)가짜 알림\t끝\x7f", kChatText);
  EXPECT_EQ(f.ctx().Chat.ChatLines[0], "0첫째(i)가짜 알림끝");
  EXPECT_EQ(Log(f), Cp949("첫째(i)가짜 알림끝") + "\r\n");
}

// chat.log stops growing at its cap: lines are still shown, not kept, and the runtime's
// log says so once. A batch's lines and a session's header are held to it alike.
TEST(Chat, AFullChatLogTakesNoMoreLines) {
  ScreenFixture f;
  AddChatLine(f.ctx(), "before", kChatText);
  const std::filesystem::path log = f.h.game.Path() / "chat.log";
  // Growing the file to one byte under the cap lets the next line start below it. That line is
  // written whole: 17 characters and CR LF are 19 bytes, so the file ends 18 bytes past the cap.
  std::filesystem::resize_file(log, kMaxChatLogBytes - 1);  // sparse
  AddChatLine(f.ctx(), "the last one kept", kChatText);
  const auto full = std::filesystem::file_size(log);
  EXPECT_EQ(full, kMaxChatLogBytes - 1 + std::string("the last one kept\r\n").size());
  AddChatLine(f.ctx(), "shown, not kept", kChatNotice);
  {
    const ChatLogBatch batch(f.ctx());
    AddChatLine(f.ctx(), "in a batch", kChatText);
  }
  WriteChatLogHeader(f.ctx(), "");
  EXPECT_EQ(std::filesystem::file_size(log), full);
  EXPECT_EQ(f.ctx().Chat.ChatLines[3], "0in a batch");
  const std::string said = f.h.log.str();
  const std::string note = "has reached its largest size";
  ASSERT_NE(said.find(note), std::string::npos);
  // First and last match at the same place means one note, though three writes were refused.
  EXPECT_EQ(said.find(note), said.rfind(note));
}

// A byte that is no CP949 beside a removed control character keeps its place among the
// text's bytes: the cleaned text is what a file holding it reads back as.
TEST(CleanChatText, KeepsEveryCodePage949ByteButTheControlCharacters) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string kept;
  };
  // Removing a control character can bring a lead byte next to a trail byte. In the first case
  // 0x81 and 0x41 then form one CP949 character, and the cleaned text has to hold that character
  // rather than a stray byte and an A.
  const Case cases[] = {
      {"a stray lead byte, a line break and a letter", "\x81\nA", "\x81" "A"},
      {"a stray lead byte, DEL and a trail byte", "x\x81\x7F\x41y", "x\x81\x41y"},
      {"a stray byte at the end", "AB\x81\t", "AB\x81"},
      {"stray bytes around a tab", "\xFE\t\x80\r\n\xFF", "\xFE\x80\xFF"},
      {"Korean and a line break", Cp949("영희\r\n철수"), Cp949("영희철수")},
      {"nothing removed", "\x81 A", "\x81 A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string clean = CleanChatText(text::FromCp949(c.bytes));
    EXPECT_EQ(text::ToCp949(clean), c.kept);
    EXPECT_EQ(text::FromCp949(c.kept), clean) << "reads back the same";
  }
  // U+0085 is a control character that takes two bytes in UTF-8, so it has to be recognised as a
  // code point, not byte by byte.
  EXPECT_EQ(CleanChatText("웃음\n\xF0\x9F\x98\x80\u0085!"), "웃음\xF0\x9F\x98\x80!") << "no CP949 form: kept as it is";
}

TEST(CleanChatText, ANameFromTheCurrentUsersFileReadsBackTheSame) {
  // The bytes come from encoding a file with an empty first name and splicing the raw name in,
  // which puts a line break in front of the decoder for it to remove.
  CurrentUsers u;
  for (auto& p : u.Players) p.Slot = kFreeNetSlot;
  u.Players[0] = {"", 0, "", {10, 10, 2, 3}};
  u.MyPlayerSlot = 1;
  std::vector<uint8_t> bytes = EncodeCurrentUsers(u);
  // The first name's length (2 bytes) then its bytes: a stray lead byte, a line break, "A".
  const std::vector<uint8_t> name = {0x81, '\n', 'A'};
  // The length was 0, so setting its low byte to 3 is enough.
  bytes[0] = static_cast<uint8_t>(name.size());
  bytes.insert(bytes.begin() + 2, name.begin(), name.end());
  const auto read = DecodeCurrentUsers(bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(text::ToCp949(read->Players[0].Name), "\x81" "A");
  const auto again = DecodeCurrentUsers(EncodeCurrentUsers(*read));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Players[0].Name, read->Players[0].Name);
}

TEST(Chat, TextWithoutACodePage949FormIsLoggedAsQuestionMarks) {
  ScreenFixture f;
  AddChatLine(f.ctx(), "웃음 \xF0\x9F\x98\x80!", kChatText);
  EXPECT_EQ(Log(f), Cp949("웃음 ") + "?!\r\n");
}

// A notice's black band holds its words whole, the shadow too, whatever the font's height: no
// row of the words hangs below it onto the map. Every row drawn reaches the band's right end.
TEST(Chat, ANoticesBandHoldsItsWords) {
  for (const char* words : {"전송이 끝났습니다.", "gjpqy_ 밝았습니다"}) {
    SCOPED_TRACE(words);
    ScreenFixture f;
    RuntimeContext& c = f.ctx();
    AddChatLine(c, words, kChatNotice);
    const clsDirectDraw& surface = *c.Resources.ChatSurface;
    // The band's last column. For a count of 10 characters it is 14 + (10 + 2) x 10 + 2 - 1 = 135.
    const int32_t band_end = 14 + (static_cast<int32_t>(text::CharCount(words)) + 2) * 10 + 2 - 1;
    int rows = 0;
    for (int32_t y = 0; y < 480; ++y) {
      bool drawn = false;
      for (int32_t x = 0; x < 640 && !drawn; ++x) drawn = surface.Surface()->GetPixel(x, y) != c.Engine.ColorKey;
      if (!drawn) continue;
      ++rows;
      EXPECT_NE(surface.Surface()->GetPixel(band_end, y), c.Engine.ColorKey) << "row " << y << " is outside the band";
    }
    // Without a lower bound a surface with nothing drawn would pass, since blank rows are skipped.
    EXPECT_GE(rows, 14);
  }
}

TEST(Chat, TheUsedAreaNeverPassesTheScreen) {
  ScreenFixture f;
  AddChatLine(f.ctx(), std::string(100, 'x'), kChatText);
  EXPECT_EQ(f.ctx().Chat.ChatAreaWidth, 640) << "(100 + 2) x 10 + 22 would pass 640";
  EXPECT_GE(f.ctx().Chat.ChatAreaHeight, 32 + 13);
}

TEST(Chat, ScrollingDropsTheOldestAndClearsTheSurfaceWhenNoneIsLeft) {
  ScreenFixture f;
  RuntimeContext& c = f.ctx();
  AddChatLine(c, "하나", kChatText);
  AddChatLine(c, "둘", kChatNotice);
  const int16_t height = c.Chat.ChatAreaHeight;
  ScrollChat(c);
  EXPECT_EQ(c.Chat.ChatLines[0], "3둘");
  EXPECT_TRUE(c.Chat.ChatLines[1].empty());
  EXPECT_EQ(c.Chat.ChatAreaHeight, height - 14);
  EXPECT_GT(c.Chat.ChatAreaWidth, 0);

  ScreenFixture one;
  AddChatLine(one.ctx(), "둘", kChatNotice);
  EXPECT_TRUE(SamePixels(*c.Resources.ChatSurface, *one.ctx().Resources.ChatSurface)) << "the line moved up";

  ScrollChat(c);
  EXPECT_TRUE(c.Chat.ChatLines[0].empty());
  EXPECT_EQ(c.Chat.ChatAreaWidth, 0);
  ScreenFixture none;
  EXPECT_TRUE(SamePixels(*c.Resources.ChatSurface, *none.ctx().Resources.ChatSurface)) << "cleared";
  // A scroll that drops a line takes 14 from the height; 200 more on an empty store must stay at 0
  // and not reach -2800.
  for (int i = 0; i < 200; ++i) ScrollChat(c);  // the clear key held over an empty store
  EXPECT_EQ(c.Chat.ChatAreaHeight, 0);
}

TEST(Chat, ClearingEveryLineEmptiesTheUsedArea) {
  ScreenFixture f;
  for (int i = 0; i < 21; ++i) AddChatLine(f.ctx(), "줄", kChatText);
  ClearChatLines(f.ctx(), 0, 20);
  for (const std::string& line : f.ctx().Chat.ChatLines) EXPECT_TRUE(line.empty());
  EXPECT_EQ(f.ctx().Chat.ChatAreaWidth, 0);
  EXPECT_EQ(f.ctx().Chat.ChatAreaHeight, 0);
}

// Adding a line sets the timer to 7, so both lines wait from the second one's arrival. Ticks 1 to
// 7 bring it to 0, tick 8 drops a line and sets it to 7 again, tick 16 drops the other, and tick
// 17 leaves 6.
TEST(SecondTick, TheOldestLineGoesEightSecondsAfterTheNewest) {
  ScreenFixture f;
  RuntimeContext& c = f.ctx();
  AddChatLine(c, "하나", kChatText);
  AddChatLine(c, "둘", kChatText);
  std::vector<int> lines_left;
  for (int second = 1; second <= 17; ++second) {
    ProcessSecondTick(c);
    int n = 0;
    while (n < 21 && !c.Chat.ChatLines[static_cast<size_t>(n)].empty()) ++n;
    lines_left.push_back(n);
  }
  EXPECT_EQ(lines_left, (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
  EXPECT_EQ(c.Ui.ChatScrollTimer, 6);
}

TEST(SecondTick, StandsStillWhileAMessageIsShownOrTheGameIsPausedOrModal) {
  const struct {
    const char* name;
    void (*set)(RuntimeContext&);
  } cases[] = {
      {"conversation", [](RuntimeContext& c) { c.Ui.ConvMsgShown = true; }},
      {"description", [](RuntimeContext& c) { c.Ui.DescriptShown = true; }},
      {"paused", [](RuntimeContext& c) { c.Run.Paused = true; }},
      {"message box", [](RuntimeContext& c) { c.Run.ModalSuspend = true; }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ScreenFixture f;
    RuntimeContext& c = f.ctx();
    AddChatLine(c, "하나", kChatText);
    // With the timer at 0 and the balloon at 1, a single working tick would drop the line and hide
    // the balloon, so finding both untouched shows that the tick did nothing.
    c.Ui.ChatScrollTimer = 0;
    c.Ui.BalloonShown = true;
    c.Ui.BalloonTimer = 1;
    k.set(c);
    ProcessSecondTick(c);
    EXPECT_EQ(c.Chat.ChatLines[0], "0하나");
    EXPECT_EQ(c.Ui.BalloonTimer, 1);
    EXPECT_TRUE(c.Ui.BalloonShown);
  }
}

TEST(SecondTick, TheBalloonHidesWhenItsTimeRunsOut) {
  ScreenFixture f;
  RuntimeContext& c = f.ctx();
  c.Ui.BalloonShown = true;
  c.Ui.BalloonTimer = 2;
  ProcessSecondTick(c);
  EXPECT_TRUE(c.Ui.BalloonShown);
  ProcessSecondTick(c);
  EXPECT_FALSE(c.Ui.BalloonShown);
  EXPECT_EQ(c.Ui.BalloonTimer, 0);
}

// The last line depends on NetRole: empty for a single player, "1" for the master, and otherwise
// the text itself as an address.
TEST(ChatLog, TheHeaderOfAJoinedSessionOnAFixedClock) {
  const struct {
    const char* role;
    const char* line;
  } roles[] = {
      {"", ":::(Single Solitire)"},
      {"1", ":::(Master Play)"},
      {"192.168.0.7", ":::IP Adress is 192.168.0.7"},
  };
  for (const auto& k : roles) {
    SCOPED_TRACE(k.line);
    ScreenFixture f;
    RuntimeContext& c = f.ctx();
    c.Game.GameInfo.Title = "작은 마을 이야기";
    c.Game.GameInfo.Version = 1000;
    c.Game.GameInfo.Author = "데모 팀";
    c.Session.NetRole = k.role;
    f.h.local_time.time = {2026, 5, 14, 15, 7, 9};
    WriteChatLogHeader(c, "");
    EXPECT_EQ(Log(f), "\r\n\r\n:::Game - \"" + Cp949("작은 마을 이야기") + "\" Version 1.00.0\r\n" +
                          ":::Connected at 03:07:09 " + Cp949("오후") + ",2026-05-14\r\n" + ":::Produced By " + Cp949("데모 팀") +
                          "\r\n" + k.line + "\r\n\r\n");
  }
}

TEST(ChatLog, VersionsAndClockTexts) {
  // One digit, two digits, then the last digit of the number: 12345 gives 1, 23 and 5, and its 4
  // is not shown. A short number is padded first, 5 to 0005.
  EXPECT_EQ(ChatLogVersion(1000), "1.00.0");
  EXPECT_EQ(ChatLogVersion(1234), "1.23.4");
  EXPECT_EQ(ChatLogVersion(5), "0.00.5") << "fewer than four digits are padded";
  EXPECT_EQ(ChatLogVersion(12345), "1.23.5");
  const sys::TimeNames c_locale;
  // Hours 0 and 12 both print as 12 and differ in the half-day word alone; 23 prints as 11.
  EXPECT_EQ(ChatLogStamp({2026, 1, 2, 0, 5, 6}, c_locale), "12:05:06 AM,2026-01-02");
  EXPECT_EQ(ChatLogStamp({2026, 12, 31, 12, 0, 0}, c_locale), "12:00:00 PM,2026-12-31");
  EXPECT_EQ(ChatLogStamp({2026, 7, 4, 23, 59, 59}, {"오전", "오후", "-"}), "11:59:59 오후,2026-07-04");
}

}  // namespace
}  // namespace velna::runtime
