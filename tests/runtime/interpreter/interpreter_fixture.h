#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/random/scripted_random.h"
#include "tests/runtime/core/runtime_harness.h"
#include "tests/runtime/kept_texts.h"

namespace velna::runtime::testing {

// A runtime for scripts: the harness's doubles, a game folder for the error logs, the
// local time fixed at 14 May 15:07 (the harness's), a scripted random source, and helpers that add events,
// characters and a small map. Boxes must be expected (h.boxes.Expect) like any other.
struct InterpreterFixture {
  InterpreterFixture();
  ~InterpreterFixture();

  RuntimeContext& Ctx() { return *h.ctx; }

  // Lines joined with CR LF (no break after the last one).
  static std::string Script(std::initializer_list<std::string_view> lines);
  void MapEvent(std::string name, std::string script);
  void PublicEvent(std::string name, std::string script);
  // RunEvent without parameters unless given.
  bool Run(const std::string& name, std::vector<std::string> params = {}, std::string me = {},
           std::string him = {});
  // Adds a map event "t" with the lines and runs it.
  bool RunLines(std::initializer_list<std::string_view> lines);

  TextSlot L(size_t i) { return {Ctx(), Ctx().Map.LocalCounters[i]}; }
  TextSlot P(size_t i) { return {Ctx(), Ctx().Game.GlobalCounters[i]}; }

  // A map view of w x h tiles bound as the current map.
  void MakeMap(int16_t w, int16_t h);
  // A character in slot `index` (slots grow as needed) at fine (x, y), named.
  clsCharacters& AddCharacter(size_t index, std::string name, int32_t x = 0, int32_t y = 0,
                              uint8_t crash_x = 0, uint8_t crash_y = 0);
  void AddNpcRecord(std::string name);

  // The lines of trgg_err.log or func_err.log, decoded; empty when there is none.
  std::vector<std::string> LogLines(bool function_log = false) const;
  // The texts of the boxes shown so far.
  std::vector<std::string> BoxTexts() const;
  // Answers the next n boxes with OK.
  void ExpectBoxes(int n);

  RuntimeHarness h{false};
  sys::FixedLocalTime& wall = h.local_time;
  ScriptedRandom random{{0.0}};
  std::unique_ptr<clsDirectDraw> tile_sheet;
};

}  // namespace velna::runtime::testing
