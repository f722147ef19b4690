#include "runtime/interpreter/script_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "gamedata/script/command_params.h"
#include "gamedata/script/line_bounds.h"
#include "gamedata/script/script_text.h"
#include "runtime/interpreter/script_fault.h"

namespace velna::runtime {
namespace {

// What the runner's Part reads at each position: the line FindLineBounds gives, its end, its
// depth by the depth scan, and its parse padded by the parameter table.
void ExpectSameAsAWalk(const std::string& text) {
  ScriptLines lines(text);
  ScriptLines::Scratch scratch;
  const int32_t length = script::CharLength(text);
  ASSERT_EQ(lines.Length(), length);
  int32_t position = 0, n = 0, depth = 0;
  while (position < length) {
    SCOPED_TRACE(::testing::Message() << "line " << n);
    int32_t end = 0, start = 0, first = 0;
    const std::string_view raw = script::FindLineBounds(text, position, end, start, first);
    ASSERT_EQ(lines.IndexAt(position, n), n);
    const ScriptLine& line = lines.Line(n);
    EXPECT_EQ(lines.StartOf(n), position);
    EXPECT_EQ(line.Next, end + 1);
    EXPECT_EQ(std::string_view(text).substr(line.RawBegin, line.RawSize), raw);

    const std::string_view trimmed = script::TrimBlanks(raw);
    const std::string word = script::UpperAscii(script::TrimBlanks(trimmed.substr(0, trimmed.find(' '))));
    if (word == "IF") ++depth;
    EXPECT_EQ(line.Depth, depth);
    if (word == "ENDIF") --depth;

    script::ParsedLine want;
    script::ParseScriptLine(raw, want);
    script::CheckCommandParams(want.Word, want.ArgCount, want.Args);
    if (line.Kind() != LineKind::Blank && line.Kind() != LineKind::Comment &&
        line.Kind() != LineKind::Else && line.Kind() != LineKind::EndIf) {
      const LineParts parts = lines.Parts(line, scratch);
      EXPECT_EQ(parts.FunctionName(), want.FunctionName);
      EXPECT_EQ(parts.Operator(), want.Operator);
      EXPECT_EQ(parts.Value(), want.Value);
      std::vector<std::string> args{"stale", "stale", "stale", "stale", "stale", "stale", "stale"};
      parts.CopyArgs(args);
      EXPECT_EQ(args, want.Args);
      EXPECT_EQ(parts.ArgCount(), want.ArgCount);
      const bool marked = want.Value.find('%') != std::string::npos ||
                          std::any_of(want.Args.begin(), want.Args.end(), [](const std::string& a) {
                            return a.find('%') != std::string::npos;
                          });
      EXPECT_TRUE(!marked || parts.NeedsSubstitution()) << "a mark is always substituted";
      EXPECT_EQ(parts.NeedsSubstitution(),
                raw.find('%') != std::string_view::npos || want.Args.size() >= 256);
    }
    position = std::min(end + 1, length);
    ++n;
  }
  EXPECT_THROW(lines.Line(n), ScriptFault) << "past the last line";
}

TEST(ScriptLines, EveryLineAsAWalkWithFindLineBoundsReadsIt) {
  const std::string long_value(5000, '7');
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"CR LF", "SETCNT L1, 1\r\nIF GETCNT(L1) = 1 THEN\r\n  MESSAGE \"안녕, \"\"용사\"\"\"\r\nENDIF\r\n"},
      {"LF alone is text", "SETCNT L1, 1\nSETCNT L2, 2"},
      {"lone CR", "IF GETCNT(L1) = 1 THEN\rCONVMSG 3, \"a, b\"\rENDIF\r"},
      {"mixed", "PUTCNT LV() = L3\r\nCNTOPS L1, +1\rGOTO x\r\n\r\n  ' IF note\nIF A\r\n"
                "ELSEIF GETA() = %L1 THEN\r\nELSE\r\n  endif  "},
      {"blank lines", "\r\n\r\n   \r\n"},
      {"CR at the start", "\rSETCNT L1, 2\r\r\n"},
      {"lines too long to keep",
       "MESSAGE " + long_value + "\r\nIF GETCNT(L1) = " + long_value + " THEN\r\nENDIF"},
      {"empty", ""},
      {"lower case and quotes",
       "if getcnt(\"L1\") <> \"%1\" then\r\n  convmsg 3, \" a, \"\"b\"\" \", %ME\r\nelseif "
       "GETA() = 2 THEN\r\nputcnt\r\nIF\r\nendif"},
      {"a word longer than any", "SETCNTSETCNTSETCNTSETCNTSETCNT L1, 2\r\nIFIFIFIFIFIFIFIFIFIFIFIFIF x"},
      {"many arguments", "LINKTO e" + std::string(300, ',') + "\r\nSETCNT L1" + std::string(300, ',')},
      // Lines are searched for their CR and counted eight bytes at a time where they are
      // ASCII: Korean and damaged bytes before, across and after such runs.
      {"Korean and damaged bytes",
       "' 상점 주인의 셈\r\nCONVMSG 3, 안녕하세요 용사님\r\nSETCNT L1, \xEC\x83\r\n"
       "\xEC\rSETCNT L2, \x80\x80" "abcdefgh\r\n상\r상점\r\nEND"},
      {"CRs at every offset",
       "A\r\nAB\r\nABC\r\nABCD\r\nABCDE\r\nABCDEF\r\nABCDEFG\r\nABCDEFGH\r\nABCDEFGHI\r\n"
       "ABCDEFGHIJKLMNOPQ\rABCDEFGHIJKLMNOP\r\n\r\r\r\nX"},
      {"line feeds inside lines", "SETCNT L1,\n 2\r\nA\nB\rC\nD\rE\r\nF"},
      // The text is held in a block of just its size: nothing may be read past it.
      {"a text of 64 bytes without a CR", "MESSAGE " + std::string(56, 'x')},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ExpectSameAsAWalk(k.text);
  }
}

