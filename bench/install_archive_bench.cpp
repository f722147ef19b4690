// The install archive against raw zlib: building 64 MiB of game-like data (deflate, CRC-32,
// writing) and extracting it again, beside the same work done with zlib directly; and many
// small entries, as a game's folder holds them. Each comparison runs several rounds, the two
// sides taking turns at going first, and compares the medians of the process's CPU time, so
// neither a cold cache nor a busy machine decides it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/cpu_rounds.h"
#include "install/archive/archive_reader.h"
#include "install/archive/archive_writer.h"
#include "install/common/file_utils.h"
#include "install/common/file_version.h"
#include "install/common/system_paths.h"

namespace velna::install {
namespace {

// Times the archive writer and reader against plain zlib calls on the same bytes, and turns a
// ratio outside the allowed share into a benchmark error. Each benchmark makes its data and a
// scratch folder first, then hands two timed functions, raw and ours, to Interleaved, which
// returns the medians that become the counters. ArchiveBuild leaves Game.exe behind, a zeroed stub
// followed by the archive; extraction needs that file, and CutEntryData slices it so that both
// sides inflate the very same deflate stream. A failure on the archive side aborts the program
// rather than yield a time for unfinished work.
constexpr size_t kDataSize = 64u << 20;
constexpr uint32_t kBlock = kArchiveBufferSize;
constexpr uint32_t kStub = 51200;

// Runs of one byte, repeated rows and noise, as maps, pictures and sounds mix them.
std::vector<uint8_t> GameLikeData(size_t size, uint32_t seed) {
  // The generator is seeded by the caller alone, so a build of the bench works on the same bytes
  // in every run and its ratios stay comparable.
  std::mt19937 rng(seed);
  std::vector<uint8_t> out;
  out.reserve(size);
  while (out.size() < size) {
    switch (rng() % 3) {
      case 0:
        out.insert(out.end(), 16 + rng() % 200, static_cast<uint8_t>(rng()));
        break;
      case 1: {
        // A repeat copies the last n bytes, at most what is there. While out is still empty n is
        // 0, nothing is added, and the loop simply draws again.
        const size_t n = std::min<size_t>(out.size(), 32 + rng() % 480);
        const size_t from = out.size() - n;
        for (size_t i = 0; i < n; ++i) out.push_back(out[from + i]);
        break;
      }
      default:
        for (int i = 0; i < 64; ++i) out.push_back(static_cast<uint8_t>(rng()));
    }
  }
  // The last piece may run past the wanted size, a run by up to 214 bytes, so the surplus is cut
  // off here.
  out.resize(size);
  return out;
}

// A folder of its own for one benchmark, removed with all its contents when the object goes. The
// same file can be named in two forms: Sys for the POSIX calls and zlib side, Win for the archive
// functions.
class Scratch {
 public:
  Scratch() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velna-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, which is why the template is a mutable
    // string and is read back afterwards.
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    path_ = tmpl;
  }
  ~Scratch() {
    // With an error code remove_all reports failure without throwing, as a destructor must not let
    // an exception out.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Sys(const char* name) const { return (path_ / name).string(); }
  std::string Win(const char* name) const {
    char out[kPathSize];
    if (!FromSystemPath(Sys(name).c_str(), out)) std::abort();
    return out;
  }

 private:
  std::filesystem::path path_;
};

constexpr int kRounds = 5;

using bench::CpuSeconds;
using bench::Medians;

double Seconds(double from) { return CpuSeconds() - from; }

// The order of the arguments matters: raw zlib first, the archive second, matching the raw and
// ours fields read later.
Medians Interleaved(const std::function<double()>& raw, const std::function<double()>& ours) {
  return bench::Interleaved(kRounds, raw, ours);
}

// Truncates the file as well as filling it, so each round's archive starts from a bare stub and
// not behind the previous round's entries. It has to run before ArchiveCreate, which is given
// kStub as the offset.
void WriteStub(const std::string& sys) {
  const std::vector<uint8_t> stub(kStub, 0);
  const int fd = open(sys.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || !WriteExact(fd, stub.data(), kStub)) std::abort();
  close(fd);
}

// zlib alone: raw deflate in 16 KiB blocks, CRC-32, the output written as it comes.
double RawBuild(const std::vector<uint8_t>& data, const std::string& sys) {
  const double start = CpuSeconds();
  const int fd = open(sys.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  z_stream z{};
  // Negative window bits ask zlib for a bare deflate stream without its own header and checksum,
  // so the CRC-32 is computed separately below.
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::vector<uint8_t> out(kBlock);
  uLong crc = 0;
  // The bound includes data.size() so that empty data still gets one pass with n = 0 and Z_FINISH.
  // For other sizes the break on the last block ends the loop first.
  for (size_t at = 0; at <= data.size(); at += kBlock) {
    const bool last = at + kBlock >= data.size();
    const uInt n = static_cast<uInt>(last ? data.size() - at : kBlock);
    crc = crc32(crc, data.data() + at, n);
    z.next_in = const_cast<Bytef*>(data.data() + at);
    z.avail_in = n;
    int r;
    // A full output buffer may mean that more is pending, so deflate is called again until it
    // leaves room. On the last block it must also go on until Z_STREAM_END, or the stream's tail
    // would be lost.
    do {
      z.next_out = out.data();
      z.avail_out = kBlock;
      r = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      WriteExact(fd, out.data(), kBlock - z.avail_out);
    } while (z.avail_out == 0 || (last && r != Z_STREAM_END));
    if (last) break;
  }
  deflateEnd(&z);
  close(fd);
  benchmark::DoNotOptimize(crc);
  return Seconds(start);
}

double ArchiveBuild(const std::vector<uint8_t>& data, const Scratch& scratch) {
  // The stub is written before the clock starts, since the raw side has no counterpart to it.
  WriteStub(scratch.Sys("Game.exe"));
  const double start = CpuSeconds();
  ArchiveWriter* w = ArchiveCreate(scratch.Win("Game.exe").c_str(), kStub, kSingleFile);
  if (w == nullptr || ArchiveBeginEntry(w, "Src\\data.bin", 0, kNoVersion, kNoVersion) != 0)
    std::abort();
  for (size_t at = 0; at < data.size(); at += kBlock) {
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(kBlock, data.size() - at));
    if (ArchiveWrite(w, data.data() + at, n) != 0) std::abort();
  }
  if (ArchiveEndEntry(w) != 0 || ArchiveFinish(w) != 0) std::abort();
  return Seconds(start);
}

// zlib alone: inflate the raw stream, CRC-32, the data written as it comes.
double RawExtract(const std::string& compressed_sys, const std::string& out_sys, size_t size) {
  const double start = CpuSeconds();
  const int in = open(compressed_sys.c_str(), O_RDONLY);
  const int fd = open(out_sys.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  z_stream z{};
  inflateInit2(&z, -15);
  std::vector<uint8_t> input(kBlock), out(kBlock);
  uLong crc = 0;
  size_t produced = 0;
  int r = Z_OK;
  // Input is refilled only once zlib has used it up. The loop stops at the end of the deflate
  // stream, so bytes that follow it in the cut file are not inflated.
  while (r != Z_STREAM_END) {
    if (z.avail_in == 0) {
      const ssize_t n = read(in, input.data(), kBlock);
      if (n <= 0) break;
      z.next_in = input.data();
      z.avail_in = static_cast<uInt>(n);
    }
    z.next_out = out.data();
    z.avail_out = kBlock;
    r = inflate(&z, Z_SYNC_FLUSH);
    const uInt n = kBlock - z.avail_out;
    crc = crc32(crc, out.data(), n);
    WriteExact(fd, out.data(), n);
    produced += n;
  }
  inflateEnd(&z);
  close(in);
  close(fd);
  // A stream that ended early would look fast, so the byte count is checked before the time is
  // returned.
  if (produced != size) std::abort();
  benchmark::DoNotOptimize(crc);
  return Seconds(start);
}

double ArchiveExtract(const Scratch& scratch, size_t size) {
  const double start = CpuSeconds();
  ArchiveReader* r = ArchiveOpen(scratch.Win("Game.exe").c_str(), kStub);
  const int fd = open(scratch.Sys("extracted.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<uint8_t> out(kBlock);
  size_t produced = 0;
  if (r == nullptr || ArchiveBeginExtract(r) != 0) std::abort();
  // Zero or a negative result ends the loop; the checks after it tell a full extraction from one
  // that broke off.
  for (int32_t n; (n = ArchiveRead(r, out.data(), kBlock)) > 0;
       produced += static_cast<size_t>(n)) {
    WriteExact(fd, out.data(), static_cast<uint32_t>(n));
  }
  if (ArchiveEndExtract(r) != 0 || produced != size) std::abort();
  ArchiveClose(r);
  close(fd);
  return Seconds(start);
}

// The compressed stream alone, for the raw inflate: the archive's own entry data.
void CutEntryData(const Scratch& scratch) {
  const std::string setup = scratch.Sys("Game.exe");
  std::vector<uint8_t> bytes(std::filesystem::file_size(setup));
  const int fd = open(setup.c_str(), O_RDONLY);
  if (!ReadExact(fd, bytes.data(), static_cast<uint32_t>(bytes.size()))) std::abort();
  close(fd);
  // The 12 is the length of the entry name used in ArchiveBuild, stored without a terminator
  // between the entry header and the data. Changing that name means changing this number, or the
  // raw inflate starts in the wrong place.
  const size_t data_at = kStub + kArchiveHeaderSize + kEntryHeaderSize + 12;  // "Src\data.bin"
  const int out = open(scratch.Sys("raw.deflate").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  WriteExact(out, bytes.data() + data_at, static_cast<uint32_t>(bytes.size() - data_at));
  close(out);
}

// The speeds of both sides over the 64 MiB; an error when ours is below `floor` of raw zlib's.
void Report64MiB(benchmark::State& state, const Medians& m, double floor, const char* why) {
  // The medians are seconds for 64 MiB, so this 64 must follow kDataSize. With raw 2.0 s and ours
  // 2.1 s the speeds are 32 and about 30.5 MiB/s and the share is 0.952, which passes a floor of
  // 0.95; at 2.2 s it is 0.909 and fails.
  state.counters["raw_MiBps"] = 64 / m.raw;
  state.counters["archive_MiBps"] = 64 / m.ours;
  state.counters["share_of_raw"] = m.raw / m.ours;
  if (m.raw / m.ours < floor) state.SkipWithError(why);
}

void BM_Build64MiB(benchmark::State& state) {
  const std::vector<uint8_t> data = GameLikeData(kDataSize, 1);
  Scratch scratch;
  Medians m;
  for (auto _ : state) {
    m = Interleaved([&] { return RawBuild(data, scratch.Sys("raw.deflate")); },
                    [&] { return ArchiveBuild(data, scratch); });
    state.SetIterationTime(m.ours);
  }
  Report64MiB(state, m, 0.95, "the archive builds at less than 95% of raw zlib's speed (medians of CPU time)");
}
// One iteration is enough because Interleaved already plays kRounds rounds inside it, and the
// manual time is their median.
BENCHMARK(BM_Build64MiB)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Extract64MiB(benchmark::State& state) {
  const std::vector<uint8_t> data = GameLikeData(kDataSize, 1);
  Scratch scratch;
  // Run here for the file it leaves, not for its time. CutEntryData reads that file, so the order
  // of these two calls is fixed.
  ArchiveBuild(data, scratch);
  CutEntryData(scratch);
  Medians m;
  for (auto _ : state) {
    m = Interleaved([&] { return RawExtract(scratch.Sys("raw.deflate"), scratch.Sys("raw.bin"), data.size()); },
                    [&] { return ArchiveExtract(scratch, data.size()); });
    state.SetIterationTime(m.ours);
  }
  Report64MiB(state, m, 0.90, "extraction runs at less than 90% of raw zlib's speed (medians of CPU time)");
}
BENCHMARK(BM_Extract64MiB)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// What zlib alone takes for one small entry: a reset stream, deflate to the end, CRC-32.
double RawSmallEntries(const std::vector<uint8_t>& data, int entries) {
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::vector<uint8_t> out(kBlock);
  uLong crc = 0;
  // Setting up the stream stays outside the clock; within it each entry pays only for a reset, as
  // the reset reuses the memory already allocated.
  const double start = CpuSeconds();
  for (int i = 0; i < entries; ++i) {
    deflateReset(&z);
    z.next_in = const_cast<Bytef*>(data.data() + i * 1024);
    z.avail_in = 1024;
    z.next_out = out.data();
    z.avail_out = kBlock;
    // One call finishes the stream because the output buffer has ample room for 1 KiB, even for
    // noise that does not shrink. The output is overwritten by the next entry and reaches no file.
    deflate(&z, Z_FINISH);
    crc = crc32(crc, data.data() + i * 1024, 1024);
  }
  const double seconds = Seconds(start);
  deflateEnd(&z);
  benchmark::DoNotOptimize(crc);
  return seconds;
}

// The archive with one small entry after another, to its end.
double ArchiveSmallEntries(const std::vector<uint8_t>& data, int entries, const Scratch& scratch) {
  WriteStub(scratch.Sys("Game.exe"));
  const double start = CpuSeconds();
  ArchiveWriter* w = ArchiveCreate(scratch.Win("Game.exe").c_str(), kStub, kSingleFile);
  if (w == nullptr) std::abort();
  for (int i = 0; i < entries; ++i) {
    // The number makes each name unique, and entry i takes the same 1 KiB slice that
    // RawSmallEntries compresses, so both sides do equal deflate work.
    const std::string name = "Src\\maps\\" + std::to_string(i) + ".map";
    if (ArchiveBeginEntry(w, name.c_str(), 0, kNoVersion, kNoVersion) != 0 ||
        ArchiveWrite(w, data.data() + i * 1024, 1024) != 0 || ArchiveEndEntry(w) != 0)
      std::abort();
  }
  if (ArchiveFinish(w) != 0) std::abort();
  return Seconds(start);
}

void BM_TenThousandSmallEntries(benchmark::State& state) {
  constexpr int kEntries = 10000;
  const std::vector<uint8_t> data = GameLikeData(kEntries * 1024, 2);
  Scratch scratch;
  Medians m;
  for (auto _ : state) {
    m = Interleaved([&] { return RawSmallEntries(data, kEntries); },
                    [&] { return ArchiveSmallEntries(data, kEntries, scratch); });
    state.SetIterationTime(m.ours);
  }
  // Creating and finishing the archive is spread over the entries too. With medians of 0.25 s and
  // 0.20 s an entry costs 25 us against 20 us, a share of 0.8, which is exactly the limit and
  // still passes.
  const double per_entry_us = m.ours * 1e6 / kEntries;
  const double zlib_us = m.raw * 1e6 / kEntries;
  state.counters["us_per_entry"] = per_entry_us;
  state.counters["zlib_us_per_entry"] = zlib_us;
  state.counters["share_of_raw"] = zlib_us / per_entry_us;
  // An entry's own work (its name, header and checksum) may cost a quarter of zlib's.
  if (per_entry_us > 1.25 * zlib_us) {
    const std::string why = "an entry of 1 KiB takes " + std::to_string(per_entry_us) +
                            " us of CPU time, more than 1.25 times zlib alone (" + std::to_string(zlib_us) +
                            " us; medians)";
    state.SkipWithError(why.c_str());
  }
}
BENCHMARK(BM_TenThousandSmallEntries)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velna::install
