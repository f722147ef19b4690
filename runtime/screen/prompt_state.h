#pragma once
#include <cstdint>
#include <string>

namespace velna::runtime {

// The text prompt: the window's hidden text box as a model. The caret always stands after
// the last character. Whether a prompt is open is InterfaceState::InputBoxShown, what it is
// for InterfaceState::InputKind.
struct PromptState {
  int16_t InputBoxX = 0;  // where the prompt is drawn, back-buffer pixels
  int16_t InputBoxY = 0;
  std::string InputBoxPrompt;  // drawn before the typed text
  std::string InputBoxText;    // the typed text; empty after a cancel
  bool InputRequired = false;  // an empty answer cannot be confirmed nor the prompt cancelled
  int16_t MaxLength = 0;       // characters the text may hold; 0 no limit
  std::string Composition;     // the syllable the input method is composing, not yet typed
  bool TextInputOn = false;    // the window takes text input (the box has the focus)
};

}  // namespace velna::runtime
