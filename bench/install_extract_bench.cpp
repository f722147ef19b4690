// The installer's extraction against raw inflate + CRC-32 + write: one 64 MiB entry through
// ExtractEntryToFile (its "_qb" file, mode, time and rename included); 10,000 small program
// files through the program-file loop with its install log; and skipping an entry of 256 MiB
// against one of 1 MiB, which must cost the same (the reader seeks, it does not read).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/game_like_data.h"
#include "install/archive/archive_reader.h"
#include "install/archive/archive_writer.h"
#include "install/common/file_utils.h"
#include "install/common/file_version.h"
#include "install/common/system_paths.h"
#include "install/installer/extract_entry.h"
#include "install/installer/install_log.h"
#include "install/installer/install_worker.h"

namespace velna::install {
namespace {

// Measures the installer's own extraction code on setup files built on the spot, by wall time.
// WriteSetup lays out a zeroed stub, an empty "QBII" entry and the entries under test; an Engine
// then opens that setup and holds the reader, buffer, paths and log that the extraction functions
// work on. The reader moves forward through the entries, so each iteration needs a newly opened
// one. Building the setup and opening the engine stay outside the measured time, while the skip
// benchmark counts its open and close.
constexpr uint32_t kStub = 51200;
constexpr uint32_t kBlock = kArchiveBufferSize;

using bench::GameLikeData;

class Scratch {
 public:
  Scratch() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velna-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    path_ = tmpl;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Sys(const std::string& name) const { return (path_ / name).string(); }
  // The name is joined in its system form and converted as a whole, so callers write
  // "game/data.bin" with a forward slash.
  std::string Win(const std::string& name) const {
    char out[kPathSize];
    if (!FromSystemPath(Sys(name).c_str(), out)) std::abort();
    return out;
  }

