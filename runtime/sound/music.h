#pragma once
#include <string>

namespace velna::runtime {

class RuntimeContext;

// Starts the music file FileName of the game's sounds folder, replacing what plays; an
// empty name only stops it. A missing or unplayable file leaves the game silent.
void PlayBgm(RuntimeContext& ctx, const std::string& FileName);

// The music repeats at its end from now on (not with "/K"), until unhooked.
void HookBgmWindow(RuntimeContext& ctx);
void UnhookBgmWindow(RuntimeContext& ctx);

// Plays the MP3 file FileName of the game's sounds folder beside the music; it repeats at
// its end. A name of no existing file stops the MP3.
void PlayMp3(RuntimeContext& ctx, const std::string& FileName);
void StopMp3(RuntimeContext& ctx);

// What the audio device reported since the last call: music or MP3 that reached its end
// starts again where the rules say so. Runs after every pump of the window's events.
void ServiceAudioEvents(RuntimeContext& ctx);

}  // namespace velna::runtime
