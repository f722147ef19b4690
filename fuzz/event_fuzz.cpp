// SET events run by the interpreter in a small world: a map with the player and two NPCs,
// map and public events the script can link to, counters, timers and the error logs.
// Build: scripts/fuzz          Run: scripts/fuzz run event [seconds]
// Input: a flag byte (bit 0: the fatal-error box is answered Cancel, bit 1: the event gets
// parameters), then up to four scripts separated by NUL bytes: the map events "a" and "3"
// and the public events "p0" and "p1". Event "a" is run. Every run must end: a budget of
// lines and frames, kept by this harness alone, ends endless loops (END, and the message-skip
// key held for SLEEP). After the run no flag of a running command or wait may be left set.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/random/seeded_random.h"
#include "fuzz/fuzz_support.h"
#include "platform/audio/silent_audio.h"
#include "platform/input/dik_codes.h"
#include "platform/input/key_state.h"
#include "platform/sys/clock.h"
#include "platform/sys/instance_lock.h"
#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"
#include "platform/window/game_window.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/event_log.h"

namespace {

using namespace velna;
using namespace velna::runtime;

constexpr int kStepBudget = 4000;  // lines read plus frames drawn

// A window that only keeps time: a pump that may wait moves the clock on a long way, so
// that sleeps of any length end in a few passes.
class ClockWindow final : public window::GameWindow {
 public:
  explicit ClockWindow(sys::FakeClock& clock) : clock_(clock) {}
  bool Create(const std::string&, bool) override { return true; }
  void SetCaption(const std::string&) override {}
  void Show() override {}
  void Present(const gfx::Surface&, const gfx::PaletteEntries&) override {}
  void PumpEvents(window::WindowEvents&, int max_wait_ms) override {
    clock_.Advance(max_wait_ms > 0 ? 100000 : 1);
  }
  bool IsMinimized() const override { return false; }
  bool HasFocus() const override { return true; }
  void SetCursorVisible(bool) override {}
  void SetTextInput(bool) override {}
  input::KeyStateSource& KeyState() override { return keys; }
  input::KeyStateTable keys;

 private:
  sys::FakeClock& clock_;
};

class NoLock final : public sys::InstanceLock {
 public:
  bool TryAcquire(const std::string&, const std::filesystem::path&) override { return true; }
  void Release() override {}
};

// Answers every box: OK, and Retry or Cancel for the fatal-error box.
class AnsweringBoxes final : public ui::MessageBoxService {
 public:
  explicit AnsweringBoxes(bool cancel) : MessageBoxService("Kestrovane Games Velna Runtime"), cancel_(cancel) {}

 protected:
  ui::MsgAnswer ShowBox(std::string_view, std::string_view, ui::MsgIcon, ui::MsgButtons buttons) override {
    if (buttons != ui::MsgButtons::RetryCancel) return ui::MsgAnswer::Ok;
    return cancel_ ? ui::MsgAnswer::Cancel : ui::MsgAnswer::Retry;
  }

