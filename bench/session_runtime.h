#pragma once
// A master and its joiners as runtimes of one process over loopback: the session benchmarks'
// common set-up, so what they measure differs only in what goes on around the join.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "bench/headless_runtime.h"
#include "platform/audio/silent_audio.h"
#include "platform/sys/clock.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/session/join_flow.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_link.h"

namespace velna::bench {

class OkBoxes final : public ui::MessageBoxService {
 public:
  OkBoxes() : MessageBoxService("Kestrovane Games Velna Runtime") {}

 protected:
  ui::MsgAnswer ShowBox(std::string_view, std::string_view, ui::MsgIcon, ui::MsgButtons) override {
    return ui::MsgAnswer::Ok;
  }
};

// A runtime on `folder` that listens on loopback and draws, loads and asks nothing.
struct SessionRuntime {
  SessionRuntime(const std::filesystem::path& folder, std::unique_ptr<sys::Clock> clock_in)
      : clock(std::move(clock_in)) {
    using namespace velna::runtime;
    RuntimeServices s;
    s.Clock = clock.get();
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
  std::unique_ptr<sys::Clock> clock;
  NoWindow window;
  audio::SilentAudio audio;
  OkBoxes boxes;
  NoLock lock;
  std::unique_ptr<runtime::RuntimeContext> ctx;
};

// A fresh `root`/master game folder of `files` maps of `bytes` random bytes each.
inline std::filesystem::path MakeMasterGame(const std::filesystem::path& root, size_t files, size_t bytes) {
  std::filesystem::remove_all(root);
  const std::filesystem::path game = root / "master";
  std::filesystem::create_directories(game / "maps");
  std::mt19937 random(7);
  std::string data(bytes, '\0');
  for (size_t f = 0; f < files; ++f) {
    for (char& c : data) c = static_cast<char>(random());
    std::ofstream(game / "maps" / ("m" + std::to_string(f) + ".map"), std::ios::binary) << data;
  }
  return game;
}

// One timed join of a new joiner on an empty `player` folder; untimed, the master takes the
// joiner's last answer and sees it leave, so the next join starts from the same state.
inline void TimeOneJoin(benchmark::State& state, SessionRuntime& master, const std::filesystem::path& player,
                        std::unique_ptr<sys::Clock> joiner_clock) {
  using namespace velna::runtime;
  state.PauseTiming();
  std::filesystem::remove_all(player);
  std::filesystem::create_directories(player);
  SessionRuntime joiner(player, std::move(joiner_clock));
  joiner.ctx->Session.NetPort = master.ctx->Session.Link->Transport.ListenPort();
  joiner.window.on_pump = [&](int) { PollSession(*master.ctx); };
  state.ResumeTiming();
  if (!JoinMaster(*joiner.ctx, "127.0.0.1")) state.SkipWithError("the join failed");
  state.PauseTiming();
  for (int i = 0; i < 1000000 && !master.ctx->Session.PeerActive[1]; ++i) PollSession(*master.ctx);
  CloseSessionLink(*joiner.ctx);
  for (int i = 0; i < 1000000 && master.ctx->Session.PeerActive[1]; ++i) PollSession(*master.ctx);
  state.ResumeTiming();
}

}  // namespace velna::bench
