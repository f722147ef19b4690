#include "install/packager/command_line.h"

#include <charconv>
#include <cstring>

#include "install/archive/archive_format.h"
#include "install/common/cp949_text.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"
#include "install/packager/builder_paths.h"

namespace velna::install {
namespace {

constexpr uint32_t kMinVolumeSize = 51200;

// The field as CP949 text in a path buffer, trimmed; false when it is too long or holds a
// control character.
bool TakeField(std::string_view field, char* out) {
  if (field.size() > kMaxCommandField) return false;
  for (unsigned char c : field) {
    if (c < 0x20 && c != '\t') return false;
    if (c == 0x7F) return false;
  }
  std::memcpy(out, field.data(), field.size());
  out[field.size()] = '\0';
  TrimBlanks(out);
  return true;
}

// A path given in the system's form ("/home/…", as typed by hand) in the Windows form the
// builder works in ("C:\home\…"); any other text as it is. False when it has no such form
// (nor one with a name holding ":" or "\": a build takes no such names).
bool TakeSystemForm(char* work) {
  char utf8[kSystemPathSize];
  return work[0] != '/' || (Cp949ToUtf8(work, utf8, sizeof utf8) &&
                            std::strpbrk(utf8, ":\\") == nullptr && FromSystemPath(utf8, work));
}

// Fields 1 and 3: trimmed, trailing backslashes removed, a drive root's one kept.
bool TakeFolderField(std::string_view field, std::string& out) {
  char work[kPathSize];
  if (!TakeField(field, work) || !TakeSystemForm(work)) return false;
  StripTrailingBackslashes(work);
  AddBackslash(work);
  RemoveBackslash(work);
  if (IsBlank(work)) return false;
  out = work;
  return true;
}

bool TakeTextField(std::string_view field, std::string& out, bool path = false) {
  char work[kPathSize];
  if (!TakeField(field, work) || IsBlank(work) || (path && !TakeSystemForm(work))) return false;
  out = work;
  return true;
}

// A system-form output path whose names hold ":" or "\": refused by name (`name`, UTF-8).
int RefusedOutputName(std::string_view field, std::string& name) {
  char work[kPathSize], utf8[kSystemPathSize];
  if (!TakeField(field, work) || work[0] != '/' || !Cp949ToUtf8(work, utf8, sizeof utf8) ||
      std::strpbrk(utf8, ":\\") == nullptr)
    return 0;
  name = utf8;
  return kOutputNameRefused;
}

}  // namespace

int ParsePackagerCommandLine(std::string_view text, PackagerCommandLine& out) {
  out = PackagerCommandLine{};
  std::string_view rest = text;
  auto next = [&rest](std::string_view& field) {
    const size_t bar = rest.find('|');
    if (bar == std::string_view::npos) return false;
    field = rest.substr(0, bar);
    rest.remove_prefix(bar + 1);
    return true;
  };
  std::string_view field;
  if (!next(field) || !TakeFolderField(field, out.Source)) return 0;
  if (!next(field) || !TakeTextField(field, out.Title)) return 0;
  if (!next(field) || !TakeFolderField(field, out.DefInstallFolder)) return 0;
  const bool last = !next(field);
  if (last) field = rest;
  if (!TakeTextField(field, out.Output, true)) return RefusedOutputName(field, out.Output);
  if (last) return 1;
  char owner[16];
  if (!TakeField(rest.substr(0, 9), owner)) return 0;
  uint64_t handle = 0;
  std::from_chars(owner, owner + std::strlen(owner), handle, 16);
  out.Owner = handle;
  return 1;
}

uint32_t ParseVolumeSize(const char* text) {
  char work[kPathSize];
  CopyBounded(kPathSize, work, text);
  TrimBlanks(work);
  struct Named {
    const char* text;
    uint32_t bytes;
  };
  static constexpr Named kNamed[] = {
      {"1.2M", 1213952}, {"1.44M", 1457664}, {"2.88M", 2915328}, {"-1", kSingleFile}};
  for (const Named& n : kNamed) {
    if (Cp949EqualsNoCase(work, n.text)) return n.bytes;
  }
  // A single-precision number and a word after it; read without regard to the locale.
  const char* at = work;
  const char* end = work + std::strlen(work);
  if (*at == '+') ++at;
  float number = 0;
  const auto parsed = std::from_chars(at, end, number);
  if (parsed.ec != std::errc() || number != number || number < 0) return 0;
  const char* word = parsed.ptr;
  while (IsBlankChar(*word)) ++word;
  double factor = 1;
  if (*word == 'K' || *word == 'k') factor = 1024;
  if (*word == 'M' || *word == 'm') factor = 1048576;
  const double bytes = static_cast<double>(number) * factor;
  if (!(bytes < 4294967296.0)) return 0;  // infinity too
  const uint32_t whole = static_cast<uint32_t>(bytes);
  return whole < kMinVolumeSize || whole == kSingleFile ? 0 : whole;
}

}  // namespace velna::install
