/*
 * Turns a command and its parameter into the bytes of one frame and back, and checks the small
 * texts that frames carry. BuildFrame and ParseFrame are the two halves: text leaves in code page
 * 949 and comes back as UTF-8. The functions share no state, so they can be called in any order.
 */
#include "runtime/session/net_frames.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/text/cp949.h"

namespace velna::runtime {

std::optional<std::string> BuildFrame(std::string_view Command, std::string_view Parameter) {
  std::string text;
  text.reserve(Command.size() + Parameter.size() + 2);
  text.append(Command).append(";").append(Parameter);
  std::optional<std::string> bytes = text::ToCp949(text);
  if (!bytes) return std::nullopt;
  bytes->push_back('\0');
  return bytes;
}

std::optional<NetFrame> ParseFrame(std::string_view Bytes) {
  // Only the first ";" cuts, so "ACTION;1;2;" keeps "1;2;" as its parameter. Searching before
  // conversion works because no two-byte character of code page 949 contains the byte of ";".
  const size_t cut = Bytes.find(';');
  if (cut == std::string_view::npos) return std::nullopt;
  return NetFrame{text::FromCp949(Bytes.substr(0, cut)), text::FromCp949(Bytes.substr(cut + 1))};
}

// "1;;2" gives "1" and an empty piece.
void SplitList(std::string_view Text, std::vector<std::string>& Pieces) {
  if (Text.find(';') == std::string_view::npos) return;
  Pieces.clear();
  size_t start = 0;
  for (size_t cut = Text.find(';'); cut != std::string_view::npos; cut = Text.find(';', start)) {
    Pieces.emplace_back(Text.substr(start, cut - start));
    start = cut + 1;
  }
}

std::optional<uint8_t> ParsePlayerIndex(std::string_view Text, uint8_t First, uint8_t Last) {
  // Parsed as an int so that "300" is found out of range instead of wrapping to 44. Trailing
  // characters fail too, as in "3a".
  int value = -1;
  const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  if (Text.empty() || ec != std::errc() || end != Text.data() + Text.size()) return std::nullopt;
  if (value < First || value > Last) return std::nullopt;
  return static_cast<uint8_t>(value);
}

std::string LogSafe(std::string_view Text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(Text.size());
  auto escape = [&](unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  };
  for (size_t i = 0; i < Text.size(); ++i) {
    const auto c = static_cast<unsigned char>(Text[i]);
    // In UTF-8 a C1 control is 0xC2 followed by 0x80 to 0x9F; both bytes are escaped together, and
    // other multi-byte characters pass unchanged.
    const bool c1 = c == 0xC2 && i + 1 < Text.size() && static_cast<unsigned char>(Text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(Text[i + 1]) < 0xA0;
    if (c < 0x20 || c == 0x7F) {
      escape(c);
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c1) {
      escape(c);
      escape(static_cast<unsigned char>(Text[++i]));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// FromJoiner drops the words listed here that it does not handle itself; a word left out would be
// passed on to the other players as chat.
bool IsVocabularyWord(std::string_view Command) {
  static constexpr std::array<std::string_view, 17> kWords = {
      "NAME", "JOIN", "JOINOK", "JOINFAILED", "CURRENTSEND", "-1", "-2", "-3", "VER",
      "DIS",  "BOOT", "PAUSE",  "DEPAUSE",    "MOVEMAP",     "G",  "MSG", kActionWord};
  // Every "%" word is the file transfer's (a header when it is none of the others).
  if (!Command.empty() && Command.front() == '%') return true;
  return std::find(kWords.begin(), kWords.end(), Command) != kWords.end();
}

}  // namespace velna::runtime
