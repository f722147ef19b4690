// Keyword colouring, the progress captions and the whole-script check, on both boxes.
#include <gtest/gtest.h>

#include <random>

#include "editor/scripteditor/script_colouring.h"
#include "editor/scripteditor/script_text32.h"
#include "gamedata/script/line_bounds.h"
#include "platform/ui/message_box.h"
#include "tests/editor/scripteditor/script_box_fixture.h"

namespace velna::editor {
namespace {

namespace sc = script_colour;
using testing::MakeBox;

// One line coloured; `expect` gives a colour letter per character of the line:
// k black, n navy, o olive, b blue, B bold blue, g green, l light blue, r orange.
struct ColourRow {
  const char* line;
  const char* expect;
};

// b and B share one colour, since weight is read separately. Letters not listed, k among them,
// mean black.
uint32_t ColourOf(char c) {
  switch (c) {
    case 'n': return sc::Navy;
    case 'o': return sc::Olive;
    case 'b': case 'B': return sc::Blue;
    case 'g': return sc::Green;
    case 'l': return sc::LightBlue;
    case 'r': return sc::Orange;
    default: return sc::Black;
  }
}

// Colours one script line as the editor's pass does (the whole script is this one line).
std::string Colours(testing::BoxUnderTest& b, const std::string& line) {
  // Returns one letter per character, to be compared with a row's expect string. Bold is told
  // apart for blue only, and a colour outside the table leaves a "?".
  b.Box().SetText(line);
  ColorizeScript(b.Box(), nullptr);
  std::string got;
  for (int32_t i = 0; i < b.Box().Length(); ++i) {
    const uint32_t c = b.ColourAt(i);
    char letter = '?';
    for (char l : std::string("knobglr"))
      if (ColourOf(l) == c) letter = l;
    if (letter == 'b' && b.BoldAt(i)) letter = 'B';
    got += letter;
  }
  return got;
}

// Some rows differ by little: "; start" is a label with a bold name, while ";start" stays black.
// Marks such as // are orange even inside a quoted text, but the word true there is not navy. A
// quote left open colours nothing. In the row with "authentic", which contains the letters "then",
// the closing THEN is expected black.
const ColourRow kRows[] = {
    {"if GETCNT(L1) = 1 then", "nnkooooookkkkkkkkknnnn"},
    {"ELSEIF getcnt(P2) > 3 THEN", "nnnnnnkooooookkkkkkkkknnnn"},
    {"    ENDIF", "kkkknnnnn"},
    {"endif", "nnnnn"},
    {"; start", "bbBBBBB"},
    {";start", "kkkkkk"},
    {"GOTO start", "nnnnnbbbbb"},
    {"GOTO \"a\"", "nnnnnbbb"},
    {"' note \"x\" %1", "ggggggggggggg"},
    {"CONVMSG \"true //\"", "kkkkkkkkllllllrrl"},
    {"IF GETCNT(\"authentic\") = 1 THEN", "nnkooooooklllllllllllkkkkkkkkkk"},
    {"SETCNT L1, 2", "ooooookkkkkk"},
    {"CNTOPS L1, true", "ooooookkkkknnnn"},
    {"LINKTO \"a\"", "nnnnnnklll"},
    {"X %10 %1 %@ %me", "kkrrrkrrkrrkrrr"},
    {"X %HIM %P12 %L", "kkrrrrkrrrrkrr"},
    {"X %P1 %P23", "kkrrrkrrrr"},
    {"X %X %%", "kkkkkkk"},
    {"CONVMSG \"open", "kkkkkkkkkkkkk"},
    {"X false", "kknnnnn"},
    {"X \"a\" /@", "kklllkrr"},
};

class Colouring : public ::testing::TestWithParam<std::string> {};

TEST_P(Colouring, LineRowsColourAsTheyShould) {
  // One box serves all rows, so colours left from the row before would show up here.
  auto b = MakeBox(GetParam());
  for (const ColourRow& row : kRows) EXPECT_EQ(Colours(*b, row.line), row.expect) << row.line;
}

TEST_P(Colouring, ColourRangeKeepsTheCaretAndTypesBlack) {
  auto b = MakeBox(GetParam());
  ScriptBox& box = b->Box();
  box.SetText("CONVMSG 1\r\nEXITEVENT");
  box.SelStart(3);
  box.SelLength(4);
  // The first line takes offsets 0 to 8 and its break 9 and 10, so EXITEVENT is 11 to 19. Offset
  // 10 must stay black, and the selection of 4 shrinks to a caret at 3.
  ColorRange(box, 11, 9, sc::Navy, true);
  EXPECT_EQ(box.SelStart(), 3);
  EXPECT_EQ(box.SelLength(), 0);
  EXPECT_EQ(b->ColourAt(11), sc::Navy);
  EXPECT_TRUE(b->BoldAt(19));
  EXPECT_EQ(b->ColourAt(10), sc::Black);
}

TEST_P(Colouring, ProgressCaptionsFollowTheLength) {
  auto b = MakeBox(GetParam());
  std::vector<std::string> captions;
  auto record = [&captions](const std::string& c) { captions.push_back(c); };
  b->Box().SetText(std::string(40, 'A'));
  ColorizeScript(b->Box(), record);
  EXPECT_EQ(captions, std::vector<std::string>({"40"})) << "a short script changes no progress";

  captions.clear();
  std::string text;
  // 40 lines of 5 characters make 200.
  for (int i = 0; i < 40; ++i) text += "AAA\r\n";
  // The cut leaves 30 full lines, too few to reach a second percentage.
  b->Box().SetText(text.substr(0, 150));
  ColorizeScript(b->Box(), record);
  EXPECT_EQ(captions, std::vector<std::string>({"0%", "150"})) << "150 characters: d = 2 (half to even)";

  captions.clear();
  b->Box().SetText(text);
  ColorizeScript(b->Box(), record);
  // The 32nd line starts after 31 * 5 = 155 characters, and 155 of 200 is 77.5, shown as 77%.
  EXPECT_EQ(captions, std::vector<std::string>({"0%", "77%", "200"})) << "the first line, then every 31st";
}

TEST_P(Colouring, WholeScriptCheckSelectsTheBadLine) {
  struct Case {
    const char* script;
    const char* message;
    int32_t start, length;
  };
  // Start and length count characters. FOO 1 starts at 11, behind the 9 of EXITEVENT and the line
  // break. With two IFs and one ENDIF the second IF is the one selected: it starts at 22 + 2 = 24,
  // and its length of 23 is the line's 22 characters plus the CR.
  const Case cases[] = {
      {"EXITEVENT\r\nFOO 1", "트리거가 존재하지 않습니다 - FOO 1", 11, 5},
      {"CONVMSG 1", "자료형이 잘못되었습니다 - CONVMSG 1", 0, 9},
      {"ENDIF", "If 트리거 없이 EndIf 트리거가 사용되었습니다", 0, 5},
      {"ELSE", "If 트리거 없이 Else 트리거가 사용되었습니다", 0, 4},
      {"ELSEIF GETCNT(L1) = 1 THEN", "If 트리거 없이 ElseIf 트리거가 사용되었습니다", 0, 26},
      {"IF GETCNT(L1) = 1 THEN\r\nIF GETCNT(L2) = 1 THEN\r\nENDIF", "EndIf 트리거가 없습니다", 24, 23},
  };
  for (const Case& c : cases) {
    // A new box and new message boxes for each script, so the count of one shown below belongs to
    // this script.
    auto b = MakeBox(GetParam());
    ui::ScriptedMessageBoxes boxes;
    boxes.Expect(ui::MsgAnswer::Ok);
    b->Box().SetText(c.script);
    EXPECT_FALSE(CheckScript(b->Box(), boxes)) << c.script;
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, std::string("스크립트 오류입니다 : \r\n\r\n") + c.message);
    EXPECT_EQ(boxes.Shown()[0].title, "SET");
    EXPECT_EQ(b->Box().SelStart(), c.start) << c.script;
    // The Qt box cannot select the CR of a line break alone.
    EXPECT_GE(b->Box().SelLength(), c.length - 1) << c.script;
    EXPECT_LE(b->Box().SelLength(), c.length) << c.script;
  }
  auto b = MakeBox(GetParam());
  // No answer is scripted, since a good script must bring up no message.
  ui::ScriptedMessageBoxes none;
  b->Box().SetText("' fine\r\nCONVMSG 1, \"hello\"");
  EXPECT_TRUE(CheckScript(b->Box(), none));
}

// The check quotes a bad line of any length cut to a few of the box's lines.
TEST_P(Colouring, TheCheckQuotesALongBadLineCut) {
  auto b = MakeBox(GetParam());
  ui::ScriptedMessageBoxes boxes;
  boxes.Expect(ui::MsgAnswer::Ok);
  b->Box().SetText("FOO " + std::string(size_t{100} << 10, 'x'));
  EXPECT_FALSE(CheckScript(b->Box(), boxes));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  const std::string& text = boxes.Shown()[0].text;
  // 300 characters of the line are quoted, "FOO " and 296 of the x, then the dots.
  EXPECT_EQ(text, "스크립트 오류입니다 : \r\n\r\n트리거가 존재하지 않습니다 - FOO " + std::string(296, 'x') + "...");
}

TEST_P(Colouring, LineBoundsAgreeWithTheScriptLanguageAtEveryOffset) {
  // A fixed seed, so a failing round comes back the same on the next run.
  std::mt19937 random(30);
  // The Korean letter and the emoji differ in size in UTF-8 and UTF-16, so an offset counted in
  // bytes or UTF-16 units instead of characters would give itself away.
  const char* pieces[] = {"A", " ", "\r\n", "가", "😀", "IF"};
  for (int round = 0; round < 25; ++round) {
    std::string text;
    const int n = static_cast<int>(random() % 30);
    for (int i = 0; i < n; ++i) text += pieces[random() % 6];  // no lone CR: the boxes keep lines by CR LF
    auto b = MakeBox(GetParam());
    b->Box().SetText(text);
    // Edits too: the Qt box keeps its line table up to date piece by piece.
    for (int edit = 0; edit < 4; ++edit) {
      std::u32string chars = ToU32(text);
      const auto at = static_cast<int32_t>(random() % (chars.size() + 1));
      // Cuts 0 to 3 characters but never past the end; at the very end this is 0 and the edit only
      // inserts.
      const auto cut = std::min<int32_t>(static_cast<int32_t>(random() % 4), static_cast<int32_t>(chars.size()) - at);
      const std::string piece = pieces[random() % 6];
      // Never split a line break.
      if ((at > 0 && chars[static_cast<size_t>(at) - 1] == U'\r') ||
          (at + cut > 0 && static_cast<size_t>(at + cut) < chars.size() && chars[static_cast<size_t>(at + cut) - 1] == U'\r'))
        continue;
      b->Box().SelStart(at);
      b->Box().SelLength(cut);
      b->Box().ReplaceSelection(piece);
      // The same edit is made on the plain string, which is what the box is compared with.
      text = FromU32(chars.substr(0, static_cast<size_t>(at))) + piece + FromU32(chars.substr(static_cast<size_t>(at + cut)));
    }
    // Text and length are checked first, so that a mismatch in the bounds below is not just a
    // failed edit.
    ASSERT_EQ(b->Box().Text(), text);
    ASSERT_EQ(b->Box().Length(), static_cast<int32_t>(ToU32(text).size()));
    // The offset behind the last character counts too, so an empty text is still asked once.
    for (int32_t p = 0; p <= b->Box().Length(); ++p) {
      int32_t e1 = 0, s1 = 0, f1 = 0, e2 = 0, s2 = 0, f2 = 0;
      const std::string want(script::FindLineBounds(text, p, e1, s1, f1));
      const std::string got = b->Box().LineBounds(p, e2, s2, f2);
      ASSERT_EQ(got, want) << "offset " << p << " of " << ::testing::PrintToString(text);
      ASSERT_EQ(e2, e1);
      ASSERT_EQ(s2, s1);
      ASSERT_EQ(f2, f1);
    }
  }
}

TEST_P(Colouring, SelectionAndLinesCountCharactersBeyondTheBmp) {
  auto b = MakeBox(GetParam());
  ScriptBox& box = b->Box();
  // Each emoji counts as one: 0 is the emoji, 1 the A, 2 and 3 the line break, 4 the Korean
  // letter, 5 the second emoji and 6 the B. The CR at 2 still belongs to the first line.
  box.SetText("😀A\r\n가😀B");
  EXPECT_EQ(box.Length(), 7);
  EXPECT_EQ(box.LineCount(), 2);
  EXPECT_EQ(box.LineOf(2), 0);
  EXPECT_EQ(box.LineOf(4), 1);
  box.SelStart(5);
  box.SelLength(2);
  EXPECT_EQ(box.SelText(), "😀B");
  box.ReplaceSelection("C");
  EXPECT_EQ(box.Text(), "😀A\r\n가C");
  // The caret ends up behind the inserted C, which took the place of two characters at 5.
  EXPECT_EQ(box.SelStart(), 6);
  EXPECT_EQ(box.TextRange(1, 3), "A\r\n");
}

// These are the names MakeBox takes, so each test above runs once per box.
INSTANTIATE_TEST_SUITE_P(Boxes, Colouring, ::testing::Values("fake", "qt"));

}  // namespace
}  // namespace velna::editor
