/*
 * Loads the whole INI file, then walks it once, line by line, handing the wanted section's entries
 * to a callback.
 */
#include "install/installer/ini_entries.h"

#include <string.h>

#include "install/common/cp949_text.h"
#include "install/common/ini_text.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"

namespace velna::install {

// The key and value lie in buffers the next line overwrites, so `visit` must copy what it keeps.
int IniForEachEntry(const char* file, const char* section,
                    int (*visit)(void* user, const char* key, const char* value), void* user) {
  char sys[kSystemPathSize];
  IniText text;
  bool missing = false;
  if (!ToSystemPath(file, sys, sizeof sys) || !IniLoad(sys, &text, &missing)) return 0;
  const char* data = text.data != nullptr ? text.data : "";
  bool inside = false;
  char line[kLineSize], key[kLineSize];
  for (size_t at = 0; at < text.length;) {
    const char* nl = static_cast<const char*>(memchr(data + at, '\n', text.length - at));
    const size_t next = nl != nullptr ? static_cast<size_t>(nl - data) + 1 : text.length;
    size_t end = next;
    while (end > at && (data[end - 1] == '\n' || data[end - 1] == '\r')) --end;
    const size_t start = at, length = end - at;
    // Moved on before the checks below, so that a skipped line is not read again forever.
    at = next;
    if (length >= sizeof line) continue;  // longer than any line the writers make
    memcpy(line, data + start, length);
    line[length] = '\0';
    TrimBlanks(line);
    if (line[0] == '[') {
      char* close = strchr(line, ']');
      // Without its "]" the line is passed over, and the section before it goes on.
      if (close == nullptr) continue;
      *close = '\0';
      TrimBlanks(line + 1);
      inside = Cp949EqualsNoCase(line + 1, section) == 1;
      continue;
    }
    // The first "=" splits: "k = a=b" gives key "k", value "a=b".
    char* eq = strchr(line, '=');
    if (!inside || eq == nullptr) continue;
    *eq = '\0';
    CopyBounded(sizeof key, key, line);
    TrimBlanks(key);
    if (!visit(user, key, TrimLeft(eq + 1))) break;
  }
  // A stop by `visit` comes here too, and also gives 1.
  IniFree(&text);
  return 1;
}

}  // namespace velna::install
