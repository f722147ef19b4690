// Counter references, counter operations, character lists and the argument checks.
#include "runtime/interpreter/counter_refs.h"

#include <gtest/gtest.h>

#include "engine/characters/cls_characters.h"
#include "runtime/interpreter/argument_checks.h"
#include "runtime/interpreter/character_list.h"
#include "runtime/interpreter/script_fault.h"
#include "tests/runtime/interpreter/interpreter_fixture.h"

namespace velna::runtime {
namespace {

using testing::InterpreterFixture;

// The message part of a log line: after "] ", before " (".
std::string MessageOf(const std::string& line) {
  // Searches for the closing mark from the end, so a message that itself contains " (" stays
  // whole. The line must hold both marks, since neither result is checked.
  size_t a = line.find("] ");
  size_t b = line.rfind(" (");
  return line.substr(a + 2, b - a - 2);
}

// The index is written as soon as the text reads as a number, even if it is then refused: L32
// returns kBadCounter with index 32. Text that does not read as one leaves the caller's value, so
// callers must go by the returned kind and not by the index. P99999 falls into this second group,
// unlike P512, and gets the message for names that are no numbers.
TEST(ParseCounterRef, KindsIndexesAndRefusals) {
  const struct {
    const char* ref;
    int32_t kind;
    int32_t index;        // -9: left as it was
    const char* message;  // "" when nothing is logged
  } cases[] = {
      {"L3", kLocalCounter, 3, ""},
      {"p300", kGlobalCounter, 300, ""},
      {"12", kLocalCounter, 12, ""},
      {"5", kLocalCounter, 5, ""},
      {"l0", kLocalCounter, 0, ""},
      {"P511", kGlobalCounter, 511, ""},
      {"L 7 ", kLocalCounter, 7, ""},
      {"L2.5", kLocalCounter, 2, ""},
      {"L32", kBadCounter, 32, "지역카운터는 0~31 사이의 값이어야 합니다 : 32"},
      {"L-1", kBadCounter, -1, "지역카운터는 0~31 사이의 값이어야 합니다 : -1"},
      {"P512", kBadCounter, 512, "전역카운터는 0~511 사이의 값이어야 합니다 : 512"},
      {"Lx", kBadCounter, -9, "카운터 이름은 문자가 올 수 없습니다 : Lx"},
      {"", kBadCounter, -9, "카운터 이름은 문자가 올 수 없습니다 : "},
      {"P99999", kBadCounter, -9, "카운터 이름은 문자가 올 수 없습니다 : P99999"},
      {"카3", kBadCounter, -9, "카운터 이름은 문자가 올 수 없습니다 : 카3"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.ref);
    InterpreterFixture f;
    const bool logs = *k.message != 0;
    if (logs) f.ExpectBoxes(1);
    // A starting value that no case produces, so an index left alone can be told from one set to
    // 0.
    int32_t index = -9;
    EXPECT_EQ(ParseCounterRef(f.Ctx(), k.ref, index), k.kind);
    EXPECT_EQ(index, k.index);
    auto lines = f.LogLines();
    ASSERT_EQ(lines.size(), logs ? 1u : 0u);
    if (logs) {
      EXPECT_EQ(MessageOf(lines[0]), k.message);
    }
  }
}

// The operand becomes a whole number before it is used, so "+2.5" on 10 gives 12, while the result
// keeps its fraction: 10 / 4 = 2.5. Text without an operator is added if it is a number; otherwise
// it is logged, the call returns false and the value stays 10.
TEST(ApplyCounterOperation, OperatorsOnTen) {
  const struct {
    const char* op;
    bool ok;
    float want;
  } cases[] = {
      {"+5", true, 15},  {"-5", true, 5},   {"/4", true, 2.5f}, {"*3", true, 30},
      {"7", true, 17},   {"+2.5", true, 12}, {"+ 3", true, 13}, {"+", false, 10},
      {"-", false, 10},  {"x5", false, 10}, {"", false, 10},    {"7x", false, 10},
      {"99999999999", false, 10},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.op);
    InterpreterFixture f;
    if (!k.ok) f.ExpectBoxes(1);
    float v = 10;
    EXPECT_EQ(ApplyCounterOperation(f.Ctx(), v, k.op), k.ok);
    EXPECT_EQ(v, k.want);
    auto lines = f.LogLines();
    ASSERT_EQ(lines.size(), k.ok ? 0u : 1u);
    if (!k.ok) {
      EXPECT_EQ(MessageOf(lines[0]), std::string("잘못된 연산값입니다 : ") + k.op);
    }
  }
}

// The same bad operand is treated differently once an operator stands before it: "99999999999"
// alone is logged and refused, "*99999999999" throws. In the last case the operand itself fits 32
// bits, but 3e38 times it is beyond the largest float, so the product is what overflows.
TEST(ApplyCounterOperation, FaultsAfterAnExplicitOperator) {
  const struct {
    const char* op;
    float value;
    int fault;
  } cases[] = {
      {"/0", 10, kFaultDivisionByZero},
      {"/0", 0, kFaultDivisionByZero},
      {"+abc", 10, kFaultTypeMismatch},
      {"*99999999999", 10, kFaultOverflow},
      {"*2147483647", 3e38f, kFaultOverflow},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.op);
    InterpreterFixture f;
    float v = k.value;
    try {
      ApplyCounterOperation(f.Ctx(), v, k.op);
      // Reached only when nothing was thrown; without it a missing fault would pass unnoticed,
      // because the check of the code sits in the handler.
      ADD_FAILURE() << "no fault";
    } catch (const ScriptFault& e) {
      EXPECT_EQ(e.Code(), k.fault);
    }
    // The value is passed by reference, so the operation has to find the fault before it stores a
    // result.
    EXPECT_EQ(v, k.value) << "unchanged";
  }
}

