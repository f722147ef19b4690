#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velna::runtime {

// The protocol's version banner, the answer to "VER".
inline constexpr std::string_view kVersionBanner = "Kestrovane Games Velna Take 4";
// The word of that answer.
inline constexpr std::string_view kVersionAnswer = "RETRY";

// A frame's two parts, UTF-8 in memory.
struct NetFrame {
  std::string Command;
  std::string Parameter;
};

// Command ";" parameter and the zero byte, in code page 949. nullopt when a text has no
// code page 949 form.
std::optional<std::string> BuildFrame(std::string_view Command, std::string_view Parameter);
// A received frame's text (without its zero byte): nullopt when it holds no ";".
std::optional<NetFrame> ParseFrame(std::string_view Bytes);

// The pieces of Text that a ";" ends; the text after the last ";" is not taken. Pieces is
// left as it was when Text holds no ";".
void SplitList(std::string_view Text, std::vector<std::string>& Pieces);

// A player index written as one decimal number within First..Last; nullopt otherwise.
std::optional<uint8_t> ParsePlayerIndex(std::string_view Text, uint8_t First, uint8_t Last);

// A peer's text as the runtime's log shows it: control characters (line breaks, terminal
// escapes, C1 controls) become \xNN and a backslash "\\", so no peer can forge or hide a
// log line.
std::string LogSafe(std::string_view Text);

// The words the protocol gives a meaning to; any other word is a chat line.
bool IsVocabularyWord(std::string_view Command);

// The word and parameter layout of a joiner's action, which the master checks, queues and
// relays: "ACTION" with the slot, the action and P1 to P7, each ended by ";".
inline constexpr std::string_view kActionWord = "ACTION";
// The chat input line's word.
inline constexpr std::string_view kChatWord = "D)!@*";

}  // namespace velna::runtime
