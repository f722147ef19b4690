#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "editor/shell/forms/box_text.h"

class QWidget;

namespace velna::editor {

class EditorContext;
class TextBox;

// A box whose text goes into a game file, and the words that name its field.
struct BoxField {
  const TextBox& box;
  const char* name;
  BoxLines lines = BoxLines::One;
};

// Whether UTF-8 text (bytes that are no UTF-8 count as a character no box holds) fits a box.
bool TextFitsBox(std::string_view text, BoxLines lines);

// The refusal's words for a field holding a character its box cannot hold.
std::string ControlCharWords(std::string_view field);

// The words for a save refused because code page 949 cannot hold `text`, quoting it.
std::string NoCp949FormWords(std::string_view text);

// Refuses the first of `fields` whose text holds a character its box cannot hold, in a box
// that names the field; its box on `form` takes the focus with the text selected. True when
// every field can be kept.
bool BoxTextsFit(EditorContext& ctx, QWidget& form, std::initializer_list<BoxField> fields);

}  // namespace velna::editor
