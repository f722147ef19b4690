#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "gamedata/map/map_object_part.h"

namespace velna {

// The first text of a map's file that has no code-page-949 form, named by its place as the
// author finds it ("NPC 2『상인』의 이름", "맵 설명"); nullopt when every text has one. A
// save asks first, so its refusal says what to mend and where.
std::optional<std::string> PlaceOfTextWithoutCp949(const MapObjectPart& objects, std::string_view title);

}  // namespace velna