// Random texts of line breaks, lone CRs and LFs, blanks, block words, commands, Korean and
// damaged bytes, ASCII runs longer than eight bytes: read as the walk reads them.
TEST(ScriptLines, RandomTextsReadAsAWalk) {
  std::mt19937 rng(11);
  const std::string_view bits[] = {"\r\n", "\r", "\n", " ", "IF GETCNT(L1) = 1 THEN", "ENDIF",
                                   "ELSE", "elseif x", "SETCNT L1, %L2", "상점", "\xEC",
                                   "abcdefghijklmnop", "'", ","};
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const int n = static_cast<int>(rng() % 16);
    for (int i = 0; i < n; ++i) text += bits[rng() % std::size(bits)];
    SCOPED_TRACE(::testing::Message() << "round " << round);
    ExpectSameAsAWalk(text);
  }
}

TEST(ScriptLines, LongLinesAreParsedAgainInsteadOfKept) {
  const std::string text = "MESSAGE " + std::string(5000, 'x') + "\r\nMESSAGE short";
  ScriptLines lines(text);
  ScriptLines::Scratch scratch;
  EXPECT_EQ(lines.Line(1).Kept, nullptr) << "nothing is parsed before it is asked for";
  EXPECT_EQ(lines.Parts(lines.Line(0), scratch).Arg(0).size(), 5000u);
  EXPECT_EQ(lines.Parts(lines.Line(1), scratch).Arg(0), "short");
  EXPECT_EQ(lines.Line(0).Kept, nullptr);
  EXPECT_NE(lines.Line(1).Kept, nullptr);
  EXPECT_EQ(lines.Parts(lines.Line(0), scratch).Arg(0).size(), 5000u) << "parsed again";
}

TEST(ScriptLines, PositionsFindTheirLines) {
  ScriptLines lines("A\r\nB\r\nC\r\nD");
  EXPECT_EQ(lines.IndexAt(0, 0), 0);
  EXPECT_EQ(lines.IndexAt(9, 1), 3) << "a guess that misses still finds the line, reading on";
  EXPECT_EQ(lines.IndexAt(3, 3), 1) << "a jump back";
  EXPECT_THROW(lines.IndexAt(4, 2), ScriptFault) << "inside a line";
  EXPECT_THROW(lines.IndexAt(10, 4), ScriptFault) << "past the end";
}