 private:
  bool cancel_;
};

struct World {
  explicit World(bool cancel) : boxes(cancel), window(clock) {
    RuntimeServices s;
    s.Clock = &clock;
    s.Window = &window;
    s.Audio = &audio;
    s.MessageBoxes = &boxes;
    s.InstanceLock = &lock;
    s.Random = &random;
    ctx = std::make_unique<RuntimeContext>(s);
    ctx->LogStream = nullptr;
    ctx->Run.GamePath = fuzz::ScratchDir();
    ctx->Game.GameInfo.Keys.Codes[14] = input::dik::LShift;
    window.keys.Acquire();

    InitializeSurfaceArgs sheet;
    sheet.Width = 256;
    sheet.Height = 128;
    tiles.InitializeSurface(&ctx->DirectDraw, sheet);
    ctx->Map.MapLayer = std::make_unique<clsLayer5>(ctx->Engine);
    ctx->Map.MapLayer->Initialize("", nullptr, nullptr, nullptr, nullptr, 32, "맵", &tiles);
    ctx->Map.MapLayer->MakeEmptyTiles(10, 10);
    ctx->Engine.MapLayer = ctx->Map.MapLayer.get();
    ctx->Map.CurrentMapName = "field.map";
    auto& chars = ctx->Engine.Characters;
    chars.resize(10);
    const struct {
      size_t slot;
      const char* name;
      int32_t x, y;
    } placed[] = {{0, "Hero", 8, 8}, {8, "Guard", 20, 8}, {9, "Cat", 8, 20}};
    for (const auto& p : placed) {
      chars[p.slot] = std::make_unique<clsCharacters>(ctx->Engine);
      chars[p.slot]->Initialize(p.name, "", ctx->Map.MapLayer.get(), p.x, p.y, &tiles, true, 2, 2, 1, 1,
                                static_cast<int16_t>(p.slot));
    }
    ctx->Map.MapLayer->SetBindingCharacters(static_cast<int32_t>(chars.size()), chars);
    ctx->Map.NPCs.assign(2, NPCRecord{});
    ctx->Map.NPCs[0].Name = "Guard";
    ctx->Map.NPCs[1].Name = "Cat";
    ctx->Map.NPCCount = 2;
    ctx->Game.PlayerRecords[0].Name = "용사";
    ctx->Game.PlayerRecords[0].Level = 3;

    // The budget: lines read and frames drawn.
    ctx->Interpreter.OnLineRead = [this](RuntimeContext& c) { Step(c); };
    ctx->Calls.RenderFrame = [this](RuntimeContext& c, bool) { Step(c); };
    ctx->Calls.CheckCharacterContacts = [](RuntimeContext&) { return true; };
  }
  ~World() {
    ctx->Engine.Characters.clear();
    ctx->Engine.MapLayer = nullptr;
    ctx->Map.MapLayer.reset();
  }

  void Step(RuntimeContext& c) {
    if (++steps < kStepBudget) return;
    c.Run.QuitRequested = true;
    window.keys.SetKey(input::dik::LShift, true);
  }

  sys::FakeClock clock{1000, 7};
  SeededRandom random{1234};
  AnsweringBoxes boxes;
  ClockWindow window;
  audio::SilentAudio audio;
  NoLock lock;
  std::unique_ptr<RuntimeContext> ctx;
  clsDirectDraw tiles;
  int steps = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  std::vector<std::string> scripts;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  while (scripts.size() < 4) {
    const size_t nul = rest.find('\0');
    scripts.emplace_back(rest.substr(0, nul));
    if (nul == std::string_view::npos) break;
    rest.remove_prefix(nul + 1);
  }
  scripts.resize(4);

  World w((flags & 1) != 0);
  RuntimeContext& ctx = *w.ctx;
  ctx.Map.BackupLocalEvents = {{"a", "", scripts[0]}, {"3", "", scripts[1]}};
  ctx.Map.BackupLocalEventCount = 2;
  ctx.Game.BackupPublicEvents = {{"p0", "", scripts[2]}, {"p1", "", scripts[3]}};
  ctx.Game.BackupPublicEventCount = 2;
  RunEventArgs args;
  if (flags & 2) args = {{"1", "%2", "x%", "", "-7", "L3", "P1", "%%", "9", "ten"}, "8", "0"};

  bool ended = false;
  try {
    ctx.Calls.RunEvent(ctx, "a", args);
  } catch (const sys::ProgramEnd&) {
    ended = true;
  }
  // A scripted wait ends the program when it sees the quit the budget asked for.
  FUZZ_CHECK(ended == false || (flags & 1) != 0 || ctx.Run.QuitRequested);
  FUZZ_CHECK(!ctx.Run.TriggerRunning);
  FUZZ_CHECK(!ctx.Run.InTriggerLoop);
  FUZZ_CHECK(!ctx.Run.Sleeping);
  FUZZ_CHECK(!ctx.Run.ModalSuspend);
  FUZZ_CHECK(ctx.Interpreter.Nesting == 0);
  FUZZ_CHECK(ctx.Interpreter.Wait.Mode == 255);
  FUZZ_CHECK(ctx.Game.Timers.size() <= 32768);
  FUZZ_CHECK(ctx.ScriptTexts.InUse() <= ctx.ScriptTexts.Bound());

  std::error_code ec;
  std::filesystem::remove(fuzz::ScratchDir() / std::string(kCommandLogFile), ec);
  std::filesystem::remove(fuzz::ScratchDir() / std::string(kFunctionLogFile), ec);
  return 0;
}
