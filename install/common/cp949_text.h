#pragma once
#include <stddef.h>

namespace velna::install {

// A lead byte of a two-byte CP949 character. Trail bytes are never "\" or blanks, but they can
// be ASCII letters, so a case-blind comparison must step over whole characters.
inline bool IsCp949Lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Compares without regard to ASCII case; the two bytes of a double-byte character must match
// exactly. 1 when equal.
int Cp949EqualsNoCase(const char* a, const char* b);
// The same over the first `length` bytes of `a` against `prefix` (whose length is `length`):
// 1 when `a` begins with `prefix`.
int Cp949StartsWithNoCase(const char* a, const char* prefix, size_t length);

// Where `length` bytes of CP949 text may be cut without splitting a character: `length`, or one
// less when that would leave a lead byte alone.
size_t Cp949CutLength(const char* text, size_t length);

// Conversions that refuse what does not read back unchanged (bytes that are no CP949 character,
// characters CP949 lacks). ASCII passes through without a converter. 1 on success; the output
// is always terminated.
int Cp949ToUtf8(const char* cp949, char* out, size_t size);
int Utf8ToCp949(const char* utf8, char* out, size_t size);

}  // namespace velna::install
