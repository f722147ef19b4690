#include "platform/sdl/sdl_chunk_decoder.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/mp3_frames.h"
#include "platform/audio/sound_cost.h"
#include "platform/sys/termination_signals.h"

namespace velna::sdl {
namespace {

// Output bytes made between two looks at stop(): a few milliseconds of work.
constexpr uint64_t kPiece = 64 * 1024;
constexpr uint64_t kLongestResampledPut = 512;  // frames

// The file's bytes as a stream for the mixer's decoders; it reads as ended once stop() is
// true, so a decoder that reads as it decodes comes back soon after a signal.
struct WatchedBytes {
  const std::vector<uint8_t>* bytes;
  const StopAsked* stop;
  size_t at = 0;
  bool stopped = false;
};

WatchedBytes& Of(SDL_RWops* rw) { return *static_cast<WatchedBytes*>(rw->hidden.unknown.data1); }

SDL_RWops* WatchedStream(WatchedBytes& watched) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &watched;
  rw->size = [](SDL_RWops* r) -> Sint64 { return static_cast<Sint64>(Of(r).bytes->size()); };
  rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
    WatchedBytes& w = Of(r);
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(w.at)
                                                                          : static_cast<Sint64>(w.bytes->size());
    const Sint64 to = base + offset;
    if (to < 0) return SDL_SetError("seek before the start");
    w.at = std::min(static_cast<size_t>(to), w.bytes->size());
    return static_cast<Sint64>(w.at);
  };
  rw->read = [](SDL_RWops* r, void* out, size_t size, size_t count) -> size_t {
    WatchedBytes& w = Of(r);
    if (size == 0 || w.stopped || (w.stopped = (*w.stop)())) return 0;
    const size_t n = std::min(count, (w.bytes->size() - w.at) / size);
    if (n > 0) std::memcpy(out, w.bytes->data() + w.at, n * size);
    w.at += n * size;
    return n;
  };
  rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
  rw->close = [](SDL_RWops* r) -> int {
    SDL_FreeRW(r);
    return 0;
  };
  return rw;
}

std::string CannotRead(const audio::SoundFile& file) {
  return "cannot read " + file.Path.string() + ": " + Mix_GetError();
}

bool IsWav(const std::vector<uint8_t>& b) {
  return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

// The WAV's samples in the mixer's format: decoded in the file's own format (ADPCM and the
// like expand there, within what was measured), then converted a piece at a time.
std::optional<std::vector<uint8_t>> ConvertWav(const audio::SoundFile& file, const StopAsked& stop,
                                                std::string& error) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  SDL_AudioSpec spec{};
  Uint8* raw = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(file.Bytes.data(), static_cast<int>(file.Bytes.size()));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &raw, &length)) {
    error = CannotRead(file);
    return std::nullopt;
  }
  std::unique_ptr<Uint8, void (*)(Uint8*)> wav(raw, SDL_FreeWAV);
  // Far from the mixer's rate, the converter's own buffers grow with the ratio (hundreds of
  // megabytes for a WAV at 1 Hz, however short): such a rate is refused, as its cost was.
  if (spec.freq < static_cast<int>(audio::kMinSoundRate) || spec.freq > static_cast<int>(audio::kMaxSoundRate)) {
    error = "cannot read " + file.Path.string() + ": its rate of " + std::to_string(spec.freq) +
            " Hz is outside what a sound may have";
    return std::nullopt;
  }
  std::unique_ptr<SDL_AudioStream, void (*)(SDL_AudioStream*)> stream(
      SDL_NewAudioStream(spec.format, spec.channels, static_cast<int>(spec.freq), format,
                         static_cast<Uint8>(channels), rate),
      SDL_FreeAudioStream);
  if (!stream) {
    error = CannotRead(file);
    return std::nullopt;
  }
  const uint64_t in_frame = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  const uint64_t out_frame = SDL_AUDIO_BITSIZE(format) / 8 * static_cast<uint64_t>(channels);
  std::vector<uint8_t> out;
  out.reserve((length / in_frame + 1) * static_cast<uint64_t>(rate) / static_cast<uint64_t>(spec.freq) * out_frame +
              kPiece);
  const auto take = [&] {
    for (int n; (n = SDL_AudioStreamAvailable(stream.get())) > 0;) {
      const size_t had = out.size();
      out.resize(had + static_cast<size_t>(n));
      out.resize(had + static_cast<size_t>(std::max(0, SDL_AudioStreamGet(stream.get(), out.data() + had, n))));
    }
  };
  // Pieces of input that make kPiece of output, so a low rate converts in as many pieces as
  // a high one. SDL's resampler drops what it holds back from a put of more than 512 frames
  // (up to 512 frames at the end of the sound, 64 ms at 8 kHz): a sound that changes rate
  // goes in pieces no longer than that.
  uint64_t piece_frames = std::max<uint64_t>(1, kPiece / out_frame * static_cast<uint64_t>(spec.freq) /
                                                    static_cast<uint64_t>(rate));
  if (spec.freq != rate) piece_frames = std::min(piece_frames, kLongestResampledPut);
  const Uint32 piece = static_cast<Uint32>(piece_frames * in_frame);
  for (Uint32 at = 0; at < length; at += piece) {
    if (stop()) throw sys::EndedDuringRead();
    if (SDL_AudioStreamPut(stream.get(), raw + at, static_cast<int>(std::min<Uint32>(piece, length - at))) != 0) {
      error = CannotRead(file);
      return std::nullopt;
    }
    take();
  }
  SDL_AudioStreamFlush(stream.get());
  take();
  // A chunk needs a sample to play: an empty WAV plays one frame of silence.
  if (out.empty()) out.assign(out_frame, format == AUDIO_U8 ? 0x80 : 0);
  return out;
}

}  // namespace

std::optional<DecodedChunk> DecodeChunk(const audio::SoundFile& file, bool wav_only, const StopAsked& stop,
                                        std::string& error) {
  DecodedChunk decoded;
  if (wav_only && !IsWav(file.Bytes)) {
    error = "cannot read " + file.Path.string() + ": it is no RIFF WAVE file";
    return std::nullopt;
  }
  if (IsWav(file.Bytes)) {
    std::optional<std::vector<uint8_t>> samples = ConvertWav(file, stop, error);
    if (!samples) return std::nullopt;
    decoded.Samples = std::move(*samples);
    decoded.Chunk.reset(Mix_QuickLoad_RAW(decoded.Samples.data(), static_cast<Uint32>(decoded.Samples.size())));
  } else if (!audio::StartsAsMp3(file.Bytes)) {
    // The chunk loader hands what starts otherwise to other decoders (layer II frames to the
    // tracker decoder), none of them measured.
    error = "cannot read " + file.Path.string() + ": it is no WAV file and does not start as an MP3 does";
    return std::nullopt;
  } else {
    WatchedBytes watched{&file.Bytes, &stop};
    SDL_RWops* rw = WatchedStream(watched);
    if (rw) decoded.Chunk.reset(Mix_LoadWAV_RW(rw, 1));
    if (watched.stopped) throw sys::EndedDuringRead();
  }
  if (!decoded.Chunk) {
    error = CannotRead(file);
    return std::nullopt;
  }
  return decoded;
}

}  // namespace velna::sdl
