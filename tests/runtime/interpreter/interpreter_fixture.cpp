/*
 * Builds the world a script test needs and collects what the script leaves behind. MapEvent and
 * PublicEvent fill the event tables, Run hands a named event to the runner, and LogLines and
 * BoxTexts read back the errors it reported. MakeMap and AddCharacter are for scripts that need a
 * scene, with the map made first because characters take its pointer. Everything shares the one
 * context owned by the harness, which the destructor takes apart in a fixed order.
 */
#include "tests/runtime/interpreter/interpreter_fixture.h"

#include <gtest/gtest.h>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/text/cp949.h"
#include "runtime/interpreter/event_log.h"
#include "runtime/interpreter/event_runner.h"

namespace velna::runtime::testing {

InterpreterFixture::InterpreterFixture() {
  RuntimeContext& ctx = Ctx();
  ctx.Run.GamePath = h.game.Path();
  // The engine keeps a bare pointer to a member of this fixture.
  ctx.Engine.Random = &random;
  ctx.Map.BackupLocalEvents.clear();
  ctx.Game.BackupPublicEvents.clear();
}

// The harness is the first member and so is destroyed last, after tile_sheet. Without this body
// the characters and the map in its context would outlive the sheet they were given.
InterpreterFixture::~InterpreterFixture() {
  // Characters refer to the map view; let them go first.
  Ctx().Engine.Characters.clear();
  // The engine's pointer does not own the map, so it is cleared before the owner frees it.
  Ctx().Engine.MapLayer = nullptr;
  Ctx().Map.MapLayer.reset();
}

std::string InterpreterFixture::Script(std::initializer_list<std::string_view> lines) {
  std::string s;
  for (std::string_view l : lines) {
    // The break is added only once there is text, so an empty first line vanishes: {"", "A"} gives
    // just "A", and later lines move up by one.
    if (!s.empty()) s += "\r\n";
    s += l;
  }
  return s;
}

void InterpreterFixture::MapEvent(std::string name, std::string script) {
  auto& m = Ctx().Map;
  m.BackupLocalEvents.push_back({std::move(name), "", std::move(script)});
  // The count is kept beside the table and has to follow its size after each addition.
  m.BackupLocalEventCount = static_cast<int32_t>(m.BackupLocalEvents.size());
}

void InterpreterFixture::PublicEvent(std::string name, std::string script) {
  auto& g = Ctx().Game;
  g.BackupPublicEvents.push_back({std::move(name), "", std::move(script)});
  g.BackupPublicEventCount = static_cast<int32_t>(g.BackupPublicEvents.size());
}

bool InterpreterFixture::Run(const std::string& name, std::vector<std::string> params,
                             std::string me, std::string him) {
  // Calls the runner directly, so it works whether or not the context's call table has RunEvent
  // set.
  return RunEvent(Ctx(), name, {std::move(params), std::move(me), std::move(him)});
}

bool InterpreterFixture::RunLines(std::initializer_list<std::string_view> lines) {
  // The name is the same on every call, so a second call leaves two events named "t" in the table.
  // A test with several scripts can name them through MapEvent.
  MapEvent("t", Script(lines));
  return Run("t");
}

void InterpreterFixture::MakeMap(int16_t w, int16_t h_tiles) {
  RuntimeContext& ctx = Ctx();
  // Replaces any earlier sheet. The map and the characters get it as a bare pointer, so a new map
  // belongs before the characters are added.
  tile_sheet = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs tiles;
  tiles.Width = 256;
  tiles.Height = 128;
  tile_sheet->InitializeSurface(&ctx.DirectDraw, tiles);
  ctx.Map.MapLayer = std::make_unique<clsLayer5>(ctx.Engine);
  ctx.Map.MapLayer->Initialize("", nullptr, nullptr, nullptr, nullptr, 32, "맵", tile_sheet.get());
  ctx.Map.MapLayer->ClipWidth(640);
  ctx.Map.MapLayer->ClipHeight(480);
  ctx.Map.MapLayer->MakeEmptyTiles(w, h_tiles);
  ctx.Engine.MapLayer = ctx.Map.MapLayer.get();
}

clsCharacters& InterpreterFixture::AddCharacter(size_t index, std::string name, int32_t x,
                                                int32_t y, uint8_t crash_x, uint8_t crash_y) {
  RuntimeContext& ctx = Ctx();
  auto& chars = ctx.Engine.Characters;
  // Slots skipped by a higher index stay null.
  if (chars.size() <= index) chars.resize(index + 1);
  chars[index] = std::make_unique<clsCharacters>(ctx.Engine);
  chars[index]->Initialize(name, "", ctx.Map.MapLayer.get(), x, y, tile_sheet.get(), true, 2, 2,
                           crash_x, crash_y, static_cast<int16_t>(index));
  // Without MakeMap the character is created with a null map and a null sheet, and there is
  // nothing to bind it to.
  if (ctx.Map.MapLayer) {
    ctx.Map.MapLayer->SetBindingCharacters(static_cast<int32_t>(chars.size()), chars);
  }
  return *chars[index];
}

void InterpreterFixture::AddNpcRecord(std::string name) {
  auto& m = Ctx().Map;
  // A count of 0 means that records already in the table are not in use; dropping them puts the
  // first added NPC at index 0.
  if (m.NPCCount == 0) m.NPCs.clear();
  m.NPCs.emplace_back();
  m.NPCs.back().Name = std::move(name);
  m.NPCCount = static_cast<int32_t>(m.NPCs.size());
}

std::vector<std::string> InterpreterFixture::LogLines(bool function_log) const {
  std::vector<std::string> lines;
  auto path = h.game.Path() / std::string(function_log ? kFunctionLogFile : kCommandLogFile);
  if (!std::filesystem::exists(path)) return lines;
  auto bytes = h.game.Read(path.filename().string());
  std::string text = text::FromCp949(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    // An unfinished last line fails the test but is still returned, so the caller's own checks can
    // show its text.
    EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> InterpreterFixture::BoxTexts() const {
  std::vector<std::string> texts;
  for (const auto& b : h.boxes.Shown()) texts.push_back(b.text);
  return texts;
}

void InterpreterFixture::ExpectBoxes(int n) {
  // The answers are queued, so this has to come before the script that shows the boxes.
  for (int i = 0; i < n; ++i) h.boxes.Expect(ui::MsgAnswer::Ok);
}

}  // namespace velna::runtime::testing
