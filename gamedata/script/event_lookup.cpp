#include "gamedata/script/event_lookup.h"

#include <algorithm>

namespace velna::script {
namespace {

// Decodes one UTF-8 character at s[i]; a damaged byte stands for itself.
char32_t Decode(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (n <= 1 || i + n > s.size()) {
    ++i;
    return n == 1 ? b : 0xDC00 + b;  // stray bytes map apart from real characters
  }
  char32_t c = b & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    auto cb = static_cast<unsigned char>(s[i + k]);
    if ((cb & 0xC0) != 0x80) {
      ++i;
      return 0xDC00 + b;
    }
    c = (c << 6) | (cb & 0x3F);
  }
  i += n;
  return c;
}

// Upper case of the Latin letters beyond ASCII that code page 949 holds (æ, ø, đ, ł, œ ...).
char32_t UpperLatin(char32_t c) {
  if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) return c - 0x20;
  if (c == 0x00FF) return 0x0178;
  if (c == 0x0131) return U'I';
  if (c == 0x017F) return U'S';
  // Latin Extended-A pairs capital then small, except two runs that start on the odd code.
  bool odd_first = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
  bool unpaired = c == 0x0130 || c == 0x0138 || c == 0x0149 || c == 0x0178;
  if (c >= 0x0100 && c <= 0x017E && !unpaired && (c % 2 == 0) == odd_first) return c - 1;
  return c;
}

// Upper case of the letters code page 949 holds in both cases.
char32_t Upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c >= 0x00E0 && c <= 0x017F) return UpperLatin(c);
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;                 // full-width Latin
  if (c >= 0x03B1 && c <= 0x03C9 && c != 0x03C2) return c - 0x20;  // Greek
  if (c >= 0x0430 && c <= 0x044F) return c - 0x20;                 // Cyrillic
  if (c == 0x0451) return 0x0401;
  return c;
}

int32_t FindIn(std::string_view name, std::span<const EventRecord> events, int32_t count) {
  auto n = static_cast<size_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(events.size())));
  for (size_t i = 0; i < n; ++i) {
    if (EventNamesEqual(events[i].Name, name)) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace

bool EventNamesEqual(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (Upper(Decode(a, i)) != Upper(Decode(b, j))) return false;
  }
  return i == a.size() && j == b.size();
}

int32_t GetIndexFromBackup(std::string_view EventName, std::span<const EventRecord> LocalEvents,
                           int32_t LocalCount, std::span<const EventRecord> PublicEvents,
                           int32_t PublicCount, bool* PublicEvent) {
  int32_t index = FindIn(EventName, LocalEvents, LocalCount);
  if (index >= 0) {
    if (PublicEvent) *PublicEvent = false;
    return index;
  }
  index = FindIn(EventName, PublicEvents, PublicCount);
  if (index >= 0 && PublicEvent) *PublicEvent = true;
  return index;
}

}  // namespace velna::script
