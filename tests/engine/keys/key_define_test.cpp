/*
 * Checks the fixed tables behind the key settings: the names and default codes of the actions, the
 * names of keys in two different code numberings, and the record that stores the chosen codes. The
 * action index decides which numbering a code belongs to, so a code can be named correctly only
 * together with its action. The record has more slots than there are actions, and the accessors
 * must keep to the slots that have one.
 */
#include "engine/keys/key_define.h"

#include <gtest/gtest.h>

#include <string>

namespace velna {
namespace {

// The index decides how code is to be read. Rows 0 to 16 and 41 to 44 hold scan codes, rows 17 to
// 40 virtual-key codes, so 28 in row 4 and 13 in row 19 both name Enter.
struct ActionRow {
  int index;
  const char* name;
  int16_t code;
  const char* key_name;
};

// Every action with its name, default and the name of its default key.
constexpr ActionRow kActions[] = {
    {0, "이동 - 남", 208, "아래쪽 화살표 키"},
    {1, "이동 - 북", 200, "위쪽 화살표 키"},
    {2, "이동 - 서", 203, "왼쪽 화살표 키"},
    {3, "이동 - 동", 205, "오른쪽 화살표 키"},
    {4, "셀프 스킬 사용", 28, "Enter"},
    {5, "아이템 스킬 사용", 57, "스페이스 바"},
    {6, "스킬 단축키 1", 16, "Q"},
    {7, "스킬 단축키 2", 17, "W"},
    {8, "스킬 단축키 3", 18, "E"},
    {9, "스킬 단축키 4", 19, "R"},
    {10, "스킬 단축키 5", 20, "T"},
    {11, "시선 고정/리스트상에서 무기 사용", 42, "왼쪽 Shift"},
    {12, "리스트 선택 막대 위로", 201, "PgUp"},
    {13, "리스트 선택 막대 아래로", 209, "PgDn"},
    {14, "메세지 스킵/3배속 이동", 29, "왼쪽 Ctrl"},
    {15, "작업 도중 취소", 1, "Esc"},
    {16, "채팅 기록 삭제", 58, "Caps Lock"},
    {17, "선택지 위로", 38, "위쪽 화살표 키"},
    {18, "선택지 아래로", 40, "아래쪽 화살표 키"},
    {19, "선택/결정", 13, "Enter"},
    {20, "선택/결정/취소/창 닫기", 27, "Esc"},
    {21, "디버깅 창", 123, "F12"},
    {22, "메세지창 닫기 1", 13, "Enter"},
    {23, "메세지창 닫기 2", 32, "스페이스 바"},
    {24, "캐릭터 정보 창 열기/닫기", 35, "End"},
    {25, "조사하기", 32, "스페이스 바"},
    {26, "스킬 창 열기/닫기", 83, "S"},
    {27, "인벤토리창 열기/닫기", 86, "V"},
    {28, "메뉴 열기/닫기", 27, "Esc"},
    {29, "아이템 단축키 1", 49, "1"},
    {30, "아이템 단축키 2", 50, "2"},
    {31, "아이템 단축키 3", 51, "3"},
    {32, "아이템 단축키 4", 52, "4"},
    {33, "아이템 버림", 46, "Delete"},
    {34, "아이템 정보창", 32, "스페이스 바"},
    {35, "스킬 정보창", 32, "스페이스 바"},
    {36, "채팅", 222, "'"},
    {37, "일반/이벤트 키 1", 112, "F1"},
    {38, "일반/이벤트 키 2", 113, "F2"},
    {39, "일반/이벤트 키 3", 114, "F3"},
    {40, "일반/이벤트 키 4", 115, "F4"},
    {41, "DXInput/이벤트 키 5", 63, "F5"},
    {42, "DXInput/이벤트 키 6", 64, "F6"},
    {43, "DXInput/이벤트 키 7", 65, "F7"},
    {44, "DXInput/이벤트 키 8", 66, "F8"},
};

TEST(KeyDefine, EveryActionHasItsNameDefaultAndKeyName) {
  // Ties the rows to the action count: a new action without a row here stops the build.
  static_assert(std::size(kActions) == kKeyActionCount);
  for (const auto& a : kActions) {
    auto i = static_cast<uint8_t>(a.index);
    SCOPED_TRACE(a.index);
    EXPECT_EQ(KeyActionName(std::to_string(a.index)), a.name);
    EXPECT_EQ(DefaultKeyCode(i), a.code);
    // The wrong table would still give a name, just another key's: 83 in row 26 is S as a virtual
    // key but the keypad Del as a scan code.
    std::string shown = IsScanCodeAction(i) ? DikKeyName(a.code) : VbKeyName(a.code);
    EXPECT_EQ(shown, a.key_name);
  }
  // 45 is the first index past the last action; having no default is answered with 0.
  EXPECT_EQ(DefaultKeyCode(45), 0);
  EXPECT_EQ(DefaultKeyCode(255), 0);
  // Both ends of the virtual-key block are checked, and 45 shows that an index without an action
  // does not count as a scan-code one.
  EXPECT_FALSE(IsScanCodeAction(17));
  EXPECT_FALSE(IsScanCodeAction(40));
  EXPECT_TRUE(IsScanCodeAction(41));
  EXPECT_FALSE(IsScanCodeAction(45));
}

TEST(KeyDefine, ActionNamesNeedTheExactDecimalText) {
  // A lenient number parser would read "07", "+7" and " 7" as 7. The lookup has to refuse them, as
  // well as 45, which is a proper number but no action.
  for (const char* text : {" 7", "07", "7 ", "-0", "+7", "45", "100", "", "x", "4a"})
    EXPECT_EQ(KeyActionName(text), "") << '"' << text << '"';
  EXPECT_EQ(KeyActionName("7"), "스킬 단축키 2");
  EXPECT_EQ(KeyActionName("0"), "이동 - 남");
  EXPECT_EQ(KeyActionName("44"), "DXInput/이벤트 키 8");
}

TEST(KeyDefine, BindingsServeActionsOnly) {
  KeyBindingRecord keys;
  // Slot 50 exists in the record but belongs to no action. The 9 put there directly must survive
  // SetKeyBinding, and GetKeyBinding must answer 0 instead of showing it.
  keys.Codes[50] = 9;
  SetKeyBinding(keys, 3, 30);
  SetKeyBinding(keys, 44, -1);
  SetKeyBinding(keys, 45, 7);
  SetKeyBinding(keys, 50, 7);
  EXPECT_EQ(GetKeyBinding(keys, 3), 30);
  EXPECT_EQ(GetKeyBinding(keys, 44), -1);
  EXPECT_EQ(keys.Codes[45], 0);
  EXPECT_EQ(keys.Codes[50], 9);
  EXPECT_EQ(GetKeyBinding(keys, 50), 0);
}

TEST(KeyDefine, KeyNameTables) {
  struct Case {
    int16_t code;
    const char* vb;
    const char* dik;
  } cases[] = {
      {-1, "(사용 안함)", "(사용 안함)"},
      {0, "(이름을 찾을 수 없는 키)", "(이름을 찾을 수 없는 키)"},
      {-2, "(이름을 찾을 수 없는 키)", "(이름을 찾을 수 없는 키)"},
      {1, "(이름을 찾을 수 없는 키)", "Esc"},
      {16, "Shift (왼쪽 오른쪽 공통)", "Q"},
      {42, "Print Screen Sys Rq", "왼쪽 Shift"},
      {43, "(이름을 찾을 수 없는 키)", "\\"},
      {48, "0", "B"},
      {50, "2", "M"},
      {57, "9", "스페이스 바"},
      {65, "A", "F7"},
      {72, "H", "키 패드 8"},
      {83, "S", "키 패드 Del"},
      {84, "T", "(이름을 찾을 수 없는 키)"},
      {90, "Z", "(이름을 찾을 수 없는 키)"},
      {96, "키 패드 0", "(이름을 찾을 수 없는 키)"},
      {108, "키 패드 Enter", "(이름을 찾을 수 없는 키)"},
      {111, "키 패드 /", "(이름을 찾을 수 없는 키)"},
      {116, "F5", "Pause Break"},
      {123, "F12", "(이름을 찾을 수 없는 키)"},
      {124, "(이름을 찾을 수 없는 키)", "(이름을 찾을 수 없는 키)"},
      {144, "Num Lock", "(이름을 찾을 수 없는 키)"},
      {156, "(이름을 찾을 수 없는 키)", "키 패드 Enter"},
      {181, "(이름을 찾을 수 없는 키)", "키 패드 /"},
      {211, "(이름을 찾을 수 없는 키)", "Delete"},
      {212, "(이름을 찾을 수 없는 키)", "(이름을 찾을 수 없는 키)"},
      {220, "\\", "(이름을 찾을 수 없는 키)"},
      {229, "오른쪽 Ctrl 또는 Alt", "(이름을 찾을 수 없는 키)"},
      {300, "(이름을 찾을 수 없는 키)", "(이름을 찾을 수 없는 키)"},
  };
  // The same number is looked up in both tables, since it usually means different keys there. The
  // two share the text for -1, the unused binding, and the fallback text for numbers without a
  // key.
  for (const auto& c : cases) {
    EXPECT_EQ(VbKeyName(c.code), c.vb) << c.code;
    EXPECT_EQ(DikKeyName(c.code), c.dik) << c.code;
  }
  // The totals catch an entry lost or added at a code that the samples above do not touch. Each
  // comparison adds 1 for a named code and 0 otherwise.
  int vb_named = 0, dik_named = 0;
  for (int16_t code = 0; code < 256; ++code) {
    vb_named += VbKeyName(code) != "(이름을 찾을 수 없는 키)";
    dik_named += DikKeyName(code) != "(이름을 찾을 수 없는 키)";
  }
  EXPECT_EQ(vb_named, 99);
  EXPECT_EQ(dik_named, 101);
}

TEST(KeyBindingRecord, IsSixtyThreeLittleEndianWords) {
  KeyBindingRecord keys;
  keys.Codes[0] = 208;
  keys.Codes[62] = -1;
  records::RecordWriter w;
  keys.Write(w);
  // Stops the test on a wrong size, because the lines below index into the buffer. Slot 62 starts
  // at byte 2 * 62 = 124, and its -1 is stored as two 0xFF bytes.
  ASSERT_EQ(w.Size(), KeyBindingRecord::kBytes);
  EXPECT_EQ(w.Bytes()[0], 208);
  EXPECT_EQ(w.Bytes()[1], 0);
  EXPECT_EQ(w.Bytes()[124], 0xFF);
  EXPECT_EQ(w.Bytes()[125], 0xFF);
  KeyBindingRecord back;
  records::RecordReader r(w.Bytes());
  back.Read(r);
  EXPECT_EQ(back, keys);
}

}  // namespace
}  // namespace velna
