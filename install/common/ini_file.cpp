/*
 * Reads and writes single INI keys, loading the whole file again for each call. The reading
 * functions go through ReadValue, which finds the key's offsets in the loaded text and copies the
 * value out. A write first refuses what could not be read back, then builds one piece of text and
 * has IniRewrite put it in place of a byte range. Once loaded, an IniText has to be freed on each
 * way out.
 */
#include "install/common/ini_file.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "install/common/cp949_text.h"
#include "install/common/ini_text.h"
#include "install/common/path_utils.h"
#include "install/common/known_folders.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"

namespace velna::install {
namespace {

// `sys` must have room for kSystemPathSize bytes.
int IniSystemPath(const char* file, char* sys) {
  char path[kPathSize];
  if (IsBlank(file)) {
    char windows[kPathSize];
    if (!GetWindowsFolder(windows)) return 0;
    JoinPath(windows, "WIN.INI", path);
  } else {
    CopyBounded(kPathSize, path, file);
  }
  return ToSystemPath(path, sys, kSystemPathSize);
}

bool HasLineBreak(const char* text) { return text[strcspn(text, "\r\n")] != '\0'; }

// Copies `length` bytes into `buf` of `size`, cut at a character boundary to fit.
void CopyValue(char* buf, uint32_t size, const char* text, size_t length) {
  if (size == 0) return;
  // One byte is kept for the terminator, and a two-byte character that would straddle the limit is
  // dropped whole.
  if (length >= size) length = Cp949CutLength(text, size - 1);
  memcpy(buf, text, length);
  buf[length] = '\0';
}

// Reads the value of a present key into `buf` (quotes removed); 0 when the key is missing.
int ReadValue(const char* section, const char* key, const char* file, char* buf, uint32_t size) {
  char sys[kSystemPathSize];
  IniText text;
  bool missing = false;
  if (section == nullptr || key == nullptr || !IniSystemPath(file, sys)) return 0;
  // A missing file loads as an empty text, so it ends as a key not found.
  if (!IniLoad(sys, &text, &missing)) return 0;
  IniSpot spot;
  IniFind(&text, section, key, &spot);
  if (spot.found) {
    size_t start = spot.value_start, end = spot.value_end;
    const char first = text.data[start];
    // At least two bytes are needed, or a lone quote would count as both ends of a pair.
    if (end - start >= 2 && (first == '"' || first == '\'') && text.data[end - 1] == first) {
      ++start;
      --end;
    }
    CopyValue(buf, size, text.data + start, end - start);
  }
  IniFree(&text);
  return spot.found ? 1 : 0;
}

}  // namespace

int IniReadable(const char* file) {
  char sys[kSystemPathSize];
  IniText text;
  bool missing = false;
  if (!IniSystemPath(file, sys) || !IniLoad(sys, &text, &missing)) return 0;
  IniFree(&text);
  // IniLoad succeeds for a missing file too, so `missing` has to tell the two apart.
  return missing ? 0 : 1;
}

int IniKeyExists(const char* section, const char* key, const char* file) {
  // The value is cut to fit; only whether the key was found matters.
  char value[2];
  return ReadValue(section, key, file, value, sizeof value);
}

char* IniReadString(const char* section, const char* key, const char* fallback, char* buf,
                    uint32_t size, const char* file) {
  if (buf == nullptr) return nullptr;
  // A file that cannot be read leads to the fallback just as a missing key does.
  if (ReadValue(section, key, file, buf, size)) return buf;
  if (fallback == nullptr) return nullptr;
  CopyValue(buf, size, fallback, strlen(fallback));
  return buf;
}

int32_t IniReadInt(const char* section, const char* key, int32_t fallback, const char* file) {
  char value[kPathSize];
  if (!ReadValue(section, key, file, value, sizeof value) || IsBlank(value)) return fallback;
  char* end;
  const long number = strtol(value, &end, 10);  // past leading blanks and one sign
  if (end == value) return fallback;
  // long is wider than 32 bits here, so "3000000000" arrives whole and is held at 2147483647.
  return number > INT32_MAX ? INT32_MAX : number < INT32_MIN ? INT32_MIN : static_cast<int32_t>(number);
}

int IniWriteString(const char* section, const char* key, const char* text, const char* file,
                   IniSync sync) {
  // Has to come before the next check, which would refuse the missing section and key.
  if (section == nullptr && key == nullptr && text == nullptr) return IniFlush(file);
  if (section == nullptr || key == nullptr || IsBlank(section) || IsBlank(key)) return 0;
  if (HasLineBreak(section) || HasLineBreak(key) || (text != nullptr && HasLineBreak(text)))
    return 0;
  // IniFind ends a section name at the first "]" and a key at the first "=", so such names would
  // never match again.
  if (strchr(section, ']') != nullptr || strchr(key, '=') != nullptr) return 0;
  const char* key_start = key;
  while (IsBlankChar(*key_start)) ++key_start;
  // IniFind trims a line before looking for "[", so leading blanks would not keep such a key from
  // being taken for a section header.
  if (*key_start == '[') return 0;
  char sys[kSystemPathSize];
  IniText ini;
  bool missing = false;
  if (!IniSystemPath(file, sys) || !IniLoad(sys, &ini, &missing)) return 0;
  IniSpot spot;
  IniFind(&ini, section, key, &spot);
  int result = 0;
  if (text == nullptr) {
    // Deleting a key that is not there succeeds without touching the file.
    result = spot.found ? IniRewrite(sys, &ini, spot.line_start, spot.line_end, "", sync) : 1;
    IniFree(&ini);
    return result;
  }
  // The value as stored: quoted texts get a further pair so the reader's removal spares theirs.
  size_t first = 0, last = strlen(text);
  while (IsBlankChar(text[first])) ++first;
  while (last > first && IsBlankChar(text[last - 1])) --last;
  // For example, "a" with its quotes is stored as ""a"", and ReadValue takes off only the outer
  // pair. A text in single quotes gets double ones around it.
  const bool quoted = last - first >= 2 && (text[first] == '"' || text[first] == '\'') &&
                      text[last - 1] == text[first];
  // The fixed parts take at most 12 bytes with the terminator: two line breaks, the brackets with
  // theirs, "=" and two quotes.
  const size_t room = strlen(section) + strlen(key) + strlen(text) + 16;
  char* line = static_cast<char*>(malloc(room));
  if (line == nullptr) {
    IniFree(&ini);
    return 0;
  }
  // Passed as a precision below, since a quoted value may be followed by blanks that are left out.
  const int value_length = static_cast<int>(quoted ? last - first : strlen(text));
  const char* value = quoted ? text + first : text;
  const char* q = quoted ? "\"" : "";
  // A file whose last line ends in a lone CR needs only the LF: a second CR would join that line.
  const char last_byte = ini.length > 0 ? ini.data[ini.length - 1] : '\n';
  const char* brk = last_byte == '\n' ? "" : last_byte == '\r' ? "\n" : "\r\n";
  // A new section at the end, a new key where the section's keys end, or the key's line anew.
  const char *head = "[", *name = section, *head_end = "]\r\n", *end = "\r\n";
  // An empty range inserts without replacing anything.
  size_t from = ini.length, to = ini.length;
  if (spot.found) {
    from = spot.line_start;
    to = spot.line_end;
    // The old line break stays outside the range, so the entry keeps its LF or CR LF and `end` can
    // be empty.
    if (to > from && ini.data[to - 1] == '\n') --to;
    if (to > from && ini.data[to - 1] == '\r') --to;
    brk = head = name = head_end = end = "";
  } else if (spot.section_found) {
    from = to = spot.insert_at;
    // Adding B=2 to "[S]", CR LF, "A=1" without a final break gives from = to = 8, and the break
    // is written before B=2. Had the line been ended, the break would leave an empty line.
    if (!spot.insert_needs_break) brk = "";
    head = name = head_end = "";
  }
  snprintf(line, room, "%s%s%s%s%s=%s%.*s%s%s", brk, head, name, head_end, key, q, value_length,
           value, q, end);
  result = IniRewrite(sys, &ini, from, to, line, sync);
  free(line);
  IniFree(&ini);
  return result;
}

int IniWriteInt(const char* section, const char* key, int32_t value, const char* file,
                IniSync sync) {
  // The longest number, -2147483648, takes 12 bytes with its terminator.
  char text[16];
  snprintf(text, sizeof text, "%ld", static_cast<long>(value));
  return IniWriteString(section, key, text, file, sync);
}

int IniFlush(const char*) { return 1; }

}  // namespace velna::install
