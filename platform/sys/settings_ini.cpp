/*
 * Reads INI text into a list of lines and edits it by section and key. Each line keeps its raw
 * text beside the unescaped name and value: lookups use the parsed fields, Text joins the raw
 * ones, so a change must renew both. Lines that are not edited, comments and blanks included, thus
 * keep their wording and order. Escaping on writing is undone by UnescapeIni on parsing.
 */
#include "platform/sys/settings_ini.h"

#include <cstdio>

#include "platform/fs/game_folder.h"

namespace velna::sys {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
  size_t b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(kBlanks);
  return s.substr(b, e - b + 1);
}

// Position of the first `c` that no backslash escapes.
size_t FindUnescaped(std::string_view s, char c) {
  // A backslash hides the character after it: in a\=b=c the search for '=' skips index 2 and
  // returns 4.
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
    } else if (s[i] == c) {
      return i;
    }
  }
  return std::string_view::npos;
}

void AppendEscape(std::string& out, unsigned char c) {
  switch (c) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  // A blank is written as \x20 because a backslash before a plain blank would not survive:
  // trimming would still take the blank at the end of a value.
  if (c < 0x20 || c == 0x7F || c == ' ') {
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    out += hex;
    return;
  }
  out += '\\';
  out += static_cast<char>(c);
}

std::string Escape(std::string_view s, std::string_view specials) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    bool edge_blank = c == ' ' && (i == 0 || i + 1 == s.size());  // parsing trims them
    bool special = specials.find(static_cast<char>(c)) != std::string_view::npos;
    if (c < 0x20 || c == 0x7F || c == '\\' || edge_blank || special) {
      AppendEscape(out, c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// In a name, '=' would end it early, a leading ';', '#' or '[' would change the kind of line, and
// ']' would close a section header. A value needs none of these, since parsing splits at the first
// unescaped '=': a=b is stored bare and read back whole.
std::string EscapeIniName(std::string_view name) { return Escape(name, "=;#[]"); }
std::string EscapeIniValue(std::string_view value) { return Escape(value, {}); }

std::string UnescapeIni(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash that ends the text has nothing to escape and is kept.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    char c = s[++i];
    switch (c) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x': {
        // Here i stands on the 'x', and both digits must lie inside the text. "\x41" becomes "A",
        // while "\x4" stays as written.
        int hi = i + 2 < s.size() ? HexDigit(s[i + 1]) : -1;
        int lo = hi >= 0 ? HexDigit(s[i + 2]) : -1;
        if (lo < 0) {
          out += "\\x";  // not an escape this writer makes: keep the text as written
        } else {
          out += static_cast<char>(hi * 16 + lo);
          i += 2;
        }
        break;
      }
      case '\\': case '=': case ';': case '#': case '[': case ']': out += c; break;
      // Unknown escapes keep their backslash, so a hand-written C:\games reads unchanged, though
      // C:\new would gain a line break.
      default:
        out += '\\';
        out += c;
        break;
    }
  }
  return out;
}

SettingsIni SettingsIni::Parse(std::string_view text) {
  SettingsIni ini;
  // A byte order mark left in place would keep a first-line section header from starting with '['.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view raw = text.substr(0, nl);
    // A final line break yields no extra empty line, and text without one gains it in Text.
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (raw.ends_with('\r')) raw.remove_suffix(1);

    Line line;
    line.raw = std::string(raw);
    std::string_view t = Trim(raw);
    if (t.starts_with('[')) {
      size_t close = FindUnescaped(t, ']');
      if (close != std::string_view::npos) {
        line.kind = Kind::Section;
        line.name = UnescapeIni(Trim(t.substr(1, close - 1)));
      }
    } else if (!t.empty() && t[0] != ';' && t[0] != '#') {
      size_t eq = FindUnescaped(t, '=');
      // A line that starts with '=' has no name, so it is not made an entry, but its raw text is
      // kept.
      if (eq != std::string_view::npos && eq > 0) {
        line.kind = Kind::Entry;
        line.name = UnescapeIni(Trim(t.substr(0, eq)));
        line.value = UnescapeIni(Trim(t.substr(eq + 1)));
      }
    }
    ini.lines_.push_back(std::move(line));
  }
  return ini;
}

std::string SettingsIni::Text() const {
  std::string out;
  for (const auto& line : lines_) {
    out += line.raw;
    out += '\n';
  }
  return out;
}

std::optional<size_t> SettingsIni::Find(std::string_view section, std::string_view key) const {
  // Entries above the first section header never match, even for an empty section name. Sections
  // that repeat a name are searched as one, and the first matching entry wins.
  bool in_section = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.kind == Kind::Section) {
      in_section = fs::EqualsNoCase(line.name, section);
    } else if (in_section && line.kind == Kind::Entry && fs::EqualsNoCase(line.name, key)) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::string> SettingsIni::Get(std::string_view section, std::string_view key) const {
  auto i = Find(section, key);
  if (!i) return std::nullopt;
  return lines_[*i].value;
}

void SettingsIni::Set(std::string_view section, std::string_view key, std::string_view value) {
  // Only the first duplicate changes, which is the one Get returns. The name keeps the spelling it
  // had in the text, but blanks around '=' are lost.
  if (auto i = Find(section, key)) {
    Line& line = lines_[*i];
    line.value = std::string(value);
    line.raw = EscapeIniName(line.name) + "=" + EscapeIniValue(value);
    return;
  }
  Line entry{Kind::Entry, EscapeIniName(key) + "=" + EscapeIniValue(value), std::string(key),
             std::string(value)};

  // After the last entry of the first section of that name.
  std::optional<size_t> after;
  bool in_section = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.kind == Kind::Section) {
      // Once the section is found, the next header ends the search, even one of the same name.
      // With the header at 0, entries at 1 and 2 and a blank line at 3, the new entry goes in at
      // 3, above the blank. A section without entries takes it right below its header.
      if (after) break;
      in_section = fs::EqualsNoCase(line.name, section);
      if (in_section) after = i;
    } else if (in_section && line.kind == Kind::Entry) {
      after = i;
    }
  }
  if (after) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*after + 1), std::move(entry));
    return;
  }
  // A new section is set off by one blank line, unless the text is empty or already ends in one.
  if (!lines_.empty() && !Trim(lines_.back().raw).empty()) lines_.push_back(Line{});
  lines_.push_back(Line{Kind::Section, "[" + EscapeIniName(section) + "]", std::string(section), {}});
  lines_.push_back(std::move(entry));
}

bool SettingsIni::Remove(std::string_view section, std::string_view key) {
  bool removed = false;
  // Erasing shifts the later indexes, so each round searches afresh. Every duplicate must go, or
  // Get would then find the next one.
  while (auto i = Find(section, key)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*i));
    removed = true;
  }
  return removed;
}

}  // namespace velna::sys
