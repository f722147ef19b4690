// The in-game widgets' hot paths. The typewriter of a 1,000-character conversation in a box
// 470 pixels wide, typed into the one surface made for the whole text; target: the slowest
// step under 1 ms (counter slowest_step_ms); of a 30,000-character one (too tall for a
// surface, so nothing is drawn), a step costs no more than at 1,000 (counter step_us). The typewriter at the largest font (360 pt),
// 60 syllables four to a line: the characters drawn for each one typed (counter
// drawn_per_char) stay within twice a line's, where building the label anew for each part
// (arg 1, the old way) draws the whole text typed so far at every step. The list of 1,000 items: filled one
// AddItem at a time, and emptied one RemoveItem at a time from the top; target: under 100 ms
// each (optimised build). Every iteration starts from a fresh label or list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bench/headless_runtime.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "platform/audio/silent_audio.h"
#include "platform/sys/clock.h"
#include "platform/text/cp949.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_context.h"
#include "runtime/screen/window_drawing.h"
#include "runtime/widgets/cls_lists.h"
#include "runtime/widgets/cls_tarvex_label.h"

namespace {

using namespace velna;
using namespace velna::runtime;
using velna::bench::NoLock;
using velna::bench::NoWindow;

constexpr int kChars = 1000;
constexpr int kItems = 1000;

std::unique_ptr<clsDirectDraw> Blank(RuntimeContext& c, int32_t w, int32_t h) {
  auto s = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs a;
  a.Width = w;
  a.Height = h;
  s->InitializeSurface(&c.DirectDraw, a);
  s->BltColorFill(0, 0, w, h, 0);
  return s;
}

struct Screen {
  Screen() {
    services.Clock = &clock;
    services.Window = &window;
    services.Audio = &audio;
    services.MessageBoxes = &boxes;
    services.InstanceLock = &lock;
    ctx = std::make_unique<RuntimeContext>(services);
    ctx->LogStream = nullptr;
    RuntimeContext& c = *ctx;
    c.Screen.BackBuffer = Blank(c, 640, 480);
    c.Resources.ConvMsgSkin = Blank(c, 600, 120);
    c.Engine.ColorKey = c.Screen.BackBuffer->GetMatchColor(0x00FF00);
    c.Resources.WindowFont = gfx::FontSpec{"굴림", 10};
  }
  RuntimeContext& c() { return *ctx; }

