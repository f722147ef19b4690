// A joiner downloading a 20 MB game folder from a master over loopback, both runtimes in
// this process. Target: at least 50 MB/s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "bench/headless_runtime.h"
#include "platform/audio/silent_audio.h"
#include "platform/sys/clock.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/session/join_flow.h"
#include "runtime/session/master_start.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_link.h"

namespace {

using namespace velna;
using namespace velna::runtime;
namespace stdfs = std::filesystem;

constexpr size_t kFiles = 20;
constexpr size_t kFileBytes = 1 << 20;

// A window whose pump lets the other runtime work.
class PumpingWindow final : public window::GameWindow {
 public:
  bool Create(const std::string&, bool) override { return true; }
  void SetCaption(const std::string&) override {}
  void Show() override {}
  void Present(const gfx::Surface&, const gfx::PaletteEntries&) override {}
  void PumpEvents(window::WindowEvents&, int) override {
    if (other) other();
  }
  bool IsMinimized() const override { return false; }
  bool HasFocus() const override { return true; }
  void SetCursorVisible(bool) override {}
  void SetTextInput(bool) override {}
  input::KeyStateSource& KeyState() override { return keys; }
  input::KeyStateTable keys;
  std::function<void()> other;
};

class OkBoxes final : public ui::MessageBoxService {
 public:
  OkBoxes() : MessageBoxService("Kestrovane Games Velna Runtime") {}

 protected:
  ui::MsgAnswer ShowBox(std::string_view, std::string_view, ui::MsgIcon, ui::MsgButtons) override {
    return ui::MsgAnswer::Ok;
  }
};

struct Runtime {
  explicit Runtime(const stdfs::path& folder) {
    RuntimeServices s;
    s.Clock = &clock;
    s.Window = &window;
    s.Audio = &audio;
    s.MessageBoxes = &boxes;
    s.InstanceLock = &lock;
    ctx = std::make_unique<RuntimeContext>(s);
    ctx->LogStream = nullptr;
    ctx->Run.GamePath = folder;
    ctx->Session.ResetNetPlayers();
    ctx->Session.NetListenHost = "127.0.0.1";
    ctx->Session.NetPort = 0;
    ctx->Game.GameInfo.Title = "bench";
    ctx->Calls.RenderFrame = [](RuntimeContext&, bool) {};
    ctx->Calls.LoadGameResources = [](RuntimeContext&) {};
    ctx->Calls.StartNewGame = [](RuntimeContext&, bool, bool, bool) {};
    ctx->Interface.GameMessageBox = [](RuntimeContext&, const std::string&, const std::string&, bool) { return true; };
  }
  sys::FakeClock clock{1000};
  PumpingWindow window;
  audio::SilentAudio audio;
  OkBoxes boxes;
  bench::NoLock lock;
  std::unique_ptr<RuntimeContext> ctx;
};

void BM_DownloadGame(benchmark::State& state) {
  const stdfs::path root = stdfs::temp_directory_path() / "velna-bench-session";
  stdfs::remove_all(root);
  const stdfs::path game = root / "master";
  stdfs::create_directories(game / "maps");
  std::mt19937 random(7);
  std::string bytes(kFileBytes, '\0');
  for (size_t f = 0; f < kFiles; ++f) {
    for (char& c : bytes) c = static_cast<char>(random());
    std::ofstream(game / "maps" / ("m" + std::to_string(f) + ".map"), std::ios::binary) << bytes;
  }
  Runtime master(game);
  StartMaster(*master.ctx);
  const stdfs::path player = root / "joiner";
  for (auto _ : state) {
    state.PauseTiming();
    stdfs::remove_all(player);
    stdfs::create_directories(player);
    Runtime joiner(player);
    joiner.ctx->Session.NetPort = master.ctx->Session.Link->Transport.ListenPort();
    joiner.window.other = [&] { PollSession(*master.ctx); };
    state.ResumeTiming();
    if (!JoinMaster(*joiner.ctx, "127.0.0.1")) state.SkipWithError("the join failed");
    state.PauseTiming();
    // The master takes the joiner's last answer, then sees it leave.
    for (int i = 0; i < 100000 && !master.ctx->Session.PeerActive[1]; ++i) PollSession(*master.ctx);
    CloseSessionLink(*joiner.ctx);
    for (int i = 0; i < 100000 && master.ctx->Session.PeerActive[1]; ++i) PollSession(*master.ctx);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFiles * kFileBytes));
  stdfs::remove_all(root);
}
BENCHMARK(BM_DownloadGame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
