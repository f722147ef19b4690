#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velna::audio {

// What a RIFF WAVE file's header says it decodes to, and the fields the kit writes its own
// header from.
struct WavLength {
  uint64_t Frames = 0;        // sample frames (for ADPCM, the most its bytes can hold)
  uint32_t Rate = 0;          // frames a second
  uint64_t DecodedBytes = 0;  // the decoder's output in the file's own rate and channels
  uint32_t Channels = 0;      // as the file says: the mixer's readers keep it in a byte
  uint32_t Format = 0;        // the format tag it decodes by (an extensible one's sub-format)
  uint32_t Bits = 0;          // bits a sample as stored
  uint32_t BlockAlign = 0;    // ADPCM's bytes a block, as the file says; 0 for the others
  uint32_t SamplesPerBlock = 0;  // ADPCM's, as its block holds them; 0 for the others
  // Why its header's fields disagree with each other (ADPCM's samples a block, bits or
  // coefficients), so no header can be written for it; "" when they agree.
  std::string Refusal = {};
};

// nullopt when the bytes are no WAV file whose format the mixer decodes (it refuses those
// itself). Only the first whole format chunk and the first data chunk are read, in whatever
// order they come; the data chunk counts only as far as the file holds it.
std::optional<WavLength> MeasureWav(std::span<const uint8_t> bytes);

// Makes `bytes` a WAV whose header the kit wrote from what MeasureWav read (format, channels,
// rate, bits; block align and byte rate computed from them; ADPCM's block as measured, its
// samples a block computed and MS ADPCM's standard coefficients), and that data chunk as far
// as the file holds it. The mixer's readers look at every field and chunk of a file (a block
// align that multiplies the frames, loop points, a second format chunk that says another
// rate), and none of the others was measured. False, the bytes untouched, when MeasureWav
// reads no WAV in them or its fields disagree.
bool KeepMeasuredWav(std::vector<uint8_t>& bytes);

}  // namespace velna::audio
