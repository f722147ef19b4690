#include "runtime/startup/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velna::runtime {
namespace {

struct Case {
  const char* what;
  const char* line;
  CommandLineOptions expected;
};

CommandLineOptions Opts(StartMode mode = StartMode::StartPosition, std::string map = {}, std::string address = {}) {
  CommandLineOptions o;
  o.Mode = mode;
  o.MapName = std::move(map);
  o.JoinAddress = std::move(address);
  return o;
}

template <typename F>
CommandLineOptions With(CommandLineOptions o, F f) {
  f(o);
  return o;
}

TEST(CommandLineTest, EveryRuleOfTheOptions) {
  using M = StartMode;
  const std::vector<Case> cases = {
      {"nothing: the game's start position", "", Opts()},
      {"letters in any case", "/d /w /m /k",
       With(Opts(), [](auto& o) { o.Debug = o.Windowed = o.KeepCursor = o.NoBgmRepeat = true; })},
      {"options run together", "/D/W", With(Opts(), [](auto& o) { o.Debug = o.Windowed = true; })},
      {"the map name keeps its case", "/s:Town", Opts(M::SingleRun, "Town")},
      {"the name ends at the first blank", "/S:My Map", Opts(M::SingleRun, "My")},
      {"a blank ends it, a tab does not", "/S:a\tb c", Opts(M::SingleRun, "a\tb")},
      {"the third character is skipped whatever it is", "/Sxtown.map", Opts(M::SingleRun, "town.map")},
      {"\"/S\" at the end: an empty name", "/W /S", With(Opts(M::SingleRun, ""), [](auto& o) { o.Windowed = true; })},
      {"a Korean name", "/S:마을.map /d", With(Opts(M::SingleRun, "마을.map"), [](auto& o) { o.Debug = true; })},
      {"the first \"/S\" counts", "/S:a /S:b", Opts(M::SingleRun, "a")},
      {"\"/S\" beats \"/T\" and \"/J\", whose value is not cut", "/S:X /T /J:10.0.0.1", Opts(M::SingleRun, "X")},
      {"\"/S\" beats \"/J\" in any order", "/J:host /S:b", Opts(M::SingleRun, "b")},
      {"\"/T\" beats \"/J\"", "/T /J:host", Opts(M::Master)},
      {"\"/J\" alone: the address as typed", "/j:Game-Host.lan /w",
       With(Opts(M::Join, "", "Game-Host.lan"), [](auto& o) { o.Windowed = true; })},
      {"an option's letters inside a value count", "/S:A/W",
       With(Opts(M::SingleRun, "A/W"), [](auto& o) { o.Windowed = true; })},
      {"\"/T\" inside the address of \"/J\" starts a master", "/J:x/t", Opts(M::Master)},
      {"\"/J\" inside the map name is ignored with \"/S\"", "/s:ab/j:cd", Opts(M::SingleRun, "ab/j:cd")},
      {"\"?\" alone", "?", With(Opts(), [](auto& o) { o.Help = true; })},
      {"\"?\" inside a map name still asks for help", "/S:what?.map",
       With(Opts(M::SingleRun, "what?.map"), [](auto& o) { o.Help = true; })},
      {"\"/?\" as the help shows it", "/W /?", With(Opts(), [](auto& o) { o.Help = o.Windowed = true; })},
      {"unknown options are ignored", "/X /Z:1", Opts()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandLineOptions got = ParseCommandLine(c.line);
    EXPECT_EQ(got.Help, c.expected.Help);
    EXPECT_EQ(got.Debug, c.expected.Debug);
    EXPECT_EQ(got.Windowed, c.expected.Windowed);
    EXPECT_EQ(got.KeepCursor, c.expected.KeepCursor);
    EXPECT_EQ(got.NoBgmRepeat, c.expected.NoBgmRepeat);
    EXPECT_EQ(static_cast<int>(got.Mode), static_cast<int>(c.expected.Mode));
    EXPECT_EQ(got.MapName, c.expected.MapName);
    EXPECT_EQ(got.JoinAddress, c.expected.JoinAddress);
  }
}

TEST(CommandLineTest, ArgumentsJoinWithSingleBlanks) {
  const char* argv[] = {"velnarun", "/S:My", "Map", "/W"};
  EXPECT_EQ(JoinArguments(4, argv), "/S:My Map /W");
  EXPECT_EQ(JoinArguments(1, argv), "");
  // So a quoted name with a blank is cut at the blank, as on the original command line.
  EXPECT_EQ(ParseCommandLine(JoinArguments(4, argv)).MapName, "My");
}

TEST(CommandLineTest, HelpTextIsNineParagraphsEachFollowedByTwoLineBreaks) {
  const std::string text = OptionHelpText();
  EXPECT_EQ(text.rfind("velnarun [/?] [/D] [/W] [/M] [/S:맵파일이름] [/T] [/J:IP주소] [/K]\r\n\r\n", 0), 0u);
  // The usage line names every option the paragraphs describe, in their order.
  const std::string usage = text.substr(0, text.find("\r\n"));
  size_t described = 0;
  for (size_t at = text.find("\r\n\r\n["); at != std::string::npos; at = text.find("\r\n\r\n[", at + 4)) {
    const size_t end = text.find_first_of(":]", at + 5);
    const std::string option = text.substr(at + 4, end - at - 4);
    EXPECT_NE(usage.find(option), std::string::npos) << option;
    ++described;
  }
  EXPECT_EQ(described, 8u);
  // A paragraph holds no line break of its own: the box breaks it at its width.
  EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1);
  for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 4)
    EXPECT_EQ(text.compare(at, 4, "\r\n\r\n"), 0) << text.substr(0, at);
  size_t breaks = 0;
  for (size_t at = text.find("\r\n\r\n"); at != std::string::npos; at = text.find("\r\n\r\n", at + 4)) ++breaks;
  EXPECT_EQ(breaks, 9u);
  // Two literals joined with nothing between them.
  EXPECT_NE(text.find("다른 모든 옵션은 무시됩니다.\r\n"), std::string::npos);
  EXPECT_NE(text.find("실행시킵니다. (*/T, /J 옵션과 함께 사용할 수 없음)\r\n"), std::string::npos);
  // The seventh paragraph ends in a blank.
  EXPECT_NE(text.find("(*/J,/S 옵션과 함께 사용할 수 없음) \r\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("[/K] 미디 자동 반복을 하지 않습니다.\r\n\r\n"));
}

// The box shows the help wrapped: unwrapped, its longest paragraph made the box wider than a
// 1024-pixel screen. Only blanks become line breaks.
TEST(CommandLineTest, TheHelpIsWrappedAtBlanksToItsColumns) {
  const std::string wrapped = WrappedOptionHelpText(80);
  size_t widest = 0;
  for (size_t start = 0; start < wrapped.size();) {
    const size_t end = wrapped.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
    size_t columns = 0;
    for (size_t i = start; i < end; ++i) {
      const auto c = static_cast<unsigned char>(wrapped[i]);
      if (c < 0x80) ++columns;
      if (c >= 0xE0) columns += 2;  // a Hangul syllable
    }
    widest = std::max(widest, columns);
    start = end + 2;
  }
  EXPECT_LE(widest, 80u);
  EXPECT_GE(widest, 70u) << "lines are filled";
  EXPECT_NE(wrapped.find("[/J] 멀티플레이-플레이어로, 지정한 IP 주소나 컴퓨터 이름으로 바로 접속합니다.\r\n마스터와의"),
            std::string::npos)
      << wrapped;
  // Joined again at the breaks inside paragraphs it is the help as written.
  std::string joined = wrapped;
  for (size_t at = 0; (at = joined.find("\r\n", at)) != std::string::npos;) {
    if (joined.compare(at + 2, 2, "\r\n") == 0) {
      at += 4;  // a paragraph's end
    } else {
      joined.replace(at, 2, " ");
    }
  }
  EXPECT_EQ(joined, OptionHelpText());
  EXPECT_EQ(WrappedOptionHelpText(1000), OptionHelpText());
}

// Columns a line of the help takes on a screen: a Hangul syllable two.
size_t HelpColumns(std::string_view line) {
  size_t columns = 0;
  for (const char ch : line) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) ++columns;
    if (c >= 0xE0) columns += 2;
  }
  return columns;
}

