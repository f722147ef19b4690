/*
 * Stores key bytes written by events and copies them out whole, but only while the table is
 * acquired and not lost.
 */
#include "platform/input/key_state.h"

namespace velna::input {

void KeyStateTable::SetKey(int dik, bool down) {
  if (dik <= 0 || dik > 255) return;
  keys_[static_cast<size_t>(dik)] = down ? kKeyDownByte : 0;
}

bool KeyStateTable::Acquire() {
  if (lost_) return false;
  acquired_ = true;
  return true;
}

bool KeyStateTable::Poll(KeyStateBuffer& out) {
  // Counted before the check, so failed polls count too.
  ++polls_;
  if (!acquired_ || lost_) return false;
  out = keys_;
  return true;
}

}  // namespace velna::input
