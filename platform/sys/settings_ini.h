#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velna::sys {

// The text of a settings file: "[section]" headers and "key=value" entries. Names match
// without regard to ASCII case, as the per-user store they stand in for did. Lines that are
// neither (comments, blanks, anything hand-written) are kept as they are.
//
// Names and values are escaped with backslashes ("\\", "\n", "\r", "\t", "\=", "\;", "\#",
// "\[", "\]", "\xHH"), so any text round-trips: names escape every character the syntax
// uses, values their line breaks, control characters and edge blanks.
class SettingsIni {
 public:
  static SettingsIni Parse(std::string_view text);
  std::string Text() const;

  // The first entry of the key in the first section of that name that holds it.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Replaces that entry's value, or adds the entry at the end of the section (adding the
  // section at the end of the file when there is none).
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // Removes every entry of the key in sections of that name; true when there was one.
  bool Remove(std::string_view section, std::string_view key);

 private:
  enum class Kind { Other, Section, Entry };
  struct Line {
    Kind kind = Kind::Other;
    std::string raw;
    std::string name;  // the section's name, or the entry's key
    std::string value;
  };
  // Index of the first entry of the key in a section of that name.
  std::optional<size_t> Find(std::string_view section, std::string_view key) const;
  std::vector<Line> lines_;
};

std::string EscapeIniName(std::string_view name);
std::string EscapeIniValue(std::string_view value);
std::string UnescapeIni(std::string_view text);

}  // namespace velna::sys
