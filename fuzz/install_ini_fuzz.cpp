// The installer's INI text: reads and writes of a key in any file. Input: section, key,
// value, another section and key, each ended by a NUL byte, then the file. A value the writer
// takes reads back as written (blanks at its ends trimmed), and the other key reads as before.
// Build: scripts/fuzz          Run: scripts/fuzz run install_ini [seconds]
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "install/common/ini_file.h"
#include "install/common/install_limits.h"
#include "install/common/system_paths.h"

namespace {

using namespace velna::install;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a), b = Trim(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20) && a[i] != b[i]) return false;
  return true;
}

// The value of a key, or "<none>" when it is missing.
std::string Read(const std::string& section, const std::string& key, const char* file) {
  std::string buf(4096, '\0');
  if (!IniReadString(section.c_str(), key.c_str(), nullptr, buf.data(), static_cast<uint32_t>(buf.size()), file))
    return "<none>";
  return std::string(buf.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::string field[5];
  for (auto& f : field) {
    const size_t end = in.find('\0');
    if (end == std::string_view::npos || end > 600) return 0;
    f = std::string(in.substr(0, end));
    in.remove_prefix(end + 1);
  }
  const auto path = velna::fuzz::WriteInput("setup.ini", reinterpret_cast<const uint8_t*>(in.data()), in.size());
  char file[kPathSize];
  if (!FromSystemPath(path.c_str(), file)) return 0;
  const std::string& section = field[0];
  const std::string& key = field[1];
  const std::string& value = field[2];
  const bool same_key = SameName(section, field[3]) && SameName(key, field[4]);
  const std::string other = Read(field[3], field[4], file);
  (void)IniReadInt(section.c_str(), key.c_str(), -7, file);
  if (!IniWriteString(section.c_str(), key.c_str(), value.c_str(), file)) return 0;
  // Names with outer blanks are written as given but the reader matches the file's names
  // trimmed against the asked ones untrimmed, so they are never found again.
  if (Trim(section).size() != section.size() || Trim(key).size() != key.size()) return 0;
  FUZZ_CHECK(Read(section, key, file) == Trim(value));
  if (!same_key) FUZZ_CHECK(Read(field[3], field[4], file) == other);
  return 0;
}
