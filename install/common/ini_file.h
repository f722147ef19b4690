#pragma once
#include <stdint.h>

// INI files of our own: CP949 text, CR LF line breaks, sections and keys matched without
// regard to ASCII case, the first of duplicates winning, values trimmed with one enclosing pair
// of quotes removed. Every write rewrites the file, so nothing waits in a cache; a settings
// file through a temporary file, so a failed write leaves the old file whole. A blank file name
// means "WIN.INI" in the Windows folder.
namespace velna::install {

// How a write reaches the disk: a settings file is replaced through a temporary file and waits
// for the disk, so a failure or power loss leaves the old file or the new one; a scratch file,
// read back and removed within the run, is written over in place and does not wait.
enum class IniSync { Durable, Scratch };

// 1 when the file can be read as an INI file: there, and not set aside (OpenRegularOrSetAside).
int IniReadable(const char* file);
int IniKeyExists(const char* section, const char* key, const char* file);
// Reads a present key into `buf`; a missing key gives the default when one is passed (the
// result is then `buf`), else leaves `buf` untouched and gives none. None without a buffer.
char* IniReadString(const char* section, const char* key, const char* fallback, char* buf,
                    uint32_t size, const char* file);
// The leading decimal number of the value ("12abc" gives 12); the default for a missing key, a
// blank value or one with no number. Values beyond 32 bits are held at the nearest limit.
int32_t IniReadInt(const char* section, const char* key, int32_t fallback, const char* file);
// Stores the text; with none, deletes the key. A text that is quoted at both ends is stored in
// one further pair of double quotes, so it reads back with its own. Refused (0): sections, keys
// or texts with line breaks, keys with "=" or starting with "[", sections with "]".
int IniWriteString(const char* section, const char* key, const char* text, const char* file,
                   IniSync sync = IniSync::Durable);
int IniWriteInt(const char* section, const char* key, int32_t value, const char* file,
                IniSync sync = IniSync::Durable);
// Writes go straight to the file; there is nothing to flush. 1.
int IniFlush(const char* file);

}  // namespace velna::install