// NPC records start at character 8, so the six names stand for 8 to 13 and "Bob" gives both 9 and
// 13. A name expands to its matches in record order at its place in the list, and repeats are
// kept. A list that yields nothing becomes {0}. In "Bob; Eve" the second part keeps its blank,
// matches nobody and adds nothing.
TEST(ParseCharacterList, IndexesAndNames) {
  InterpreterFixture f;
  // Twenty slots make 19 the highest index accepted; 20 is dropped and the list falls back to {0}.
  f.Ctx().Engine.Characters.resize(20);
  for (const char* name : {"Ann", "Bob", "Eve", "Dan", "Ann", "Bob"}) f.AddNpcRecord(name);
  const struct {
    const char* text;
    std::vector<int16_t> want;
  } cases[] = {
      {"0", {0}},
      {"3;9", {3, 9}},
      {"Bob", {9, 13}},
      {"Ann;3", {8, 12, 3}},
      {"Nobody", {0}},
      {"", {0}},
      {"19", {19}},
      {"20", {0}},          // above the last character
      {"-5", {-5}},         // kept: the command that uses it faults
      {"-1;4", {4}},        // -1 is the empty marker, which the next one replaces
      {"Bob; Eve", {9, 13}},  // parts are not trimmed
      {"Eve;Eve", {10, 10}},
      {"bob", {0}},         // names compare case-sensitively
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(ParseCharacterList(f.Ctx(), k.text), k.want);
  }
}

// The name search stops at the smaller of the map's NPC count and the number of records. With a
// count of 1 the second Ann is not found, and with 99 the search does not run past the two records
// that exist.
TEST(ParseCharacterList, OnlyTheMapsNpcCountCounts) {
  InterpreterFixture f;
  f.Ctx().Engine.Characters.resize(12);
  f.AddNpcRecord("Ann");
  f.AddNpcRecord("Ann");
  f.Ctx().Map.NPCCount = 1;
  EXPECT_EQ(ParseCharacterList(f.Ctx(), "Ann"), (std::vector<int16_t>{8}));
  f.Ctx().Map.NPCCount = 99;  // more than there are records
  EXPECT_EQ(ParseCharacterList(f.Ctx(), "Ann"), (std::vector<int16_t>{8, 9}));
}

TEST(ScriptCharacter, OutsideTheTableFaultsAnEmptySlotGetsABlankCharacter) {
  InterpreterFixture f;
  f.Ctx().Engine.Characters.resize(3);
  // 3 is the first index past a table of three. 40000 gives the same fault as the others, not an
  // overflow, although it is beyond 16 bits.
  for (int32_t bad : {-5, -1, 3, 40000}) {
    SCOPED_TRACE(bad);
    try {
      (void)ScriptCharacter(f.Ctx(), bad);
      ADD_FAILURE() << "no fault";
    } catch (const ScriptFault& e) {
      EXPECT_EQ(e.Code(), kFaultOutOfRange);
    }
  }
  // Resizing left slot 2 without a character. The first call creates one and stores it in the
  // table, so the reference stays tied to that slot and the second call returns the same object.
  clsCharacters& blank = ScriptCharacter(f.Ctx(), 2);
  EXPECT_EQ(&blank, f.Ctx().Engine.Characters[2].get());
  EXPECT_EQ(&ScriptCharacter(f.Ctx(), 2), &blank) << "made once";
}

