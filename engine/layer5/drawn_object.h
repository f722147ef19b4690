#pragma once
#include <cstdint>

namespace velna {

// One entry of a view's draw list: what the compositor draws between the floor and the
// ceiling, in depth order.
struct DrawnObject {
  // Kinds 0 and 3: bound character; kind 2: skill slot; kind 1: tile number, negated for
  // a layer-2C object (its sort line lies one tile below its cell).
  int16_t ObjectIndex = 0;
  int16_t ScreenX = 0;  // left edge on the visible surface
  // Kinds 0 and 2: the sprite's top edge; kind 3: minus it; kind 1: the sort key.
  int16_t SortY = 0;
  int16_t CharY = 0;       // kinds 0 and 3: the sprite's top edge; 0 otherwise
  uint8_t ObjectKind = 0;  // 0 character, 1 map object, 2 skill in flight, 3 fallen character

  bool operator==(const DrawnObject&) const = default;
};

}  // namespace velna
