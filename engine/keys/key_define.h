#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "records/key_binding_record.h"

namespace velna {

// The game actions a player triggers from the keyboard: 0 to 44.
inline constexpr int kKeyActionCount = 45;

// Actions 0-16 and 41-44 are read as DirectInput scan codes (polled with clsDIKey);
// actions 17-40 as window key codes (compared with window key events).
bool IsScanCodeAction(uint8_t action);

void SetKeyBinding(KeyBindingRecord& keys, uint8_t action, int16_t code);
int16_t GetKeyBinding(const KeyBindingRecord& keys, uint8_t action);
// The action's default key; 0 for 45 and up.
int16_t DefaultKeyCode(uint8_t action);
// The action's name for its index written exactly as "0" .. "44"; empty otherwise.
std::string KeyActionName(std::string_view action_text);

// Display names of window key codes and of scan codes; "(사용 안함)" for -1.
std::string VbKeyName(int16_t code);
std::string DikKeyName(int16_t code);

}  // namespace velna
