#pragma once
#include <cstdint>

#include "engine/keys/cls_di_key.h"

namespace velna::runtime {

// The polled keyboard: the reader the player input, the list keys and the waiting loops ask
// whether a bound key is down. It reads the game window's key-state table, on which the
// window's set-up initialises it.
struct InputState {
  clsDIKey DIKey;
  // The list key last seen down (its stroke, -1 none) and when it next repeats: a press
  // moves one row however many frames it spans.
  int16_t ListKeyDown = -1;
  int64_t ListKeyRepeatMs = 0;
};

}  // namespace velna::runtime
