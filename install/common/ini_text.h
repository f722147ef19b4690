#pragma once
#include <stddef.h>

#include "install/common/ini_file.h"

namespace velna::install {

// The text of one INI file held in memory (CP949, lines ended by CR LF or LF).
struct IniText {
  char* data;  // malloc'd, terminated; none when empty
  size_t length;
};

// Where a key stands in the text. Sections and keys match without regard to ASCII case; of
// several sections of one name the first that holds the key counts, of several entries of one
// key in it the first.
struct IniSpot {
  bool found;
  size_t line_start, line_end;    // the entry's line, its line break included
  size_t value_start, value_end;  // the value, blanks trimmed
  bool section_found;
  size_t insert_at;         // behind the last line of the first section of that name
  bool insert_needs_break;  // that line ends the file without a line break
};

// Reads the file; a missing file gives an empty text (1) with `missing` set. 0 when it cannot be
// read or is too large to be a settings file.
int IniLoad(const char* sys_path, IniText* text, bool* missing);
void IniFree(IniText* text);
void IniFind(const IniText* text, const char* section, const char* key, IniSpot* spot);

// Replaces [start, end) by `insert` and writes the result over the file through a temporary
// file in its folder, so the old file stays whole when the write fails. 1 on success.
int IniRewrite(const char* sys_path, const IniText* text, size_t start, size_t end,
               const char* insert, IniSync sync = IniSync::Durable);

}  // namespace velna::install
