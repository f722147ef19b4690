#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace velna::audio {

// What a RIFF WAVE file's header says it decodes to.
struct WavLength {
  uint64_t Frames = 0;        // sample frames
  uint32_t Rate = 0;          // frames a second
  uint64_t DecodedBytes = 0;  // the decoder's output in the file's own rate and channels
};

// nullopt when the bytes are no WAV file whose format the mixer decodes (it refuses those
// itself). The data chunk counts only as far as the file holds it.
std::optional<WavLength> MeasureWav(std::span<const uint8_t> bytes);

}  // namespace velna::audio