// At any width each line takes every word that fits: the next line's first word would have
// passed the width. A word wider than the width stands alone, never after an empty line.
TEST(CommandLineTest, EachWrappedLineTakesEveryWordThatFits) {
  for (size_t width = 1; width <= 100; ++width) {
    SCOPED_TRACE(width);
    const std::string wrapped = WrappedOptionHelpText(width);
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < wrapped.size();) {
      const size_t end = wrapped.find("\r\n", start);
      ASSERT_NE(end, std::string::npos);
      lines.emplace_back(wrapped.data() + start, end - start);
      start = end + 2;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].empty()) continue;  // a paragraph's end
      const std::string_view words = lines[i].substr(0, lines[i].find_last_not_of(' ') + 1);
      if (HelpColumns(words) > width) {
        EXPECT_EQ(words.find(' '), std::string_view::npos) << lines[i];
      }
      if (i + 1 < lines.size() && !lines[i + 1].empty()) {
        const std::string_view next_word = lines[i + 1].substr(0, lines[i + 1].find(' '));
        EXPECT_GT(HelpColumns(lines[i]) + 1 + HelpColumns(next_word), width) << lines[i] << " | " << next_word;
      }
    }
    EXPECT_FALSE(wrapped.starts_with("\r\n")) << "an empty first line";
    EXPECT_EQ(wrapped.find("\r\n\r\n\r\n"), std::string::npos) << "an empty line inside the help";
  }
}

}  // namespace
}  // namespace velna::runtime
