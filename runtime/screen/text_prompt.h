#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velna::runtime {

class RuntimeContext;

// The text prompt: the window's text input (with the input method's composition) typed
// into a line the frame renderer draws at (X, Y). The caret stays after the last character.

// Opens the prompt and returns at once. MaxLength counts characters (0 or less: no limit);
// a Required prompt takes no empty answer and cannot be cancelled.
void ShowInputBox(RuntimeContext& ctx, int16_t X, int16_t Y, const std::string& Text, int16_t MaxLength,
                  bool Required, const std::string& Prompt);

// Asks in the menu window, titled Prompt, and waits for the answer, drawing frames;
// returns the text, empty after a cancel. Required is 0 or not.
std::string InputString(RuntimeContext& ctx, std::string_view Prompt, std::string_view Default, int16_t MaxLen,
                        int16_t Required);

// The text box's events: its text changed; a key went down or up while it has the keys.
void txtInput_Change(RuntimeContext& ctx);
void txtInput_KeyDown(RuntimeContext& ctx, int KeyCode, int Shift);
void txtInput_KeyUp(RuntimeContext& ctx, int KeyCode, int Shift);

// Text typed with the input method: committed text, and the composition being typed.
void txtInput_Text(RuntimeContext& ctx, const std::string& Committed);
void txtInput_Composition(RuntimeContext& ctx, const std::string& Composing);

}  // namespace velna::runtime
