#pragma once

namespace velna::runtime {

class RuntimeContext;

// Loads everything the runtime draws and plays with from the game folder: pictures and
// skins, game.inf, the player classes, character sheets, sounds, public events, items and
// skills, the representative stat sets (from the program folder), the map view and its
// companion views, and the eight player character slots. Every run replaces what an
// earlier run loaded; surfaces that exist are reloaded in place. A missing picture ends
// the program with the surface's missing-file box.
void LoadGameResources(RuntimeContext& ctx);

}  // namespace velna::runtime
