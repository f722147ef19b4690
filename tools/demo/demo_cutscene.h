#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace velna::demo {

class MapPainter;

// The town square's welcome, played once when the player first walks north from the start:
// the elder and the merchant come up while the player looks round (all three waited for
// together), the elder waves and steps aside, the view pans to the well and back to the
// player, the elder is put back at home and the view follows the player again.
namespace cutscene {
inline constexpr size_t kSeen = 40;  // global counter P40: 1 once the welcome has played
// The two half-tile cells of the path, north of the start, that start it.
inline constexpr int32_t kStepHX = 39;
inline constexpr int32_t kStepHY = 28;
// Where the elder stands at home and where the POSITION of the scene puts it back (script
// positions: the engine's less the collision offsets 2 and 6).
inline constexpr int32_t kElderHomeX = 30;
inline constexpr int32_t kElderHomeY = 28;
inline constexpr const char* kEvent = "광장의 환영";
}  // namespace cutscene

std::string TownCutsceneScript();

// Adds the two cells and the event to the town.
void AddTownCutscene(MapPainter& town);

}  // namespace velna::demo
