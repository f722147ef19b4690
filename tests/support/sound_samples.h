#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Sound files made in memory for the tests: headers that say what a decoder would make of
// them, and bodies of silence.
namespace velna::testsupport {

// A RIFF WAVE header whose format chunk says `tag` (1 PCM, 2 MS ADPCM …), and a data chunk
// that declares `data_bytes`; the data itself is not included.
std::vector<uint8_t> WavHead(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t data_bytes);
// A whole 8-bit mono PCM WAV file at `rate` of `seconds` (silence).
std::vector<uint8_t> SilentWav(uint32_t rate, uint32_t seconds);

// A chunk of a RIFF file: its tag and its body.
struct RiffChunk {
  std::string Tag;
  std::vector<uint8_t> Body;
};
// A RIFF WAVE file of the chunks given, in order, each padded to an even length.
std::vector<uint8_t> RiffWave(const std::vector<RiffChunk>& chunks);
// The 16 bytes of a PCM format chunk.
std::vector<uint8_t> PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits);
// `bytes` bytes of 8-bit silence, for a data chunk.
std::vector<uint8_t> Silence(uint32_t bytes);
// The body of a sampler chunk that claims `loops` loop points and holds one.
std::vector<uint8_t> SamplerLoops(uint32_t loops);
// A short 8-bit mono WAV at 22050 Hz whose data chunk is followed by a second format chunk
// that says 1 Hz: a mixer that reads it converts the sound to gigabytes.
std::vector<uint8_t> WavWithSecondFormat();
// A short 8-bit mono WAV at 22050 Hz (of `samples`) with a sampler chunk after its data that
// claims 2^31-1 loop points, which crashes a mixer that reads it.
std::vector<uint8_t> WavWithSamplerLoops(uint32_t samples = 2206);
// The two chunks of those as a WAV of its own, as the measure reads them.
std::vector<uint8_t> WavOfTheirFirstChunks();

// A mono ADPCM WAV at 8000 Hz of `blocks` blocks of 256 bytes, its header as encoders write
// it: IMA ADPCM (505 samples a block), or MS ADPCM (500 samples a block, the standard
// coefficients) whose blocks name coefficient `predictor` (the mixer holds seven).
std::vector<uint8_t> ImaAdpcmWav(uint32_t blocks);
std::vector<uint8_t> MsAdpcmWav(uint32_t blocks, uint8_t predictor = 0);

// An AIFF file of 8-bit mono silence: `frames` sample frames at `rate`.
std::vector<uint8_t> SilentAiff(uint32_t rate, uint32_t frames);
// The head of a FLAC file: its marker and a stream-info block of 16-bit mono at `rate` that
// says it holds `samples` samples; no audio frame follows.
std::vector<uint8_t> FlacHead(uint32_t rate, uint64_t samples);
// The head of a four-channel tracker module: 1,084 bytes with its "M.K." mark at 1,080.
std::vector<uint8_t> ModuleHead();
// `frames` MPEG-1 layer II frames at 44.1 kHz, 128 kbit/s, mono, all but their headers zero.
std::vector<uint8_t> Layer2Frames(uint64_t frames);

// One MPEG-1 layer III frame at 44.1 kHz, 128 kbit/s, mono, without CRC: 417 bytes of which
// all past the header are zero, which decodes to 1152 samples of silence.
std::vector<uint8_t> Mp3Frame();
// `frames` such frames back to back, after an ID3v2 tag of `tag_bytes` (none when 0).
std::vector<uint8_t> Mp3Frames(uint64_t frames, uint32_t tag_bytes = 0);
// The same as a file's text, for writing.
std::string Mp3Text(uint64_t frames);
// Seconds that many frames last.
double Mp3Seconds(uint64_t frames);

// Writes `bytes` as the file at `path`, making its folders.
void WriteSoundFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// Bytes as a file's text, for writing.
std::string AsText(const std::vector<uint8_t>& bytes);

// A format-0 MIDI file: `notes` notes (on and off, two events each, plus the track's end)
// of middle C, each `ticks_apart` ticks after the one before, at 96 ticks a quarter note
// and `tempo_us` microseconds a quarter note.
std::vector<uint8_t> MidiNotes(uint32_t notes, uint32_t ticks_apart, uint32_t tempo_us = 500000);

}  // namespace velna::testsupport
