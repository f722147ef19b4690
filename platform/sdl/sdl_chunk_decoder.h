#pragma once
#include <SDL2/SDL_mixer.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace velna::sdl {

struct MixDeleter {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
  void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, MixDeleter>;

// A sound decoded whole in the mixer's format, and the chunk that plays it from there: the
// samples go when the chunk does.
struct DecodedChunk {
  std::vector<uint8_t> Samples;
  ChunkPtr Chunk;
};

// Asked between the pieces of a decode: true ends it (a termination signal came).
using StopAsked = std::function<bool()>;

// Decodes a sound whole into a chunk on the open mixer; nullopt with `error` naming the file
// when it cannot, or when it is no WAV file and `wav_only`. A WAV file is converted to the
// mixer's format piece by piece; an MP3 (what starts as one, platform/audio/mp3_frames.h) is
// decoded by the mixer from a stream that runs dry once stop() is true; nothing else is.
// Either way a decode that stop() ends throws sys::EndedDuringRead within a piece, so a long
// sound never holds the program past a termination signal. What it costs was measured
// before (platform/audio/sound_cost.h).
std::optional<DecodedChunk> DecodeChunk(const audio::SoundFile& file, bool wav_only, const StopAsked& stop,
                                        std::string& error);

}  // namespace velna::sdl
