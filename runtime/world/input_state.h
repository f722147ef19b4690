#pragma once
#include "engine/keys/cls_di_key.h"

namespace velna::runtime {

// The polled keyboard: the reader the player input, the list keys and the waiting loops ask
// whether a bound key is down. It reads the game window's key-state table, on which the
// window's set-up initialises it.
struct InputState {
  clsDIKey DIKey;
};

}  // namespace velna::runtime
