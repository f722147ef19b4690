#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gamedata/map/npc_record.h"

namespace velna::editor {

// An NPC template file: one NPC record as a map stores it, nothing before it; bytes after
// it (an older, longer record's tail) are ignored. nullopt when a text has no CP949 form,
// that text going to `without_cp949`.
std::optional<std::vector<uint8_t>> EncodeNPCTemplete(const NPCRecord& Rec, std::string* without_cp949 = nullptr);
// nullopt when the bytes do not hold a whole record; `why` says why.
std::optional<NPCRecord> DecodeNPCTemplete(std::span<const uint8_t> bytes, std::string* why = nullptr);

}  // namespace velna::editor
