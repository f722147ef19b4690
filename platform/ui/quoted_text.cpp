/*
 * Shortens a text to one line; the dots come on top of the byte limit.
 */
#include "platform/ui/quoted_text.h"

#include "platform/text/one_line.h"

namespace velna::ui {

std::string QuotedText(std::string_view text) {
  size_t left_out = 0;
  std::string line = text::OneLine(text, kQuotedTextBytes, left_out);
  if (left_out > 0) line += "...";
  return line;
}

}  // namespace velna::ui
