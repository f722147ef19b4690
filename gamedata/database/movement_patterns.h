#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velna {

// A movement-pattern file (.ptn in the game's datas folder): the 24 bytes
// "Layer 5 Movement Pattern", the line count N (signed 32-bit, little-endian), then N lines,
// each a 16-bit byte count and that many CP949 bytes. Bytes after the last line are ignored.
inline constexpr std::string_view kPatternSignature = "Layer 5 Movement Pattern";
// The most lines a pattern holds (the editor's list and the NPC record count in 16 bits).
inline constexpr int32_t kMaxPatternLines = 32767;

// nullopt when a line has no CP949 form or is longer than a count can say, or there are
// more than kMaxPatternLines lines.
std::optional<std::vector<uint8_t>> EncodePatternFile(std::span<const std::string> lines);
// The lines of a whole file, checked before anything is given back: nullopt (and *why) for
// a wrong signature, a short head, N < 0 or over kMaxPatternLines, or a line past the end.
// N = 0 gives an empty list.
std::optional<std::vector<std::string>> DecodePatternFile(std::span<const uint8_t> bytes, std::string* why = nullptr);

}  // namespace velna
