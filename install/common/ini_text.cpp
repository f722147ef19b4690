#include "install/common/ini_text.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "install/common/cp949_text.h"
#include "install/common/file_utils.h"
#include "install/common/install_limits.h"
#include "install/common/kernel_calls.h"
#include "install/common/string_utils.h"

namespace velna::install {
namespace {

constexpr size_t kMaxIniSize = 1u << 20;

struct Span {
  size_t start, end;
};

Span Trimmed(const char* data, size_t start, size_t end) {
  while (start < end && IsBlankChar(data[start])) ++start;
  while (end > start && IsBlankChar(data[end - 1])) --end;
  return {start, end};
}

// 1 when data[span] equals `name` without regard to ASCII case. The name loses its outer blanks
// as the file's names do, so that a name written with them is found again.
bool SpanIs(const char* data, Span span, const char* name) {
  const Span wanted = Trimmed(name, 0, strlen(name));
  const size_t length = wanted.end - wanted.start;
  if (span.end - span.start != length) return false;
  char work[kLineSize], want[kLineSize];
  if (length >= sizeof work) return false;
  memcpy(work, data + span.start, length);
  work[length] = '\0';
  memcpy(want, name + wanted.start, length);
  want[length] = '\0';
  return Cp949EqualsNoCase(work, want) == 1;
}

}  // namespace

int IniLoad(const char* sys_path, IniText* text, bool* missing) {
  text->data = nullptr;
  text->length = 0;
  *missing = false;
  const int fd = OpenRegularOrSetAside(sys_path, O_RDONLY, kSettingsAreOwnState);
  if (fd < 0) {
    *missing = errno == ENOENT;
    return *missing ? 1 : 0;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) > kMaxIniSize) {
    close(fd);
    return 0;
  }
  const size_t size = static_cast<size_t>(st.st_size);
  text->data = static_cast<char*>(malloc(size + 1));
  if (text->data == nullptr ||
      (size > 0 && !ReadExact(fd, text->data, static_cast<uint32_t>(size)))) {
    close(fd);
    IniFree(text);
    return 0;
  }
  close(fd);
  text->data[size] = '\0';
  // A NUL inside would hide the rest of the file from every string function.
  text->length = strlen(text->data);
  if (text->length != size) {
    IniFree(text);
    return 0;
  }
  return 1;
}

void IniFree(IniText* text) {
  free(text->data);
  text->data = nullptr;
  text->length = 0;
}

void IniFind(const IniText* text, const char* section, const char* key, IniSpot* spot) {
  memset(spot, 0, sizeof *spot);
  const char* data = text->data != nullptr ? text->data : "";
  const size_t length = text->length;
  bool in_match = false;        // inside a section of that name
  bool in_first_match = false;  // inside the first one
  size_t at = 0;
  while (at < length) {
    const char* nl = static_cast<const char*>(memchr(data + at, '\n', length - at));
    const size_t next = nl != nullptr ? static_cast<size_t>(nl - data) + 1 : length;
    size_t content_end = nl != nullptr ? static_cast<size_t>(nl - data) : length;
    if (content_end > at && data[content_end - 1] == '\r') --content_end;
    const Span line = Trimmed(data, at, content_end);
    if (line.end > line.start && data[line.start] == '[') {
      const char* close =
          static_cast<const char*>(memchr(data + line.start, ']', line.end - line.start));
      if (close != nullptr) {
        const Span name = Trimmed(data, line.start + 1, static_cast<size_t>(close - data));
        in_match = SpanIs(data, name, section);
        in_first_match = in_match && !spot->section_found;
        if (in_first_match) {
          spot->section_found = true;
          spot->insert_at = next;
          spot->insert_needs_break = nl == nullptr;
        }
        at = next;
        continue;
      }
    }
    if (in_first_match && line.end > line.start) {
      spot->insert_at = next;
      spot->insert_needs_break = nl == nullptr;
    }
    if (in_match && line.end > line.start) {
      const char* eq =
          static_cast<const char*>(memchr(data + line.start, '=', line.end - line.start));
      if (eq != nullptr) {
        const size_t eq_at = static_cast<size_t>(eq - data);
        if (SpanIs(data, Trimmed(data, line.start, eq_at), key)) {
          const Span value = Trimmed(data, eq_at + 1, line.end);
          spot->found = true;
          spot->line_start = at;
          spot->line_end = next;
          spot->value_start = value.start;
          spot->value_end = value.end;
          return;
        }
      }
    }
    at = next;
  }
}

int IniRewrite(const char* sys_path, const IniText* text, size_t start, size_t end,
               const char* insert, IniSync sync) {
  const char* data = text->data != nullptr ? text->data : "";
  const size_t insert_length = strlen(insert);
  const auto write_text = [&](int fd) {
    return WriteExact(fd, data, static_cast<uint32_t>(start)) &&
           WriteExact(fd, insert, static_cast<uint32_t>(insert_length)) &&
           WriteExact(fd, data + end, static_cast<uint32_t>(text->length - end));
  };
  if (sync == IniSync::Scratch) {
    // Written over in place: a rename over the old file, or cutting it to nothing first, makes
    // the file system wait for the disk all the same.
    const int fd = open(sys_path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return 0;
    const off_t length = static_cast<off_t>(start + insert_length + (text->length - end));
    const bool written = write_text(fd) && KernelTruncate(fd, length) == 0;
    return close(fd) == 0 && written ? 1 : 0;
  }
  char temp[kSystemPathSize + 8];
  if (strlen(sys_path) + 8 > sizeof temp) return 0;
  // Locked while it lives, until it has its place: another setup's start-up clean-up removes
  // only a temporary nobody holds, which a killed write left. One it took between the create
  // and the lock has no name any more: another is made.
  int fd;
  struct stat st;
  do {
    snprintf(temp, sizeof temp, "%s.XXXXXX", sys_path);
    fd = mkstemp(temp);
    if (fd < 0) return 0;
    KernelLock(fd, LOCK_EX);
  } while (fstat(fd, &st) == 0 && st.st_nlink == 0 && close(fd) == 0);
  // Never a mode that lets others write: the file would no longer be trusted.
  KernelChangeMode(fd, KernelStat(sys_path, &st) == 0 ? (st.st_mode & 0755) : 0644);
  const bool placed = write_text(fd) && KernelFlushFile(fd) == 0 && rename(temp, sys_path) == 0;
  if (!placed) unlink(temp);
  close(fd);
  return placed ? 1 : 0;
}

}  // namespace velna::install
