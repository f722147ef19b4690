#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/demo/folder_writer.h"

namespace velna::demo {

class MapPainter;

// The town's south gate: walking to it the first time plays a cut scene in the letterbox
// (music, a looping wind, a sky behind the map, snow, the gate's picture over the map, a
// fade to the dusk palette), then the gate opens (its wall cells cleared), the wind stops
// and a short chime plays once. Beyond the gate a location counts the passers, and the
// road on leads to the field.
namespace show {
inline constexpr size_t kSeen = 88;    // global counter P88: 1 once the gate scene has played
inline constexpr size_t kBeyond = 89;  // P89: times the player stepped beyond the gate
// The gate: tiles (19, 26) and (20, 26) of the south path, walled off until the scene.
inline constexpr int32_t kGateTileX = 19;
inline constexpr int32_t kGateTileY = 26;
// The half-tile row in front of the gate that starts the scene, and the one beyond it.
inline constexpr int32_t kStepHY = 50;
inline constexpr int32_t kBeyondHY = 56;
inline constexpr const char* kEvent = "남문 개방";
inline constexpr const char* kBeyondEvent = "남문 밖";
// The town's bottom row past the gate: the south road, which bends east to the field.
inline constexpr int32_t kSouthRoadHY = 59;
inline constexpr const char* kSouthRoadEvent = "남쪽 길";
// Files.
inline constexpr const char* kScene = "gate.bmp";   // vscenes: the gate over the map
inline constexpr const char* kSky = "sky.bmp";      // vscenes: the background behind the map
inline constexpr const char* kDusk = "dusk.bmp";    // pals: the palette the screen fades to
inline constexpr const char* kMusic = "march.mid";  // sounds
inline constexpr const char* kWind = "wind.wav";    // sounds: loops during the scene
inline constexpr const char* kChime = "chime.wav";  // sounds: an effect, so it rings once
}  // namespace show

std::string SouthGateScript();

// The pictures and sounds of the scene.
void WriteDemoShowFiles(FolderWriter& out);
// The gate's walls, the two locations and their events, on the town.
void AddSouthGate(MapPainter& town);

}  // namespace velna::demo
