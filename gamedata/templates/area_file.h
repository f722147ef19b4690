#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/templates/area_record.h"

namespace velna::editor {

// The first bytes of an area file, compared exactly.
inline constexpr std::string_view kAreaFileSignature = "Velna 2.0 Area Templete";
// An area may be 1 .. 1023 tiles on each side, as a map may.
inline constexpr int32_t kMaxAreaSide = 1023;

// The bytes of an area file holding Rec; nullopt when Rec cannot be written (a text the
// code page cannot hold, an array whose bounds disagree with the record's size).
std::optional<std::vector<uint8_t>> EncodeAreaFile(const AreaRecord& Rec);

// Reads an area file's bytes into a new record. Every size and count must be one the record
// can hold and the file must reach its last field: layers exactly Width × Height (road/wall
// 2·Width × 2·Height), 1 .. 1023 tiles a side, arrays from 0, locations inside the area, each
// NPC with a body cell inside. Bytes after the record are ignored. On refusal `why` says why.
std::optional<AreaRecord> DecodeAreaFile(std::span<const uint8_t> bytes, std::string* why = nullptr);

}  // namespace velna::editor