// 61 KB of lines that end in a lone CR: each line holds every line before it, so their
// parses together come to many megabytes. The lines keep their bounds and small parses only.
TEST(ScriptLines, ALoneCrEventKeepsLittle) {
  std::string text = "SETCNT L9, a\r";
  while (text.size() < 61 * 1024) text += std::string(400, 'x') + "\r";
  ScriptLines lines(text);
  ScriptLines::Scratch scratch;
  size_t parsed_bytes = 0;
  for (int32_t n = 0, position = 0; position < lines.Length(); ++n) {
    const ScriptLine& line = lines.Line(n);
    const LineParts parts = lines.Parts(line, scratch);
    ASSERT_EQ(parts.Arg(0), "L9");
    for (size_t i = 0; i < parts.ArgSize(); ++i) parsed_bytes += parts.Arg(i).size();
    position = line.Next;
  }
  EXPECT_GT(parsed_bytes, size_t{4} << 20);
  EXPECT_LT(lines.HeldBytes(), size_t{1} << 20);
}

// Reads every line and the parse of each that carries one.
std::vector<std::string> ReadAll(ScriptLines& lines) {
  std::vector<std::string> out;
  ScriptLines::Scratch scratch;
  for (int32_t n = 0, position = 0; position < lines.Length(); ++n) {
    const ScriptLine& line = lines.Line(n);
    std::string text(1, static_cast<char>('0' + static_cast<int>(line.Kind())));
    if (line.Kind() == LineKind::Command || line.Kind() == LineKind::If) {
      const LineParts parts = lines.Parts(line, scratch);
      text += std::string(parts.FunctionName()) + "|" + std::string(parts.Value());
      for (size_t i = 0; i < parts.ArgSize(); ++i) text += "|" + std::string(parts.Arg(i));
    }
    out.push_back(text);
    position = line.Next;
  }
  return out;
}

// A cache that goes gives its memory back, and the next one is built in it: the lines and
// parses it reads are its own, whatever the memory held before.
TEST(ScriptLines, ACacheBuiltAfterAnotherReadsInItsMemory) {
  auto memory = std::make_shared<LineMemory>();
  std::string first, second;
  for (int i = 0; i < 300; ++i) {
    first += "SETCNT L1, " + std::to_string(i) + "\r\nIF GETCNT(L1) = 3 THEN\r\nENDIF\r\n";
    second += "' note\r\nCNTOPS L" + std::to_string(i % 9) + ", +1\r\n\r\n";
  }
  size_t held = 0;
  {
    ScriptLines lines(first, memory);
    ReadAll(lines);
    held = lines.HeldBytes();
  }
  EXPECT_EQ(memory->SpareBytes(), held);
  ScriptLines lines(second, memory);
  ScriptLines alone(second);
  EXPECT_EQ(ReadAll(lines), ReadAll(alone));
  EXPECT_LT(memory->SpareBytes(), held) << "the second cache took blocks back";
}

TEST(LineMemory, SpareBlocksStayWithinTheirBound) {
  LineMemory memory;
  LineBlock small = memory.Take(100);
  EXPECT_EQ(small.Size, 128u);
  LineBlock big = memory.Take(LineMemory::kMaxSpare);
  memory.GiveBack(std::move(big));
  memory.GiveBack(std::move(small));
  EXPECT_EQ(memory.SpareBytes(), LineMemory::kMaxSpare) << "the small block was freed";
  EXPECT_EQ(memory.Take(LineMemory::kMaxSpare - 5).Size, LineMemory::kMaxSpare);
  EXPECT_EQ(memory.SpareBytes(), 0u);
}

// Big blocks start on a huge page, so that the system can back them with huge pages; they
// are written and given back like any other.
TEST(LineMemory, BigBlocksStartOnAHugePage) {
  LineMemory memory;
  for (size_t bytes : {LineMemory::kHugePage, LineMemory::kHugePage + 1, 3 * LineMemory::kHugePage}) {
    LineBlock block = memory.Take(bytes);
    EXPECT_GE(block.Size, bytes);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block.Bytes.get()) % LineMemory::kHugePage, 0u) << bytes;
    block.Bytes[0] = std::byte{1};
    block.Bytes[block.Size - 1] = std::byte{2};
    memory.GiveBack(std::move(block));
  }
  EXPECT_EQ(memory.SpareBytes(), 7 * LineMemory::kHugePage) << "blocks of 2, 4 and 8 MB";
  EXPECT_EQ(memory.Take(100).Size, 128u) << "a small block is made anew, not cut from a big one";
}

}  // namespace
}  // namespace velna::runtime
