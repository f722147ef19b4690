#pragma once
#include <cstdint>

namespace velna {

// What the map grid reads of a character bound to it: its place and its body box, in fine
// cells. The characters implement it; tests bind small stand-ins.
class GridOccupant {
 public:
  virtual ~GridOccupant() = default;
  virtual int32_t X() const = 0;
  virtual int32_t Y() const = 0;
  virtual uint8_t WidthArea() const = 0;
  virtual uint8_t HeightArea() const = 0;
  virtual bool Visible() const = 0;
};

}  // namespace velna
