/*
 * Turns the font fields of a screen component into a font specification, with the numeric style
 * code decoded into four flags.
 */
#include "engine/helpers/apply_font_style.h"

namespace velna {

// Codes 1 to 4 are single styles, 5 to 10 the pairs, 11 and 12 two of the triples and 13 all four.
FontStyleFlags FontStyleFromCode(int16_t code) {
  switch (code) {
    case 1: return {true, false, false, false};
    case 2: return {false, true, false, false};
    case 3: return {false, false, true, false};
    case 4: return {false, false, false, true};
    case 5: return {true, true, false, false};
    case 6: return {true, false, true, false};
    case 7: return {true, false, false, true};
    case 8: return {false, true, true, false};
    case 9: return {false, true, false, true};
    case 10: return {false, false, true, true};
    case 11: return {true, true, true, false};
    case 12: return {true, true, false, true};
    case 13: return {true, true, true, true};
    default: return {};
  }
}

void ApplyFontStyle(gfx::FontSpec& target, const ScreenComponentRecord& component) {
  FontStyleFlags f = FontStyleFromCode(component.FontStyle);
  if (!component.FontName.empty()) target.name = component.FontName;
  // The -1 that InitScreenLayoutDefaults uses for a size not applicable ends up as 9 here.
  target.size = component.FontSize < 1 ? 9 : component.FontSize;
  target.bold = f.bold;
  target.italic = f.italic;
  target.underline = f.underline;
  target.strikeout = f.strikeout;
}

}  // namespace velna
