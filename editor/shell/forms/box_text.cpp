/*
 * Holds one rule for the characters a box may contain and applies it in two ways, to filter
 * incoming text and to find the first character that breaks it. Both go through BoxTextChar, so
 * filtered text always passes the search for the same kind of box.
 */
#include "editor/shell/forms/box_text.h"

#include <QChar>

namespace velna::editor {

bool BoxTextChar(char32_t c, BoxLines lines) {
  if (c == U'\t') return lines == BoxLines::Script;
  if (c == U'\r' || c == U'\n') return lines != BoxLines::One;
  // These need their own test: the category switch below would let U+FFFD and the noncharacters
  // through.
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

std::u32string BoxPasteText(std::u32string_view text, BoxLines lines) {
  std::u32string out;
  out.reserve(text.size());
  // In a one-line box line ends fall through to BoxTextChar and are dropped, so "a\r\nb" becomes
  // "ab".
  const bool breaks = lines != BoxLines::One;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\r' && breaks) {
      if (i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      out += U'\n';
    } else if ((c == 0x2028 || c == 0x2029) && breaks) {
      out += U'\n';
    } else if (BoxTextChar(c, lines)) {
      out += c;
    }
  }
  return out;
}

size_t FirstNonBoxChar(std::u32string_view text, BoxLines lines) {
  for (size_t i = 0; i < text.size(); ++i)
    if (!BoxTextChar(text[i], lines)) return i;
  return std::u32string_view::npos;
}

}  // namespace velna::editor
