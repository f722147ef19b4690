#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velna::editor {

class EditorContext;

// The event window as picker (SelectMode) or editor over working copies of the map's and
// the public events. The result is the chosen event's index in LocalEvents (IsPublic false)
// or PublicEvents; Cancelled when none was chosen (result 0). Current names an event to
// preselect; names compare as event lookups do (letter case aside).
int32_t SelectEvent(EditorContext& ctx, std::string_view Prompt, bool SelectMode, bool& Cancelled, bool& IsPublic,
                    std::string_view Current);
// Whether the event window is on screen: no picker can show it then, and SelectEvent refuses
// (with its box, as a cancel) without touching the window.
bool EventWindowOpen(EditorContext& ctx);
// The chosen event's name; empty when cancelled, Current when refused (the link stays).
std::string SelectEventName(EditorContext& ctx, std::string_view Prompt, std::string_view Current);
// Whether Name is taken in the working lists; an event named Exclude (the one being renamed)
// is no clash. Names compare as event lookups do.
bool FindEventByName(EditorContext& ctx, std::string_view Name, std::string_view Exclude);
// The counter window as picker or editor: the chosen counter's number, -1 when cancelled;
// Scope 1 map, 2 global.
int32_t SelectCounter(EditorContext& ctx, std::string_view Caption, bool SelectMode, bool& Cancelled, uint8_t& Scope);

}  // namespace velna::editor
