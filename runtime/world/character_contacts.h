#pragma once

namespace velna::runtime {

class RuntimeContext;

// True when every character drawn in the last frame was handled; false when an event it
// ran changed the current map.
bool CheckCharacterContacts(RuntimeContext& ctx);
void CheckPositionEvents(RuntimeContext& ctx);

}  // namespace velna::runtime
