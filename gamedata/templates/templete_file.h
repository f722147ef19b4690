#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/templates/templete_record.h"
#include "records/record_limits.h"

namespace velna::editor {

// The first 35 bytes of a template file, compared exactly.
inline constexpr std::string_view kTempleteFileSignature = "Kestrovane Games Velna Templete 1.0";
// The kind of a template saved as a new file.
inline constexpr std::string_view kNormalTempleteKind = "$%!\"!%$>><<노멀 템플릿>><<$%!\"!%$";
// A template may be 1 .. 1023 tiles on each side; chips are 0 .. 32767 (a map cell's range).
inline constexpr int32_t kMaxTempleteSide = 1023;
inline constexpr int32_t kMaxTempleteChip = 32767;

// The most a template file holds: the signature, four strings, the size, five layers of
// 32-bit chips and the road/wall layer of bytes at the largest size, the spare string and
// the reserved value. Each layer is an array of two dimensions (2 + 2 × 8 header bytes).
inline constexpr uint64_t kMaxTempleteFileBytes =
    kTempleteFileSignature.size() + 4 * records::kMaxStringBytes + 8 +
    5 * (18 + 4 * uint64_t{kMaxTempleteSide} * kMaxTempleteSide) +
    (18 + 4 * uint64_t{kMaxTempleteSide} * kMaxTempleteSide) + records::kMaxStringBytes + 4;

// Whether bytes start with the signature.
bool HasTempleteSignature(std::span<const uint8_t> bytes);

// The bytes of a template file: signature, then Rec. nullopt when Rec cannot be written (a
// text the code page cannot hold, layers whose bounds disagree with Width and Height); the
// text, when that is the fault, goes to `without_cp949`.
std::optional<std::vector<uint8_t>> EncodeTempleteFile(const TempleteRecord& Rec, std::string* without_cp949 = nullptr);

// Reads a template file: the signature, then a record of 1 .. 1023 tiles a side whose six
// layers are exactly W × H (road/wall 2W × 2H) from 0, chips 0 .. 32767, all present.
// Bytes after the record are ignored. On refusal `why` says why.
std::optional<TempleteRecord> DecodeTempleteFile(std::span<const uint8_t> bytes, std::string* why = nullptr);

// Reads and decodes the template file at `path`, reading no more of it than decides: a
// file without the signature is refused on its first bytes, whatever its size.
std::optional<TempleteRecord> ReadTempleteFile(const std::filesystem::path& path, std::string* why = nullptr);

}  // namespace velna::editor