// Both checks share one signature, so one table drives them by function pointer. A number outside
// the range is logged and returns false, with 0 and 255 both still inside for bytes.
TEST(ArgumentChecks, LayerNumbersAndBytes) {
  const struct {
    bool (*check)(RuntimeContext&, std::string_view);
    const char* text;
    bool pass;
    const char* message;
  } cases[] = {
      {CheckLayerNumber, "1", true, ""},
      {CheckLayerNumber, "4", true, ""},
      {CheckLayerNumber, "05", true, ""},
      {CheckLayerNumber, "0", false, "레이어가 잘못되었습니다 : 0"},
      {CheckLayerNumber, "5", false, "레이어가 잘못되었습니다 : 5"},
      {CheckLayerNumber, "6", false, "레이어가 잘못되었습니다 : 6"},
      {CheckByteRange, "0", true, ""},
      {CheckByteRange, "255", true, ""},
      {CheckByteRange, "256", false, "0에서 255 사이여야 합니다 : 256"},
      {CheckByteRange, "-1", false, "0에서 255 사이여야 합니다 : -1"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    InterpreterFixture f;
    if (!k.pass) f.ExpectBoxes(1);
    EXPECT_EQ(k.check(f.Ctx(), k.text), k.pass);
    auto lines = f.LogLines();
    ASSERT_EQ(lines.size(), k.pass ? 0u : 1u);
    if (!k.pass) {
      EXPECT_EQ(MessageOf(lines[0]), k.message);
    }
  }
  InterpreterFixture f;
  // Text that is no number throws instead of returning false, so a caller cannot count on a plain
  // result for every input.
  EXPECT_THROW(CheckLayerNumber(f.Ctx(), "abc"), ScriptFault);
  EXPECT_THROW(CheckByteRange(f.Ctx(), "abc"), ScriptFault);
}

// The outermost ring of cells is refused. With 10 x 8 cells, x may run from 1 to 8 and y from 1 to
// 6, so the two passing calls are opposite corners of the allowed area.
TEST(ArgumentChecks, Layer5PositionsInsideTheBorder) {
  InterpreterFixture f;
  f.MakeMap(5, 4);  // layer 5 has 10 x 8 cells
  EXPECT_TRUE(CheckLayer5Position(f.Ctx(), "1", "1"));
  EXPECT_TRUE(CheckLayer5Position(f.Ctx(), "8", "6"));
  f.ExpectBoxes(3);
  EXPECT_FALSE(CheckLayer5Position(f.Ctx(), "0", "3"));
  EXPECT_FALSE(CheckLayer5Position(f.Ctx(), "9", "3"));
  EXPECT_FALSE(CheckLayer5Position(f.Ctx(), "3", "7"));
  auto lines = f.LogLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(MessageOf(lines[1]), "Layer 5 한도를 벗어난 위치입니다 : 9,3");
}

TEST(ArgumentChecks, FilesInTheGameFolder) {
  InterpreterFixture f;
  f.h.WriteFile("sounds/Boom.wav", "RIFF");
  // The name differs from the file on disk in its letter case and its separator, and is still
  // found.
  EXPECT_TRUE(CheckFileExists(f.Ctx(), "sounds\\boom.WAV", false));
  EXPECT_FALSE(CheckFileExists(f.Ctx(), "sounds\\none.wav", true)) << "quiet: no line";
  EXPECT_FALSE(CheckFileExists(f.Ctx(), "pals\\", false)) << "no palette: no line";
  // Checked before any box is expected: the failures so far were a quiet one and an empty palette
  // name, and neither may write a line.
  EXPECT_TRUE(f.LogLines().empty());
  f.ExpectBoxes(2);
  EXPECT_FALSE(CheckFileExists(f.Ctx(), "sounds", false)) << "a folder is no file";
  EXPECT_FALSE(CheckFileExists(f.Ctx(), "..\\outside.txt", false)) << "outside the game folder";
  auto lines = f.LogLines();
  ASSERT_EQ(lines.size(), 2u);
  // The message shows the path put together from the game folder and the argument, with the
  // backslash turned into a slash and the ".." left as it was given.
  EXPECT_EQ(MessageOf(lines[1]),
            "지정한 파일이 없습니다 : " + f.h.game.Path().string() + "/../outside.txt")
      << "one separator, the host's";
}

TEST(ArgumentChecks, TileChecksNeverPass) {
  InterpreterFixture f;
  EXPECT_FALSE(CheckTilePosition(f.Ctx(), "1", "1", true));
  EXPECT_FALSE(CheckTileValue(f.Ctx(), "1"));
  EXPECT_TRUE(f.LogLines().empty());
}

}  // namespace
}  // namespace velna::runtime
