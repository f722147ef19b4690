/*
 * One test by Unicode category decides which characters a script may hold, and both the filter for
 * incoming text and the search for an unfit character rest on it.
 */
#include "editor/scripteditor/script_chars.h"

#include <QChar>

namespace velna::editor {

bool ScriptTextChar(char32_t c) {
  if (c == U'\t' || c == U'\r' || c == U'\n') return true;
  // Noncharacters and values past 0x10FFFF have the unassigned category, which the default below
  // would accept.
  if (c > 0x10FFFF || c == 0xFFFD || QChar::isNonCharacter(c)) return false;
  switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return false;
    default: return true;
  }
}

std::u32string ScriptPasteText(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\r') {
      // Swallows the LF of a pair, so CR LF LF gives two line breaks, not three.
      if (i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      out += U'\n';
    } else if (c == 0x2028 || c == 0x2029) {
      out += U'\n';
    } else if (ScriptTextChar(c)) {
      out += c;
    }
  }
  return out;
}

size_t FirstNonScriptChar(std::u32string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (!ScriptTextChar(text[i])) return i;
  return std::u32string_view::npos;
}

}  // namespace velna::editor
