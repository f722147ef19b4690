#include "install/common/cp949_text.h"

#include <iconv.h>
#include <string.h>

namespace velna::install {
namespace {

unsigned char FoldAscii(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// Compares one character at a time; `length` limits the bytes of both.
int EqualsNoCase(const char* a, const char* b, size_t length) {
  size_t i = 0;
  while (i < length) {
    const unsigned char x = static_cast<unsigned char>(a[i]);
    const unsigned char y = static_cast<unsigned char>(b[i]);
    if (IsCp949Lead(x) && i + 1 < length) {
      if (x != y || a[i + 1] != b[i + 1]) return 0;
      i += 2;
      continue;
    }
    if (FoldAscii(x) != FoldAscii(y)) return 0;
    if (x == 0) return 1;
    ++i;
  }
  return 1;
}

bool IsAscii(const char* text) {
  for (; *text != '\0'; ++text) {
    if (static_cast<unsigned char>(*text) >= 0x80) return false;
  }
  return true;
}

// One pass of iconv over the whole text; 1 when all of it converted and fit.
int Convert(const char* to, const char* from, const char* in, char* out, size_t size) {
  if (size == 0) return 0;
  out[0] = '\0';
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  char* src = const_cast<char*>(in);
  size_t left = strlen(in);
  char* dst = out;
  size_t room = size - 1;
  const size_t r = iconv(cd, &src, &left, &dst, &room);
  const size_t r2 = r == static_cast<size_t>(-1) ? r : iconv(cd, nullptr, nullptr, &dst, &room);
  iconv_close(cd);
  *dst = '\0';
  if (r == static_cast<size_t>(-1) || r2 == static_cast<size_t>(-1) || left != 0) {
    out[0] = '\0';
    return 0;
  }
  // A converted text never holds NUL; one that does was not what it claimed to be.
  if (strlen(out) != static_cast<size_t>(dst - out)) {
    out[0] = '\0';
    return 0;
  }
  return 1;
}

// Converts and converts back: only a text that returns unchanged counts.
int RoundTrip(const char* to, const char* from, const char* in, char* out, size_t size) {
  if (IsAscii(in)) {
    if (strlen(in) >= size) return 0;
    memcpy(out, in, strlen(in) + 1);
    return 1;
  }
  if (!Convert(to, from, in, out, size)) return 0;
  char back[4096];
  const size_t in_length = strlen(in);
  if (in_length >= sizeof back || !Convert(from, to, out, back, sizeof back) ||
      strcmp(back, in) != 0) {
    out[0] = '\0';
    return 0;
  }
  return 1;
}

}  // namespace

int Cp949EqualsNoCase(const char* a, const char* b) {
  const size_t la = strlen(a);
  if (la != strlen(b)) return 0;
  return EqualsNoCase(a, b, la);
}

int Cp949StartsWithNoCase(const char* a, const char* prefix, size_t length) {
  if (strlen(a) < length) return 0;
  // A prefix that ends inside one of a's characters does not begin it.
  if (Cp949CutLength(a, length) != length) return 0;
  return EqualsNoCase(a, prefix, length);
}

size_t Cp949CutLength(const char* text, size_t length) {
  size_t i = 0;
  while (i < length) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0) return i;
    if (IsCp949Lead(c) && text[i + 1] != '\0') {
      if (i + 2 > length) return i;
      i += 2;
    } else {
      ++i;
    }
  }
  return length;
}

int Cp949ToUtf8(const char* cp949, char* out, size_t size) {
  return RoundTrip("UTF-8", "CP949", cp949, out, size);
}

int Utf8ToCp949(const char* utf8, char* out, size_t size) {
  return RoundTrip("CP949", "UTF-8", utf8, out, size);
}

}  // namespace velna::install
