#pragma once
#include <cstdint>

namespace velna::editor {

// A control's or window's place in twips.
struct TwipsRect {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const TwipsRect&) const = default;
};

}  // namespace velna::editor
