#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velna::audio {

// What a RIFF WAVE file's header says it decodes to.
struct WavLength {
  uint64_t Frames = 0;        // sample frames
  uint32_t Rate = 0;          // frames a second
  uint64_t DecodedBytes = 0;  // the decoder's output in the file's own rate and channels
  uint32_t Channels = 0;      // as the file says: the mixer's readers keep it in a byte
};

// nullopt when the bytes are no WAV file whose format the mixer decodes (it refuses those
// itself). Only the first whole format chunk and the first data chunk are read, in whatever
// order they come; the data chunk counts only as far as the file holds it.
std::optional<WavLength> MeasureWav(std::span<const uint8_t> bytes);

// Makes `bytes` a WAV of the two chunks MeasureWav read and nothing else: a RIFF WAVE
// header, that format chunk (of even length), that data chunk (as far as the file holds
// each). The mixer's readers look at every chunk of a file (loop points, a second format
// chunk that says another rate), and none of the others was measured. False, the bytes
// untouched, when MeasureWav reads no WAV in them.
bool KeepMeasuredWav(std::vector<uint8_t>& bytes);

}  // namespace velna::audio
