/*
 * Lists the 45 key actions with their names and default codes, and reads or changes the code bound
 * to each. The action number is the row in kActions and the slot in KeyBindingRecord alike.
 * Numbers past the end are ignored when setting and give 0 or an empty name when reading.
 */
#include <array>

#include "engine/keys/key_define.h"

namespace velna {
namespace {

struct KeyAction {
  const char* name;
  int16_t default_code;
};

// Several actions share a default code, such as 13 for actions 19 and 22, so a code does not lead
// back to one action.
constexpr std::array<KeyAction, kKeyActionCount> kActions = {{
    {"이동 - 남", 208},
    {"이동 - 북", 200},
    {"이동 - 서", 203},
    {"이동 - 동", 205},
    {"셀프 스킬 사용", 28},
    {"아이템 스킬 사용", 57},
    {"스킬 단축키 1", 16},
    {"스킬 단축키 2", 17},
    {"스킬 단축키 3", 18},
    {"스킬 단축키 4", 19},
    {"스킬 단축키 5", 20},
    {"시선 고정/리스트상에서 무기 사용", 42},
    {"리스트 선택 막대 위로", 201},
    {"리스트 선택 막대 아래로", 209},
    {"메세지 스킵/3배속 이동", 29},
    {"작업 도중 취소", 1},
    {"채팅 기록 삭제", 58},
    {"선택지 위로", 38},
    {"선택지 아래로", 40},
    {"선택/결정", 13},
    {"선택/결정/취소/창 닫기", 27},
    {"디버깅 창", 123},
    {"메세지창 닫기 1", 13},
    {"메세지창 닫기 2", 32},
    {"캐릭터 정보 창 열기/닫기", 35},
    {"조사하기", 32},
    {"스킬 창 열기/닫기", 83},
    {"인벤토리창 열기/닫기", 86},
    {"메뉴 열기/닫기", 27},
    {"아이템 단축키 1", 49},
    {"아이템 단축키 2", 50},
    {"아이템 단축키 3", 51},
    {"아이템 단축키 4", 52},
    {"아이템 버림", 46},
    {"아이템 정보창", 32},
    {"스킬 정보창", 32},
    {"채팅", 222},
    {"일반/이벤트 키 1", 112},
    {"일반/이벤트 키 2", 113},
    {"일반/이벤트 키 3", 114},
    {"일반/이벤트 키 4", 115},
    {"DXInput/이벤트 키 5", 63},
    {"DXInput/이벤트 키 6", 64},
    {"DXInput/이벤트 키 7", 65},
    {"DXInput/이벤트 키 8", 66},
}};

}  // namespace

// These ranges follow the row order of kActions, so moving a row means adjusting them. Scan codes
// are the numbering that clsDIKey::KeyStatus expects.
bool IsScanCodeAction(uint8_t action) { return action <= 16 || (action >= 41 && action <= 44); }

void SetKeyBinding(KeyBindingRecord& keys, uint8_t action, int16_t code) {
  if (action < kKeyActionCount) keys.Codes[action] = code;
}

int16_t GetKeyBinding(const KeyBindingRecord& keys, uint8_t action) {
  return action < kKeyActionCount ? keys.Codes[action] : int16_t{0};
}

int16_t DefaultKeyCode(uint8_t action) {
  return action < kKeyActionCount ? kActions[action].default_code : int16_t{0};
}

std::string KeyActionName(std::string_view action_text) {
  // Only the plain decimal forms "0" .. "44" name an action: no sign, blank or leading zero.
  if (action_text.empty() || action_text.size() > 2) return {};
  int n = 0;
  for (char c : action_text) {
    if (c < '0' || c > '9') return {};
    // "37" gives 3, then 3 * 10 + 7 = 37; two digits at most cannot overflow.
    n = n * 10 + (c - '0');
  }
  if (action_text.size() == 2 && action_text[0] == '0') return {};
  // Two digits reach 99, so "45" and above must be turned away before the table is read.
  if (n >= kKeyActionCount) return {};
  return kActions[static_cast<size_t>(n)].name;
}

}  // namespace velna
