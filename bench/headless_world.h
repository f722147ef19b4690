#pragma once
// A runtime over doubles with an empty map bound as its map view: a blank 1024 x 256 tile
// sheet and a 640 x 480 view over tiles_x x tiles_y tiles. The world benchmarks build their
// NPCs and skills on it.
#include <cstdint>
#include <memory>

#include "bench/headless_runtime.h"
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
