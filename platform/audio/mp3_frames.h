#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace velna::audio {

// What an MP3's frames decode to, found by walking them from header to header.
struct Mp3Length {
  uint64_t Frames = 0;   // MPEG frames kept
  double Seconds = 0;    // their samples over their rates
};

// Walks the MPEG audio frames of `bytes` (after an ID3v2 tag), skipping any byte that starts
// no whole frame, and keeps only the frames found, in order: a decoder handed the result
// decodes exactly what was counted. Frames 0 when none was found.
Mp3Length KeepMp3Frames(std::vector<uint8_t>& bytes);

// Whether the bytes start as the mixer's loaders take an MP3 to start: with an ID3v2 tag, or
// with the sync of an MPEG layer III frame. They take a file that starts with a frame of
// another layer for a tracker module, which decodes to gigabytes.
bool StartsAsMp3(std::span<const uint8_t> bytes);

}  // namespace velna::audio
