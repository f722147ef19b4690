// FrameReader cutting a stream of short frames as they come in 64 KiB chunks.
// Target: at least 5 million short frames a second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/net/frame_reader.h"

namespace {

void BM_ShortFrames(benchmark::State& state) {
  std::string stream;
  const std::string frame("D)!@*;kim: hi", 13);
  constexpr size_t kFrames = 100000;
  for (size_t i = 0; i < kFrames; ++i) stream += frame + std::string(1, '\0');
  const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
  constexpr size_t kChunk = 64 * 1024;
  for (auto _ : state) {
    velna::net::FrameReader reader;
    size_t frames = 0;
    for (size_t at = 0; at < stream.size(); at += kChunk) {
      reader.Append({bytes + at, std::min(kChunk, stream.size() - at)});
      for (auto item = reader.Next(); item.kind == velna::net::FrameReader::Kind::Frame; item = reader.Next())
        ++frames;
    }
    benchmark::DoNotOptimize(frames);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kFrames));
}
BENCHMARK(BM_ShortFrames);

}  // namespace
