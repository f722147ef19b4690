#pragma once
#include <stddef.h>
#include <stdint.h>

#include "install/common/install_limits.h"

namespace velna::install {

// A blank is a space or a tab, nothing else.
inline bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

// Appends `text` so that the whole stays within `size` bytes, terminator included. A buffer
// already at or over the size is left as it is.
char* AppendBounded(size_t size, char* buf, const char* text);
// Copies `text` into `buf` (of `size` bytes), cut to fit, always terminated when size > 0.
char* CopyBounded(size_t size, char* buf, const char* text);

// 1 when the text is absent, empty or only blanks.
int IsBlank(const char* text);
char* TrimLeft(char* buf);
char* TrimRight(char* buf);
char* TrimBlanks(char* buf);
// Leading blanks, then every leading backslash, removed in place.
char* StripLeadingBackslashes(char* buf);

// The tokenizer over one comma-separated line. Its own copy of the line (up to 1559 bytes) is
// cut at each "," in turn; after the last field every call gives an empty field.
struct CommaFields {
  char line[kLineSize];
  size_t next;  // where the next field starts; past the end when done
  size_t length;
};
// With a line: starts over on it and returns its first field; with none: the next field of the
// line given last. The field is also copied into `field_copy` (kPathSize) when one is given.
// The result points into `fields` and stays valid until the next call on it.
const char* NextCommaField(CommaFields* fields, char* field_copy, const char* line);

// Decimal digits with "," between groups of three: 1234567 gives "1,234,567". `out` holds 16.
const char* FormatThousands(uint32_t number, char* out);

}  // namespace velna::install
