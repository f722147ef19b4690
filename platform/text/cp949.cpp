#include "platform/text/cp949.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace velna::text {
namespace {

// Both directions of code page 949 as glibc's iconv has them, kept to the characters that
// survive a round trip: iconv takes some byte pairs without giving a character (A2 E8), and a
// character that would read back as another must not be written. Built once, never changed.
class Cp949Tables {
 public:
  // Never destroyed: an end step that runs inside exit() (the display gone) may still
  // convert a name after the static objects made later than its hook went.
  static const Cp949Tables& Get() {
    static const Cp949Tables* const tables = new Cp949Tables();
    return *tables;
  }
  // The character of a two-byte code (lead << 8 | trail), 0 when none.
  char16_t Decode(uint16_t code) const { return decode_[code]; }
  // The two-byte code of a character, 0 when CP949 has none.
  uint16_t Encode(char32_t c) const { return c < encode_.size() ? encode_[c] : 0; }

 private:
  Cp949Tables() {
    iconv_t to_utf8 = iconv_open("UTF-8", "CP949");
    iconv_t to_cp949 = iconv_open("CP949", "UTF-8");
    if (to_utf8 != kNoConverter && to_cp949 != kNoConverter) {
      for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x41; trail <= 0xFE; ++trail) Add(to_utf8, to_cp949, lead, trail);
      }
    }
    if (to_utf8 != kNoConverter) iconv_close(to_utf8);
    if (to_cp949 != kNoConverter) iconv_close(to_cp949);
  }

  static inline const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

  // Whether iconv converts all of `in` cleanly; the result in `out`.
  static bool Convert(iconv_t cd, std::string_view in, std::string& out) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buf[16];
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char* dst = buf;
    size_t room = sizeof buf;
    const size_t r = iconv(cd, &src, &left, &dst, &room);
    out.assign(buf, static_cast<size_t>(dst - buf));
    return r != static_cast<size_t>(-1) && left == 0;
  }

  void Add(iconv_t to_utf8, iconv_t to_cp949, unsigned lead, unsigned trail) {
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    std::string utf8, back;
    if (!Convert(to_utf8, std::string_view(pair, 2), utf8) || utf8.size() < 2 || utf8.size() > 3) return;
    if (Utf8SeqLength(static_cast<unsigned char>(utf8[0])) != utf8.size()) return;
    if (!Convert(to_cp949, utf8, back) || back != std::string_view(pair, 2)) return;
    char32_t c = static_cast<unsigned char>(utf8[0]) & (utf8.size() == 2 ? 0x1F : 0x0F);
    for (size_t i = 1; i < utf8.size(); ++i) c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    if (c < 0x80 || (c >= 0xD800 && c < 0xE000) || encode_[c] != 0) return;
    const auto code = static_cast<uint16_t>(lead << 8 | trail);
    decode_[code] = static_cast<char16_t>(c);
    encode_[c] = code;
  }

  std::array<char16_t, 0x10000> decode_{};
  std::array<uint16_t, 0x10000> encode_{};
};

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The escape of an undecodable byte b (0x80..0xFF): UTF-8 of U+DC00 + b.
void AppendEscape(std::string& out, unsigned char b) {
  out.push_back(static_cast<char>(0xED));
  out.push_back(static_cast<char>(b < 0xC0 ? 0xB2 : 0xB3));
  out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
}

// Whether an escape starts at byte i; if so, the byte it stands for.
bool EscapeAt(std::string_view s, size_t i, unsigned char& byte) {
  if (i + 2 >= s.size() || static_cast<unsigned char>(s[i]) != 0xED) return false;
  const auto b1 = static_cast<unsigned char>(s[i + 1]);
  const auto b2 = static_cast<unsigned char>(s[i + 2]);
  if ((b1 != 0xB2 && b1 != 0xB3) || (b2 & 0xC0) != 0x80) return false;
  byte = static_cast<unsigned char>(((b1 & 0x03) << 6) | (b2 & 0x3F));
  return true;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
  }
  out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

// The character of a well-formed UTF-8 sequence at byte i (no overlong form, no surrogate);
// its length in `len`, 0 when the bytes there are not one.
char32_t Utf8At(std::string_view s, size_t i, size_t& len) {
  const auto b = static_cast<unsigned char>(s[i]);
  len = Utf8SeqLength(b);
  if (len == 1 || i + len > s.size()) {
    len = 0;
    return 0;
  }
  char32_t c = b & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    const auto cont = static_cast<unsigned char>(s[i + k]);
    if ((cont & 0xC0) != 0x80) {
      len = 0;
      return 0;
    }
    c = (c << 6) | (cont & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[len] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) len = 0;
  return c;
}

}  // namespace

std::optional<std::string> ToCp949(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  const Cp949Tables& tables = Cp949Tables::Get();
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    unsigned char byte;
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
    } else if (EscapeAt(utf8, i, byte)) {
      out.push_back(static_cast<char>(byte));
      i += 3;
    } else {
      size_t len;
      const uint16_t code = tables.Encode(Utf8At(utf8, i, len));
      if (len == 0 || code == 0) return std::nullopt;
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
      i += len;
    }
  }
  return out;
}

std::string FromCp949(std::string_view cp949) {
  if (IsAscii(cp949)) return std::string(cp949);
  const Cp949Tables& tables = Cp949Tables::Get();
  std::string out;
  out.reserve(cp949.size() * 3 / 2);
  for (size_t i = 0; i < cp949.size();) {
    const auto b = static_cast<unsigned char>(cp949[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    const char16_t c = i + 1 < cp949.size()
                           ? tables.Decode(static_cast<uint16_t>(b << 8 | static_cast<unsigned char>(cp949[i + 1])))
                           : char16_t{0};
    if (c != 0) {
      AppendUtf8(out, c);
      i += 2;
    } else {
      // A byte that starts no CP949 character, or a lead byte cut off at the end.
      AppendEscape(out, b);
      ++i;
    }
  }
  return out;
}

size_t Cp949ByteCount(std::string_view utf8) {
  size_t n = 0;
  for (size_t i = 0; i < utf8.size(); i += Utf8SeqLength(static_cast<unsigned char>(utf8[i]))) {
    unsigned char byte;
    n += static_cast<unsigned char>(utf8[i]) < 0x80 || EscapeAt(utf8, i, byte) ? 1 : 2;
  }
  return n;
}

size_t CharCount(std::string_view utf8) {
  size_t n = 0;
  for (size_t i = 0; i < utf8.size(); i += Utf8SeqLength(static_cast<unsigned char>(utf8[i])))
    ++n;
  return n;
}

std::string_view CutToCp949Bytes(std::string_view utf8, size_t max_bytes) {
  size_t bytes = 0, i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    unsigned char byte;
    size_t width = c < 0x80 || EscapeAt(utf8, i, byte) ? 1 : 2;
    if (bytes + width > max_bytes) break;
    bytes += width;
    i += Utf8SeqLength(c);
  }
  return utf8.substr(0, std::min(i, utf8.size()));
}

}  // namespace velna::text