  sys::FakeClock clock;
  NoWindow window;
  audio::SilentAudio audio;
  ui::ScriptedMessageBoxes boxes;
  NoLock lock;
  RuntimeServices services;
  std::unique_ptr<RuntimeContext> ctx;
};

std::string LongText(int most_chars) {
  const std::string words[] = {"옛날 ", "옛적에 ", "작은 ", "마을에 ", "용감한 ", "젊은이가 ", "살았습니다. ", "//"};
  std::string text;
  int chars = 0;
  for (int i = 0; chars < most_chars; ++i) {
    const std::string& w = words[static_cast<size_t>(i) % std::size(words)];
    text += w;
    for (size_t b = 0; b < w.size();) {
      b += (static_cast<unsigned char>(w[b]) < 0x80) ? 1 : 3;
      ++chars;
    }
  }
  return text;
}

void BM_ConvMsgTypewriter(benchmark::State& state) {
  Screen s;
  RuntimeContext& c = s.c();
  const std::string text = LongText(static_cast<int>(state.range(0)));
  const size_t chars = text::CharCount(text);
  double slowest = 0;
  double total = 0;
  int64_t all_steps = 0;
  for (auto _ : state) {
    WidgetState& w = c.Widgets;
    w.RevealText.Set(c.ScriptTexts, text);
    w.RevealPosition = 1;
    w.RevealCountdown = w.RevealDelay = 1;
    w.ConvMsgLabels[0].InitializeLabel(c, "", &c.Resources.WindowFont, 110, 400, c.Screen.BackBuffer.get(), 5,
                                       c.Engine.ColorKey, 0xFFC0C0, 0xFF0000, false, nullptr, 0, 470, "", false);
    w.ConvMsgLabels[0].BeginTyping(text);
    c.Layers.MsgWindowShown = true;
    int steps = 0;
    while (static_cast<size_t>(w.RevealPosition) <= chars) {
      const auto start = std::chrono::steady_clock::now();
      DrawConvMsgWindow(c, false);
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      slowest = std::max(slowest, took.count());
      total += took.count();
      ++steps;
    }
    all_steps += steps;
    benchmark::DoNotOptimize(w.ConvMsgLabels[0].Height());
    if (steps != static_cast<int>(chars)) state.SkipWithError("the text was not typed out");
  }
  state.counters["slowest_step_ms"] = slowest;
  state.counters["step_us"] = all_steps ? total * 1000 / static_cast<double>(all_steps) : 0;
}
BENCHMARK(BM_ConvMsgTypewriter)->Arg(kChars)->Arg(30 * kChars)->Unit(benchmark::kMillisecond);

void BM_TypewriterAtTheLargestFont(benchmark::State& state) {
  Screen s;
  RuntimeContext& c = s.c();
  const bool anew = state.range(0) == 1;
  std::string text;
  const std::string syllables = "가나다라마바사아자차";
  for (int i = 0; i < 60; ++i) text += syllables.substr(static_cast<size_t>(i % 10) * 3, 3);
  const gfx::FontSpec font{"굴림", gfx::kMostFontPoints};
  const int32_t width = c.DirectDraw.Fonts().MeasureText(font, "가").cx * 4 + 1;
  uint64_t drawn = 0;
  double slowest = 0;
  for (auto _ : state) {
    clsTarvexLabel label;
    label.InitializeLabel(c, "", &font, 0, 0, c.Screen.BackBuffer.get(), 5, c.Engine.ColorKey, 0xFFC0C0, 0xFF0000,
                          false, nullptr, 0, width, "", false);
    if (!anew) label.BeginTyping(text);
    const uint64_t before = label.CharactersDrawn();
    for (size_t count = 1; count <= 60; ++count) {
      const auto start = std::chrono::steady_clock::now();
      const std::string_view shown = std::string_view(text).substr(0, 3 * count);
      if (anew)
        label.Caption(shown);
      else
        label.TypeTo(shown);
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      slowest = std::max(slowest, took.count());
    }
    drawn = label.CharactersDrawn() - before;
    if (label.Lines().size() != 15) state.SkipWithError("not four syllables a line");
  }
  state.counters["drawn_per_char"] = static_cast<double>(drawn) / 60;
  state.counters["slowest_step_ms"] = slowest;
}
BENCHMARK(BM_TypewriterAtTheLargestFont)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void InitializeList(RuntimeContext& c, clsLists& list) {
  list.InitializeList(c, {}, {}, nullptr, 0, 0, 177, 220, "·", true, nullptr, 0xFFFFFF, 0, 0xFFC0C0, 0x4080, 0xFFFF,
                      "굴림");
}

void BM_ListAddItems(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    clsLists list;
    InitializeList(s.c(), list);
    for (int i = 0; i < kItems; ++i) list.AddItem("물건 " + std::to_string(i), i % 4 ? "" : "x2");
    if (list.GetListsNumber() != kItems) state.SkipWithError("items missing");
  }
}
BENCHMARK(BM_ListAddItems)->Unit(benchmark::kMillisecond);

void BM_ListRemoveItems(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    state.PauseTiming();
    auto list = std::make_unique<clsLists>();
    InitializeList(s.c(), *list);
    for (int i = 0; i < kItems; ++i) list->AddItem("물건 " + std::to_string(i), i % 4 ? "" : "x2");
    state.ResumeTiming();
    for (int i = 0; i < kItems; ++i) list->RemoveItem(0);
    if (list->GetListsNumber() != -1) state.SkipWithError("items left");
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ListRemoveItems)->Unit(benchmark::kMillisecond);

}  // namespace
