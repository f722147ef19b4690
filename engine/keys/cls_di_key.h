#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/input/key_state.h"

namespace velna {

// The keyboard reader: answers whether a key, by DirectInput scan code, is down. It reads a
// key-state source (the program window's table) anew on every question.
class clsDIKey {
 public:
  // Sets the reader up on the window's key-state source and acquires it.
  void Initialze(input::KeyStateSource& keyboard);
  void KeyAcquire();
  void KeyUnacquire();
  // Reads the state once and raises KeyDown for every key that is down. Nothing in the
  // programs waits on keys this way, so it does not loop.
  void GettingKeyboard();
  // The key-name table is never filled: always empty.
  std::string KeyName(int16_t KeyCode) const;
  // True when the key with that scan code is down; -1 (unbound) is False without reading.
  // A failed read keeps the state read last.
  bool KeyStatus(int16_t KeyCode);

  std::function<void(int16_t)> KeyDown;

 private:
  void Poll();
  input::KeyStateSource* keyboard_ = nullptr;
  input::KeyStateBuffer state_{};
};

}  // namespace velna
