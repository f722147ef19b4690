/*
 * Answers key questions from a buffered copy of the keyboard state, which Poll refreshes through a
 * source that the caller owns and must keep alive.
 */
#include "engine/keys/cls_di_key.h"

namespace velna {

void clsDIKey::Initialze(input::KeyStateSource& keyboard) {
  keyboard_ = &keyboard;
  KeyAcquire();
}

void clsDIKey::KeyAcquire() {
  if (keyboard_) keyboard_->Acquire();
}

void clsDIKey::KeyUnacquire() {
  if (keyboard_) keyboard_->Unacquire();
}

void clsDIKey::Poll() {
  if (keyboard_) keyboard_->Poll(state_);  // on failure state_ keeps the last reading
}

void clsDIKey::GettingKeyboard() {
  Poll();
  if (!KeyDown) return;
  // A handler that calls KeyStatus refreshes state_, so the remaining codes are then checked
  // against the newer reading.
  for (int code = 0; code < 256; ++code)
    if (state_[static_cast<size_t>(code)] != 0) KeyDown(static_cast<int16_t>(code));
}

std::string clsDIKey::KeyName(int16_t) const { return {}; }

bool clsDIKey::KeyStatus(int16_t KeyCode) {
  if (KeyCode == -1) return false;
  Poll();
  if (KeyCode < 0 || KeyCode > 255) return false;
  return state_[static_cast<size_t>(KeyCode)] != 0;
}

}  // namespace velna
