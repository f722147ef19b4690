// RenderFrame as the main loop calls it each frame: a 100 x 100 map in a 640 x 480 view
// with 200 NPCs, rain scrolling over it, the frame picture, 21 chat lines, the inventory
// window at the side, the chat input line with Korean text, the game's cursor and the
// frame rate; on 8-bit and 32-bit displays. Target: under 1 ms (8-bit) and 2 ms (32-bit) a
// frame in the optimised build. The in-game windows' own labels and lists are empty here,
// so the renderer's own work is what is measured.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/headless_runtime.h"
#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/settings/game_info_record.h"
#include "platform/audio/silent_audio.h"
#include "platform/sys/clock.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/screen/chat.h"
#include "runtime/screen/render_frame.h"

namespace {

using namespace velna;
using namespace velna::runtime;

constexpr int kNPCs = 200;

using bench::NoLock;
using bench::NoWindow;

struct Screen {
  explicit Screen(bool eight) {
    services.Clock = &clock;
    services.Window = &window;
    services.Audio = &audio;
    services.MessageBoxes = &boxes;
    services.InstanceLock = &lock;
    ctx = std::make_unique<RuntimeContext>(services);
    ctx->LogStream = nullptr;
    RuntimeContext& c = *ctx;
    c.Run.FullScreen = eight;
    c.Run.DebugMode = true;
    c.DirectDraw.SetDisplayMode(640, 480, eight ? 8 : 32);
    c.Screen.BackBuffer = Blank(640, 480);
    c.Engine.ColorKey = c.Screen.BackBuffer->GetMatchColor(0x00FF00);
    c.Screen.BackBuffer->SettingFont(c.Resources.WindowFont);
    FillDefaultComponents(c.Game.GameInfo.Components);
    c.Input.DIKey.Initialze(window.keys);

    ResourceState& r = c.Resources;
    r.MainSkin = Sheet(640, 480, 15);  // mostly transparent: a frame over the map
    r.MaskSkin = Sheet(640, 48, 2);
    r.ChatSurface = Blank(640, 480);
    r.ChatSurface->BltColorFill(0, 0, 640, 480, c.Engine.ColorKey);
    r.ChatSurface->SettingFont(r.WindowFont);
    r.InventoryWindowSurface = Sheet(206, 480, 1);
    r.CursorSurface = Sheet(96, 32, 2);
    c.Weather.WeatherFrames.push_back(Sheet(640, 480, 15));
    c.Weather.WeatherOn = true;
    c.Weather.WeatherMode = 7;

    tiles = Sheet(256, 128, 0);
    chars = Sheet(1024, 256, 4);
    c.Map.MapLayer = std::make_unique<clsLayer5>(c.Engine);
    clsLayer5& view = *c.Map.MapLayer;
    view.Initialize("", nullptr, c.Screen.BackBuffer.get(), nullptr, nullptr, 32, "타일", tiles.get());
    view.ClipWidth(640);
    view.ClipHeight(480);
    view.MakeEmptyTiles(100, 100, 1);
    for (int32_t y = 0; y < 100; ++y)
      for (int32_t x = 0; x < 100; ++x) {
        view.SetLayer1(x, y, static_cast<int16_t>(1 + (x + y) % 8));
        if ((x + 2 * y) % 3 == 0) view.SetLayer2(x, y, static_cast<int16_t>(9 + x % 8), 0);
        if ((x + y) % 5 == 0) view.SetLayer3(x, y, static_cast<int16_t>(25 + x % 8));
      }
    view.SetPrintX(40 * 32 + 17);
    view.SetPrintY(40 * 32 + 9);
    view.RefreshPrintXY();
    view.ResizeVisibleSurface();
    view.VisibleCharacters(true);
    c.Engine.MapLayer = &view;
    for (int i = 0; i < kNPCs; ++i) {
      c.Engine.Characters.push_back(std::make_unique<clsCharacters>(c.Engine));
      clsCharacters& npc = *c.Engine.Characters.back();
      const int32_t x = 4 * 38 + (i * 37) % (4 * 26), y = 4 * 38 + (i * 53) % (4 * 19);
      npc.Initialize("npc", "", &view, x, y, chars.get(), true, 4, 2, 2, 6, static_cast<int16_t>(i));
      npc.Direction(static_cast<uint8_t>(1 + i % 4));
      npc.StandAreaColor(0);
    }
    view.SetBindingCharacters(kNPCs, c.Engine.Characters);

    for (int i = 0; i < 21; ++i) AddChatLine(c, "채팅 줄 " + std::to_string(i) + ": 안녕하세요, 모두들", kChatText);
    c.Ui.MenuPage = 2;
    c.Ui.InputBoxShown = true;
    c.Prompt.InputBoxX = 215;
    c.Prompt.InputBoxY = 450;
    c.Prompt.InputBoxPrompt = "말하기: ";
    c.Prompt.InputBoxText = "오늘은 비가 많이 오네요";
    c.Prompt.Composition = "요";
    c.Ui.MouseControl.On = true;
    c.WindowInput.PointerX = 300;
    c.WindowInput.PointerY = 200;
    c.Frame.FramesPerSecond = 22;
    // The windows' labels and lists are not drawn here.
    c.Interface.RefreshLocationLabel = [](RuntimeContext&) {};
    c.Interface.ListWindowSurface = [](RuntimeContext&, MenuList) -> const clsDirectDraw* { return nullptr; };
  }
  ~Screen() {
    ctx->Engine.Characters.clear();
    ctx->Engine.MapLayer = nullptr;
    ctx->Map.MapLayer.reset();
  }

