// Macros and tips as the editor reads them, and the number check shared with the runtime.
#include <gtest/gtest.h>

#include "editor/shell/char_images.h"
#include "editor/shell/files/macro_tip_files.h"
#include "editor/shell/files/text_lines.h"
#include "editor/shell/macros_tips.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

TEST(Macros, NamesBeforeTheFirstSpaceExpansionsAfterIt) {
  std::vector<std::string> bad;
  // A line splits at its first space, so "hello world and more" gives "hello" and "world and
  // more". The leading space of " lead rest" makes its name empty. Blank lines and comments,
  // indented or not, give no entry, and a line with text but no space goes to `bad`.
  const MacroTable t = ParseMacros({"hello world and more", "  ", "' comment", "   ' indented comment", " lead rest",
                                    "HELLO second", "nospace", ""},
                                   bad);
  EXPECT_EQ(t.Names, (std::vector<std::string>{"hello", "", "HELLO"}));
  EXPECT_EQ(t.Bodies, (std::vector<std::string>{"world and more", "lead rest", "second"}));
  EXPECT_EQ(bad, std::vector<std::string>{"nospace"});
  EXPECT_EQ(FindMacroBody(t.Names, t.Bodies, "Hello"), "second") << "letter case aside, the last one wins";
  // An empty name is stored like another one and can be looked up. A name not found gives an empty
  // body.
  EXPECT_EQ(FindMacroBody(t.Names, t.Bodies, ""), "lead rest");
  EXPECT_EQ(FindMacroBody(t.Names, t.Bodies, "bye"), "");
  EXPECT_EQ(FindMacroBody({}, {}, "hello"), "");
}

TEST(Macros, LineWithoutASpaceGetsItsBoxAndTheOthersLoad) {
  testing::EditorHarness h;
  // The broken line stands between two good ones, so finding "B" afterwards shows that loading
  // went on past it.
  h.dir.Write("macros.dat", "a 1\r\nbroken\r\nb 2\r\n");
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  LoadMacros(*h.ctx);
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].text, "매크로가 잘못되었습니다 - broken");
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].icon, ui::MsgIcon::Exclamation);
  EXPECT_EQ(GetMacroBody(*h.ctx, "B"), "2");
}

TEST(Macros, MissingFileGivesNoMacrosAndNoBox) {
  testing::EditorHarness h;
  LoadMacros(*h.ctx);
  EXPECT_TRUE(h.ctx->State.MacroNames.empty());
  EXPECT_EQ(GetMacroBody(*h.ctx, "a"), "");
}

TEST(TextLines, EveryLineEndCountsAndTextIsCp949) {
  // "\r\n" is one line end, while a lone "\n" or "\r" also ends a line. C7 D1 is 한 in CP949, and
  // this last line counts without an end of its own.
  const std::string bytes = "a\r\nb\nc\rd\r\n\xC7\xD1";
  const std::vector<uint8_t> raw(bytes.begin(), bytes.end());
  EXPECT_EQ(SplitTextLines(raw), (std::vector<std::string>{"a", "b", "c", "d", "한"}));
  EXPECT_TRUE(SplitTextLines({}).empty());
}

TipRecord Tip(std::string title, uint8_t link, std::vector<std::string> lines) {
  TipRecord t;
  t.Title = std::move(title);
  t.Author = "A";
  t.Category = "C";
  t.Rating = "R";
  t.LinkCommand = link;
  // Lines not given keep the record's default, which is how a tip of three lines compares equal.
  for (size_t i = 0; i < lines.size(); ++i) t.Lines[i] = lines[i];
  return t;
}

TEST(Tips, StartLinesHeadersAndUpToSevenLines) {
  const std::vector<std::string> lines = {
      "; comment",
      "",
      "  <//start>  ",
      "One", "A", "C", "R", " 7 and more",
      "l1", "l2", "l3",
      "<//START>",
      "Two", "A", "C", "R", "none",
      "1", "2", "3", "4", "5", "6", "7", "8 ignored",
      "ignored too",
      "<//START>",
      "Cut", "A"};
  // The start mark is known in either letter case and with blanks around it. Title, author,
  // category, rating and link follow in that order, then the text. The next mark ends the first
  // tip after three lines; the second is full at seven, and the rest is skipped until the next
  // mark.
  const std::vector<TipRecord> tips = ParseTips(lines);
  ASSERT_EQ(tips.size(), 3u);
  EXPECT_EQ(tips[0], Tip("One", 7, {"l1", "l2", "l3"}));
  EXPECT_EQ(tips[1], Tip("Two", 0, {"1", "2", "3", "4", "5", "6", "7"}));
  TipRecord cut;
  cut.Title = "Cut";
  cut.Author = "A";
  EXPECT_EQ(tips[2], cut) << "a tip cut off by the end keeps what it has";
}

TEST(Tips, NoTipIsOneEmptyTip) {
  // The result holds at least one record, even for a start mark with nothing after it.
  EXPECT_EQ(ParseTips({}), std::vector<TipRecord>{TipRecord{}});
  EXPECT_EQ(ParseTips({"; only comments", "<//START>"}), std::vector<TipRecord>{TipRecord{}});
}

TEST(Tips, LinkNumbers) {
  // Leading blanks are passed over and the digits read up to the first other character, so "  18x"
  // gives 18. A number above 255 gives 0 and does not wrap round.
  const std::pair<const char*, uint8_t> rows[] = {{"7", 7},   {"  18x", 18}, {"x7", 0},  {"", 0},
                                                  {"255", 255}, {"256", 0},  {"99999999999", 0}};
  for (const auto& [line, want] : rows) EXPECT_EQ(ParseTipLink(line), want) << line;
}

TEST(IntegerText, SixteenBitNumbersBySetsReading) {
  // True means refused. The range is judged after rounding: 32767.4 becomes 32767 and passes,
  // 32767.5 becomes 32768 and does not. Exponents, &H numbers and inner blanks are refused.
  const std::pair<const char*, bool> rows[] = {
      {"7", false},      {" 7 ", false},  {"-32768", false}, {"12.5", false}, {"32767", false}, {"+3", false},
      {"32767.4", false}, {"", true},      {"abc", true},     {"32768", true}, {"-32769", true}, {"32767.5", true},
      {"1e3", true},     {"&H10", true},  {"7 7", true},     {"%1", true},
  };
  for (const auto& [text, not_integer] : rows) EXPECT_EQ(IsNotIntegerText(text), not_integer) << "\"" << text << "\"";
}

}  // namespace
}  // namespace velna::editor