 private:
  std::filesystem::path path_;
};

// Wall time from a steady clock, which changes to the system's time of day cannot bend.
double Seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Borrows its data: the vector must stay alive and in place until WriteSetup returns.
struct Entry {
  std::string name;
  const std::vector<uint8_t>* data;
};

// A setup behind a zeroed stub: "QBII" (empty), then the entries.
void WriteSetup(const Scratch& scratch, const std::vector<Entry>& entries) {
  const std::vector<uint8_t> stub(kStub, 0);
  const int fd = open(scratch.Sys("Game.exe").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || !WriteExact(fd, stub.data(), kStub)) std::abort();
  close(fd);
  ArchiveWriter* w = ArchiveCreate(scratch.Win("Game.exe").c_str(), kStub, kSingleFile);
  // Begun and ended with no write between, which still gives the entry a short deflate stream that
  // the offset in BM_Extract64MiB has to count.
  if (w == nullptr || ArchiveBeginEntry(w, "QBII", 0, kNoVersion, kNoVersion) != 0 ||
      ArchiveEndEntry(w) != 0)
    std::abort();
  for (const Entry& e : entries) {
    if (ArchiveBeginEntry(w, e.name.c_str(), 0x5A8C6000, kNoVersion, kNoVersion) != 0) std::abort();
    // Empty data skips this loop and leaves a valid empty entry.
    for (size_t at = 0; at < e.data->size(); at += kBlock) {
      const uint32_t n = static_cast<uint32_t>(std::min<size_t>(kBlock, e.data->size() - at));
      if (ArchiveWrite(w, e.data->data() + at, n) != 0) std::abort();
    }
    if (ArchiveEndEntry(w) != 0) std::abort();
  }
  if (ArchiveFinish(w) != 0) std::abort();
}

// The engine's state on the setup, standing on "QBII", installing into "game".
struct Engine {
  explicit Engine(const Scratch& scratch) {
    std::filesystem::create_directories(scratch.Sys("game"));
    state.reader = ArchiveOpen(scratch.Win("Game.exe").c_str(), kStub);
    if (state.reader == nullptr) std::abort();
    // The state points into this very object, so an Engine must not be copied or moved: the copy
    // would go on using the first one's buffer.
    state.buffer = buffer;
    state.language = 1;
    std::strcpy(state.variables[kInstallDir], scratch.Win("game").c_str());
    std::strcpy(state.log_file, scratch.Win("_qblog").c_str());
    std::strcpy(state.log_list, scratch.Win("_qblist").c_str());
    // Comes last because the log paths have to be set before the log is opened.
    if (!InstallLogOpen(&state)) std::abort();
  }
  ~Engine() {
    ArchiveClose(state.reader);
    InstallLogClose(&state);
  }
  InstallerState state{};
  unsigned char buffer[kArchiveBufferSize];
};

// zlib alone over the entry's deflate data: inflate, CRC-32, write.
double RawExtract(const Scratch& scratch, size_t data_at, size_t size) {
  const auto start = std::chrono::steady_clock::now();
  const int in = open(scratch.Sys("Game.exe").c_str(), O_RDONLY);
  const int fd = open(scratch.Sys("raw.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Jumps over the stub, the headers and the names straight to the deflate bytes, so data_at must
  // be exact to the byte.
  lseek(in, static_cast<off_t>(data_at), SEEK_SET);
  z_stream z{};
  inflateInit2(&z, -15);
  std::vector<uint8_t> input(kBlock), out(kBlock);
  uLong crc = 0;
  size_t produced = 0;
  for (int r = Z_OK; r != Z_STREAM_END;) {
    if (z.avail_in == 0) {
      const ssize_t n = read(in, input.data(), kBlock);
      if (n <= 0) break;
      z.next_in = input.data();
      z.avail_in = static_cast<uInt>(n);
    }
    z.next_out = out.data();
    z.avail_out = kBlock;
    r = inflate(&z, Z_SYNC_FLUSH);
    // Anything but progress or a proper end aborts, so a wrong data_at shows up here or in the
    // size check below and not as an odd time.
    if (r != Z_OK && r != Z_STREAM_END) std::abort();
    const uInt n = kBlock - z.avail_out;
    crc = crc32(crc, out.data(), n);
    WriteExact(fd, out.data(), n);
    produced += n;
  }
  inflateEnd(&z);
  close(in);
  close(fd);
  if (produced != size) std::abort();
  benchmark::DoNotOptimize(crc);
  return Seconds(start);
}

// Target: at least 90 % of the raw speed ("ratio" at most 1.11).
void BM_Extract64MiB(benchmark::State& state) {
  const std::vector<uint8_t> data = GameLikeData(64u << 20, 1);
  Scratch scratch;
  WriteSetup(scratch, {{"Src\\data.bin", &data}});
  // Behind the empty "QBII" (its deflate data is 2 bytes) and the entry's header and name.
  const size_t data_at =
      kStub + kArchiveHeaderSize + kEntryHeaderSize + 4 + 2 + kEntryHeaderSize + 12;
  double raw = 0, ours = 0;
  for (auto _ : state) {
    // The raw side runs anew before each timed extraction, but the counters below show only the
    // last iteration's pair.
    raw = RawExtract(scratch, data_at, data.size());
    Engine engine(scratch);
    // Steps from "QBII" to the data entry, because ExtractEntryToFile works on the entry the
    // reader stands on.
    if (ArchiveNextEntry(engine.state.reader) != 0) std::abort();
    const auto start = std::chrono::steady_clock::now();
    if (ExtractEntryToFile(&engine.state, scratch.Win("game/data.bin").c_str()) !=
        static_cast<int64_t>(data.size()))
      std::abort();
    ours = Seconds(start);
    state.SetIterationTime(ours);
  }
  state.counters["raw_s"] = raw;
  // Time over time, so lower is better: 0.55 s against 0.50 s gives 1.10, just inside the target,
  // as 1 / 0.9 is about 1.11.
  state.counters["ratio"] = ours / raw;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Extract64MiB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Target: under 2 s for 10,000 files of 1 KiB, log included.
void BM_TenThousandSmallFiles(benchmark::State& state) {
  std::vector<std::vector<uint8_t>> files;
  std::vector<Entry> entries;
  // All the vectors are made before the first pointer is taken below; growing the outer vector
  // later would move them and leave the entries dangling.
  for (int i = 0; i < 10000; ++i) files.push_back(GameLikeData(1024, static_cast<uint32_t>(i)));
  for (int i = 0; i < 10000; ++i)
    entries.push_back({"Src\\d" + std::to_string(i / 100) + "\\f" + std::to_string(i), &files[i]});
  Scratch scratch;
  WriteSetup(scratch, entries);
  for (auto _ : state) {
    // Clears what the last iteration installed, so that each one creates its files afresh. The
    // Engine makes the folder again, hence this order.
    std::filesystem::remove_all(scratch.Sys("game"));
    Engine engine(scratch);
    const auto start = std::chrono::steady_clock::now();
    // Called with the reader still on "QBII", unlike the single-entry benchmark, which steps
    // forward itself. A result other than 1 counts as failure.
    if (InstallSourceFiles(&engine.state) != 1) std::abort();
    state.SetIterationTime(Seconds(start));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * files.size()));
}
BENCHMARK(BM_TenThousandSmallFiles)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// Target: the same time for both sizes.
void BM_SkipEntry(benchmark::State& state) {
  // The argument is a size in MiB: 256 shifted by 20 bits is 268,435,456 bytes.
  const std::vector<uint8_t> data = GameLikeData(static_cast<size_t>(state.range(0)) << 20, 3);
  Scratch scratch;
  const std::vector<uint8_t> tail(16, 1);
  WriteSetup(scratch, {{"Src\\big.bin", &data}, {"Src\\tail", &tail}});
  for (auto _ : state) {
    ArchiveReader* r = ArchiveOpen(scratch.Win("Game.exe").c_str(), kStub);
    // The first step leaves "QBII", the second passes over the big entry and is the one whose cost
    // must not grow with the size.
    if (r == nullptr || ArchiveNextEntry(r) != 0 || ArchiveNextEntry(r) != 0) std::abort();
    ArchiveEntryHeader header;
    // Reading the small entry's header makes sure the reader landed on an entry after the skip.
    if (ArchiveReadEntryHeader(r, &header) != 0) std::abort();
    ArchiveClose(r);
  }
}
BENCHMARK(BM_SkipEntry)->Arg(1)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velna::install