  std::unique_ptr<clsDirectDraw> Blank(int32_t w, int32_t h) {
    auto s = std::make_unique<clsDirectDraw>();
    InitializeSurfaceArgs a;
    a.Width = w;
    a.Height = h;
    a.TransparentColor = ctx->Engine.ColorKey;
    s->InitializeSurface(&ctx->DirectDraw, a);
    return s;
  }
  // A surface of noise whose pixels are the colour key `keyed_of_16` times in 16.
  std::unique_ptr<clsDirectDraw> Sheet(int32_t w, int32_t h, uint32_t keyed_of_16) {
    auto s = Blank(w, h);
    uint32_t seed = 7;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        seed = seed * 1103515245u + 12345u;
        const bool keyed = (seed >> 16) % 16 < keyed_of_16;
        s->Surface()->SetPixel(x, y, keyed ? ctx->Engine.ColorKey : ((seed >> 8) & 0xFE) | 1);
      }
    return s;
  }

  sys::FakeClock clock;
  NoWindow window;
  audio::SilentAudio audio;
  ui::ScriptedMessageBoxes boxes;
  NoLock lock;
  RuntimeServices services;
  std::unique_ptr<RuntimeContext> ctx;
  std::unique_ptr<clsDirectDraw> tiles, chars;
};

void RenderFrames(benchmark::State& state, bool eight) {
  Screen s(eight);
  for (auto _ : state) {
    RenderFrame(*s.ctx, false);
    benchmark::DoNotOptimize(s.ctx->Screen.BackBuffer->Surface()->Bytes().data());
  }
  // The frame is whole every time: the weather moved on, the chat and the prompt stayed.
  if (!s.ctx->Weather.WeatherOn || s.ctx->Chat.ChatLines[20].empty() || !s.ctx->Ui.InputBoxShown)
    state.SkipWithError("the frame lost part of its load");
  state.SetItemsProcessed(state.iterations());
}

void BM_RenderFrame8(benchmark::State& state) { RenderFrames(state, true); }
void BM_RenderFrame32(benchmark::State& state) { RenderFrames(state, false); }

BENCHMARK(BM_RenderFrame8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrame32)->Unit(benchmark::kMicrosecond);

}  // namespace
