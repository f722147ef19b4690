#pragma once
#include <cstdint>

#include "records/screen_component_record.h"
#include "platform/gfx/font.h"

namespace velna {

struct FontStyleFlags {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  bool operator==(const FontStyleFlags&) const = default;
};

// Style codes 1-13 of a screen component; any other code is plain.
FontStyleFlags FontStyleFromCode(int16_t code);

// Sets a window's font from a screen component: its face unless empty, its size (9 below 1)
// and all four styles.
void ApplyFontStyle(gfx::FontSpec& target, const ScreenComponentRecord& component);

}  // namespace velna
