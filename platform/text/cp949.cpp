#include "platform/text/cp949.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace velna::text {
namespace {

// One conversion with iconv; stops at the first character that cannot be converted unless
// replace_bad is set, in which case such a byte becomes `replacement`.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view in,
                                   bool replace_bad, std::string_view replacement) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  std::vector<char> buf(in.size() * 2 + 16);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  bool ok = true;
  while (src_left > 0) {
    char* dst = buf.data();
    size_t dst_left = buf.size();
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buf.data(), dst - buf.data());
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    if (!replace_bad) {
      ok = false;
      break;
    }
    // EILSEQ or EINVAL (truncated sequence at the end): skip one byte.
    out.append(replacement);
    ++src;
    --src_left;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> ToCp949(std::string_view utf8) {
  bool ascii = true;
  for (unsigned char c : utf8) ascii = ascii && c < 0x80;
  if (ascii) return std::string(utf8);
  return Convert("CP949", "UTF-8", utf8, false, {});
}

std::string FromCp949(std::string_view cp949) {
  bool ascii = true;
  for (unsigned char c : cp949) ascii = ascii && c < 0x80;
  if (ascii) return std::string(cp949);
  return Convert("UTF-8", "CP949", cp949, true, "\xEF\xBF\xBD").value_or(std::string());
}

size_t Cp949ByteCount(std::string_view utf8) {
  size_t n = 0;
  for (size_t i = 0; i < utf8.size(); i += Utf8SeqLength(static_cast<unsigned char>(utf8[i])))
    n += static_cast<unsigned char>(utf8[i]) < 0x80 ? 1 : 2;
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
    size_t width = c < 0x80 ? 1 : 2;
    if (bytes + width > max_bytes) break;
    bytes += width;
    i += Utf8SeqLength(c);
  }
  return utf8.substr(0, std::min(i, utf8.size()));
}

}  // namespace velna::text
