/*
 * Copies, trims, splits and formats NUL-terminated bytes in buffers the caller owns. Sizes count
 * the terminator, and text that does not fit is cut without any signal. The comma tokenizer keeps
 * its place in the caller's struct, so a call with a line must come before calls without one.
 */
#include "install/common/string_utils.h"

#include <stdio.h>
#include <string.h>

namespace velna::install {

char* AppendBounded(size_t size, char* buf, const char* text) {
  const size_t length = strlen(buf);
  // Leaving here also keeps the subtraction below from wrapping, so room is at least 1.
  if (length >= size || text == nullptr) return buf;
  const size_t room = size - length;
  const size_t text_length = strlen(text);
  // The terminator takes the last byte of the room.
  const size_t take = text_length < room ? text_length : room - 1;
  memmove(buf + length, text, take);
  buf[length + take] = '\0';
  return buf;
}

char* CopyBounded(size_t size, char* buf, const char* text) {
  if (size == 0) return buf;
  if (text == nullptr) text = "";
  const size_t length = strlen(text);
  const size_t take = length < size ? length : size - 1;
  memmove(buf, text, take);
  buf[take] = '\0';
  return buf;
}

int IsBlank(const char* text) {
  if (text == nullptr) return 1;
  for (; *text != '\0'; ++text) {
    if (!IsBlankChar(*text)) return 0;
  }
  return 1;
}

char* TrimLeft(char* buf) {
  size_t skip = 0;
  while (IsBlankChar(buf[skip])) ++skip;
  if (skip > 0) memmove(buf, buf + skip, strlen(buf + skip) + 1);
  return buf;
}

char* TrimRight(char* buf) {
  size_t length = strlen(buf);
  while (length > 0 && IsBlankChar(buf[length - 1])) --length;
  buf[length] = '\0';
  return buf;
}

// The right end goes first, so the shift to the left moves fewer bytes.
char* TrimBlanks(char* buf) { return TrimLeft(TrimRight(buf)); }

char* StripLeadingBackslashes(char* buf) {
  // Blanks behind the backslashes stay.
  TrimLeft(buf);
  size_t skip = 0;
  while (buf[skip] == '\\') ++skip;
  if (skip > 0) memmove(buf, buf + skip, strlen(buf + skip) + 1);
  return buf;
}

const char* NextCommaField(CommaFields* fields, char* field_copy, const char* line) {
  if (line != nullptr) {
    CopyBounded(sizeof fields->line, fields->line, line);
    fields->length = strlen(fields->line);
    fields->next = 0;
  }
  const char* field = "";
  // An offset equal to the length is still a field: "a," gives "a", then an empty one at offset 2,
  // and only then does next become 3, which means done.
  if (fields->next <= fields->length) {
    char* start = fields->line + fields->next;
    char* comma = strchr(start, ',');
    if (comma != nullptr) {
      *comma = '\0';
      fields->next = static_cast<size_t>(comma - fields->line) + 1;
    } else {
      fields->next = fields->length + 1;
    }
    field = start;
  }
  if (field_copy != nullptr) CopyBounded(kPathSize, field_copy, field);
  return field;
}

const char* FormatThousands(uint32_t number, char* out) {
  char digits[16];
  snprintf(digits, sizeof digits, "%lu", static_cast<unsigned long>(number));
  const size_t count = strlen(digits);
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    // With 1234567 the commas fall before i = 1 and i = 4, where 6 and 3 digits remain. Ten digits
    // need 14 bytes at most.
    if (i > 0 && (count - i) % 3 == 0) out[at++] = ',';
    out[at++] = digits[i];
  }
  out[at] = '\0';
  return out;
}

}  // namespace velna::install
