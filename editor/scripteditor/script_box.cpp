/*
 * Answers line and range queries for boxes without their own versions, working from a copy of the
 * whole text on each call.
 */
#include "editor/scripteditor/script_box.h"

#include "gamedata/script/line_bounds.h"
#include "gamedata/script/script_text.h"

namespace velna::editor {

std::string ScriptBox::LineBounds(int32_t Position, int32_t& LineEnd, int32_t& LineStart,
                                  int32_t& FirstNonBlank) const {
  const std::string text = Text();
  return std::string(script::FindLineBounds(text, Position, LineEnd, LineStart, FirstNonBlank));
}

std::string ScriptBox::TextRange(int32_t Start, int32_t Length) const {
  const std::string text = Text();
  // Offsets count characters, but substr cuts UTF-8 bytes, and a Hangul syllable takes three.
  const size_t from = script::ByteOffsetOfChar(text, Start);
  const size_t to = script::ByteOffsetOfChar(text, Start + Length);
  return to > from ? text.substr(from, to - from) : std::string();
}

}  // namespace velna::editor
