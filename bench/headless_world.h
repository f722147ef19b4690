#pragma once
// A runtime over doubles with an empty map bound as its map view: a blank 1024 x 256 tile
// sheet and a 640 x 480 view over tiles_x x tiles_y tiles. The world benchmarks build their
// NPCs and skills on it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "bench/headless_runtime.h"
#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/audio/silent_audio.h"
#include "platform/sys/clock.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_context.h"

namespace velna::bench {

struct HeadlessWorld {
  HeadlessWorld(int32_t tiles_x, int32_t tiles_y) {
    services.Clock = &clock;
    services.Window = &window;
    services.Audio = &audio;
    services.MessageBoxes = &boxes;
    services.InstanceLock = &lock;
    ctx = std::make_unique<runtime::RuntimeContext>(services);
    ctx->LogStream = nullptr;
    runtime::RuntimeContext& c = *ctx;
    InitializeSurfaceArgs a;
    a.Width = 1024;
    a.Height = 256;
    sheet.InitializeSurface(&c.DirectDraw, a);
    c.Map.MapLayer = std::make_unique<clsLayer5>(c.Engine);
    clsLayer5& view = *c.Map.MapLayer;
    view.Initialize("", nullptr, nullptr, nullptr, nullptr, 32, "맵", &sheet);
    view.ClipWidth(640);
    view.ClipHeight(480);
    view.MakeEmptyTiles(tiles_x, tiles_y);
    c.Engine.MapLayer = &view;
  }

  // The characters and the view go before the context they were made with.
  ~HeadlessWorld() {
    ctx->Engine.Characters.clear();
    ctx->Engine.MapLayer = nullptr;
    ctx->Map.MapLayer.reset();
  }

  // A 2 x 2 character on the blank sheet in character slot `slot`, at fine cell (x, y).
  clsCharacters& Place(int32_t slot, int32_t x, int32_t y) {
    auto& c = ctx->Engine.Characters[static_cast<size_t>(slot)];
    c = std::make_unique<clsCharacters>(ctx->Engine);
    c->Initialize("", "", ctx->Map.MapLayer.get(), x, y, &sheet, true, 2, 2, 0, 0, static_cast<int16_t>(slot));
    return *c;
  }

  // The skills bound to the view; an empty list still holds one unused slot.
  size_t SkillsInFlight() {
    clsLayer5& view = *ctx->Map.MapLayer;
    const auto first = view.GetBindingSkill(0);
    return first && first->Index() != -1 ? static_cast<size_t>(view.GetBindingSkillsNumber()) + 1 : size_t{0};
  }

  // Skill 0 from `caster`: a floating 2 x 2 missile of range 40, made visible.
  void Launch(int16_t caster) {
    clsLayer5& view = *ctx->Map.MapLayer;
    const std::array<uint8_t, 4> box{2, 2, 2, 2}, none{};
    const std::array<int16_t, 4> hits{};
    view.AddSkill(caster, 0, true, 1, 0, false, true, none, none, box, box, 0, 0, false, false, hits, false, false,
                  false, 40, false, 1, 0, 0, 0, false);
    view.ActivateSkill(view.GetBindingSkillsNumber());
  }

  sys::FakeClock clock;
  NoWindow window;
  audio::SilentAudio audio;
  ui::ScriptedMessageBoxes boxes;
  NoLock lock;
  runtime::RuntimeServices services;
  std::unique_ptr<runtime::RuntimeContext> ctx;
  clsDirectDraw sheet;
};

}  // namespace velna::bench
