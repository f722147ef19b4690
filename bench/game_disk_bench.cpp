// The install builder on the demo game against raw zlib: the whole build of the demo's setup
// (install information, every file of the game read in blocks, deflated, checked and written
// behind the stub) beside the same files found, deflated and written with zlib directly.
// Rounds take turns at going first and the medians of the process's CPU time are compared, so
// neither a cold cache nor a busy machine decides it. The builder's two readable pauses run on
// a fake clock.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/cpu_rounds.h"
#include "install/common/system_paths.h"
#include "install/packager/command_line.h"
#include "install/packager/packager_workers.h"
#include "install/packager/stub_module.h"
#include "platform/sys/clock.h"
#include "platform/ui/message_box.h"
#include "tools/demo/demo_game.h"

namespace velna::install {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 31;

using bench::CpuSeconds;

std::string Win(const fs::path& p) {
  char out[kPathSize];
  if (!FromSystemPath(p.string().c_str(), out)) std::abort();
  return out;
}

// Reports nothing: the dialog is not measured.
class QuietReports : public BuildReports {
 public:
  void Status(std::string_view) override {}
  void FileLine(std::string_view) override {}
  void PackingFile(std::string_view) override {}
  void Progress(uint32_t) override {}
};

// The demo game and the builder's folder, made once.
class DemoDisk {
 public:
  DemoDisk() {
    std::string tmpl = (fs::temp_directory_path() / "velna-disk-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    root_ = tmpl;
    for (const char* d : {"game", "prog", "out", "raw"}) fs::create_directory(root_ / d);
    if (!demo::MakeDemoGame(root_ / "game")) std::abort();
    std::ofstream(root_ / "prog/packager.ini", std::ios::binary)
        << "[Install file language]\r\nLanguage=0\r\n[Install file volume size]\r\nVolumeSize=-1\r\n"
           "[DLL files]\r\n";
    for (const auto& e : fs::recursive_directory_iterator(root_ / "game"))
      if (e.is_regular_file()) files_.push_back(e.path());
    std::sort(files_.begin(), files_.end());
  }
  ~DemoDisk() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // The whole build of the setup, as the dialog runs its workers; CPU seconds.
  double Build() {
    ui::ScriptedMessageBoxes boxes("설치화일 만들기");
    boxes.Expect(ui::MsgAnswer::Ok);  // "설치화일 만들기를 완료했습니다."
    sys::FakeClock clock;
    QuietReports reports;
    PackagerContext ctx;
    ctx.Services.Boxes = &boxes;
    ctx.Services.Clock = &clock;
    ctx.Services.Idle = [&clock](int64_t ms) { clock.Advance(ms); };
    ctx.Services.Stub = InstallerStubModule();
    ctx.Reports = &reports;
    ctx.PackagerFolder = Win(root_ / "prog");
    if (!ParsePackagerCommandLine(Win(root_ / "game") + "|Demo|{ProgramFiles}\\Demo|" + Win(root_ / "out/Demo"),
                                  ctx.Args))
      std::abort();
    const double start = CpuSeconds();
    const int prepared = PrepareThread(ctx);
    if (!AfterPrepare(ctx, prepared)) std::abort();
    const int counted = CountThread(ctx, ctx.Args.Source);
    if (!AfterCount(ctx, counted)) std::abort();
    if (AfterCompress(ctx, CompressThread(ctx)) != 1) std::abort();
    const double seconds = CpuSeconds() - start;
    setup_size_ = fs::file_size(root_ / "out/Demo.exe");
    return seconds;
  }

  // The same files found, read, deflated (raw, the builder's settings), checked and written with
  // zlib alone; CPU seconds. Finding them is a walk of the folder that asks the system nothing
  // beyond the listing, as any packer of a folder has to do.
  double Raw() {
    const double start = CpuSeconds();
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root_ / "game"))
      if (e.is_regular_file()) files.push_back(e.path());
    const int out = open((root_ / "raw/all.deflate").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) std::abort();
    std::vector<unsigned char> in_block(16384), out_block(16384);
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    uLong crc = 0;
    for (const auto& f : files) {
      deflateReset(&z);
      const int in = open(f.c_str(), O_RDONLY);
      if (in < 0) std::abort();
      for (;;) {
        const ssize_t n = read(in, in_block.data(), in_block.size());
        if (n < 0) std::abort();
        crc = crc32(crc, in_block.data(), static_cast<uInt>(n));
        z.next_in = in_block.data();
        z.avail_in = static_cast<uInt>(n);
        const int flush = n == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
          z.next_out = out_block.data();
          z.avail_out = static_cast<uInt>(out_block.size());
          deflate(&z, flush);
          const size_t made = out_block.size() - z.avail_out;
          if (made > 0 && write(out, out_block.data(), made) != static_cast<ssize_t>(made)) std::abort();
        } while (z.avail_out == 0);
        if (n == 0) break;
      }
      close(in);
    }
    deflateEnd(&z);
    close(out);
    benchmark::DoNotOptimize(crc);
    return CpuSeconds() - start;
  }

  uint64_t setup_size() const { return setup_size_; }
  uint64_t game_size() const {
    uint64_t n = 0;
    for (const auto& f : files_) n += fs::file_size(f);
    return n;
  }

 private:
  fs::path root_;
  std::vector<fs::path> files_;
  uint64_t setup_size_ = 0;
};

void BM_DemoSetupAgainstRawZlib(benchmark::State& state) {
  DemoDisk disk;
  bench::Medians m;
  for (auto _ : state) {
    m = bench::Interleaved(kRounds, [&] { return disk.Raw(); }, [&] { return disk.Build(); });
    state.SetIterationTime(m.ours);
  }
  state.counters["game_MB"] = static_cast<double>(disk.game_size()) / 1e6;
  state.counters["setup_MB"] = static_cast<double>(disk.setup_size()) / 1e6;
  state.counters["share_of_raw"] = m.raw / m.ours;
  if (m.raw / m.ours < 0.95)
    state.SkipWithError(("the builder packs the demo at " + std::to_string(m.raw / m.ours) +
                         " of raw zlib's speed, below 0.95")
                            .c_str());
}
BENCHMARK(BM_DemoSetupAgainstRawZlib)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velna::install
