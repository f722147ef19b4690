#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "records/event_record.h"

namespace velna::script {

// Finds an event by name: the map's events first (entries 0 .. LocalCount - 1), then the
// public events. Names are compared upper-cased (Latin, Greek and Cyrillic letters, ASCII
// and full-width, lose their case; Hangul is unaffected), otherwise exactly, without
// trimming. Returns the first match's index and sets *PublicEvent to whether it was a public
// event; -1 and *PublicEvent untouched when no event has the name. The counts bound the
// search (clamped to the lists' sizes); a count of 0 skips that list.
int32_t GetIndexFromBackup(std::string_view EventName, std::span<const EventRecord> LocalEvents,
                           int32_t LocalCount, std::span<const EventRecord> PublicEvents,
                           int32_t PublicCount, bool* PublicEvent = nullptr);

// The event-name comparison used above.
bool EventNamesEqual(std::string_view a, std::string_view b);

}  // namespace velna::script
