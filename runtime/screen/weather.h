#pragma once
#include <cstdint>
#include <string>

namespace velna::runtime {

class RuntimeContext;

// The weather pictures live in the game's vscenes folder; a name that would leave it loads
// nothing. Loading never changes the weather when it fails.

// One picture (Name with its extension) that scrolls down Speed pixels a frame; a speed
// outside 1..100 scrolls 3. On success the weather is on with it.
bool LoadWeatherImage(RuntimeContext& ctx, const std::string& Name, int16_t Speed);

// An animation of the pictures Name + "00.bmp", Name + "01.bmp", ... up to the first
// missing number (at most 100 pictures). On success the weather is on with it, from its
// first picture.
bool LoadWeatherFrames(RuntimeContext& ctx, const std::string& Name);

// Switches the weather off; the pictures stay loaded.
void StopWeather(RuntimeContext& ctx);

// Draws this frame's weather into the map view's visible surface over its clip area and
// moves it on; nothing while the weather is off or the floor layer is skipped.
void DrawWeather(RuntimeContext& ctx);

}  // namespace velna::runtime
