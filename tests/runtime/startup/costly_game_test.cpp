// A game whose files are built to cost the most, played by the runtime's real loaders in a
// child held to the bound the runtime states beyond what it holds on a plain game (its picture
// budget, here small, beside its glyph bound), its peak of resident memory measured from the
// child's start (the address sanitizer's heap is reserved up front, so a limit on address space
// alone does not hold it): every picture slot a tiny file claiming a large picture, skins that
// size other windows, keyed checkerboard character sheets blitted and measured, every screen
// component's font at the largest size game.inf can give, the inventory and skill lists at the
// widest layout surfaces allow filled (1,000 items, 256 skills), and a map of the most NPCs. It
// plays on within the bound. Caught before: the glyphs of such fonts alone ran the child out of
// memory; the lists' pages and the characters' marks were charged nowhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/helpers/apply_font_style.h"
#include "platform/gfx/bmp.h"
#include "platform/gfx/opaque_runs.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/widgets/cls_tarvex_label.h"
#include "runtime/world/player_name.h"
#include "runtime/screen/weather.h"
#include "runtime/world/map_entry.h"
#include "runtime/widgets/message_windows.h"
#include "tests/platform/gfx/rle_stream.h"
#include "tests/runtime/startup/game_fixture.h"
#include "tests/support/limited_child.h"
#include "tests/support/hangul_text.h"
#include "tests/support/sound_samples.h"
#include "runtime/core/script_texts.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/sound/sound_effects.h"

namespace velna::runtime {
namespace {

using testing::GameFixture;

constexpr uint64_t kBudget = uint64_t{24} << 20;
constexpr uint64_t kMiB = uint64_t{1} << 20;
// Near the most characters a map's NPC table gives (32,759), and what each holds beside its
// pixels (its record, its state and its walk; about 6.5 KiB in this sanitized build).
constexpr int32_t kMostNpcs = 32000;
constexpr uint64_t kCharacterBytes = 8192;
// The widest list a surface allows.
constexpr int16_t kWidestList = 16384;

void WriteCostlyGame(GameFixture& f) {
  const std::vector<uint8_t> huge = testsupport::EmptyRleBmp(4096, 4096);  // 64 MiB at 32 bits, from 1 KB
  for (const char* slot : {"skins/charinfo.bmp", "skins/invntry.bmp", "skins/iteminfo.bmp", "skins/menua.bmp",
                           "skins/menub.bmp", "skins/main.bmp", "skins/msg.bmp", "skins/desc.bmp", "skins/Skills.bmp",
                           "skins/selction.bmp", "status.bmp", "mask.bmp", "itemicon.bmp", "radius.bmp", "cursor.bmp",
                           "faceskin.bmp", "faces.bmp", "itemimgs.bmp", "skillimg.bmp", "intrface.bmp"})
    f.h.game.Write(slot, huge);
  // Skins that fit the budget, so the windows they size are what passes it.
  const std::vector<uint8_t> skin = testsupport::EmptyRleBmp(1024, 1024);  // 4 MiB
  for (const char* slot : {"skins/charinfo.bmp", "skins/invntry.bmp", "skins/iteminfo.bmp", "skins/menua.bmp"})
    f.h.game.Write(slot, skin);
  const std::vector<uint8_t> board = testsupport::KeyedCheckerboard(1024, 512);
  for (int i = 0; i < 8; ++i) f.h.game.Write("chars/board" + std::to_string(i) + ".bmp", board);
  for (int i = 0; i < 20; ++i) f.h.game.Write("vscenes/storm" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".bmp", huge);
  GameInfoRecord info = f.DefaultSettings();
  for (ScreenComponentRecord& c : info.Components) {
    c.InUse = -1;  // as written: not replaced by the defaults
    c.FontSize = 32767;
  }
  info.Components[10].Width = info.Components[28].Width = kWidestList;  // the inventory, the skills
  f.Settings(info);
  // A sword to fill the inventory with (a kind that does not stack), and every skill slot learned.
  ItemRecord sword;
  sword.Name = "검";
  sword.Kind = 1;
  f.Items({sword});
  std::vector<SkillRecord> skills(PlayerRecord::kSkillSlots);
  PlayerRecord knight = GameFixture::Knight();
  for (size_t i = 0; i < skills.size(); ++i) knight.Skills[i] = skills[i].Name = "기술" + std::to_string(i);
  f.Skills(skills);
  f.Classes({knight});
  MapObjectPart crowd;
  crowd.NPCs.clear();
  for (int32_t i = 0; i < kMostNpcs; ++i) crowd.NPCs.push_back(GameFixture::Npc("군중", "board0.bmp", i % 200, i / 200));
  crowd.NPCCount = kMostNpcs;
  f.Map("crowd.map", 200, kMostNpcs / 200, crowd);
}

// What the game does with those files: it loads, opens the game menu, draws every component's
// text, blits and measures every sheet as each frame does, and plays the weather.
std::string Play(GameFixture& f, bool costly) {
  testsupport::ResetPeakResident();
  const uint64_t start = testsupport::ProcessStatusBytes("VmRSS:");
  RuntimeContext& ctx = f.ctx();
  ctx.DirectDraw.Pictures().SetBound(kBudget);
  f.Load();
  ShowMessageWindow(ctx, 1, 1, false);
  DrawMessageFrame(ctx);
  clsDirectDraw& back = *ctx.Screen.BackBuffer;
  const std::string syllables = testsupport::HangulSyllables(60);
  for (const ScreenComponentRecord& c : ctx.Game.GameInfo.Components) {
    gfx::FontSpec font;
    ApplyFontStyle(font, c);
    back.SettingFont(font);
    back.DrawText(0, 0, syllables.substr(0, 3 * 4));
    ctx.DirectDraw.Fonts().MeasureText(font, syllables);
  }
  for (int round = 0; round < 3; ++round)
    for (const auto& sheet : ctx.Engine.CharImageSurfaces) {
      if (!sheet || !sheet->Surface()) continue;
      back.BLTFast(*sheet, 0, 0, 640, 64, 0, 0, true);
      gfx::OpaqueBounds(*sheet->Surface(), {0, 0, 1024, 512});
    }
  LoadWeatherFrames(ctx, "storm");
  DrawWeather(ctx);
  if (costly) {
    for (int i = 0; i < 1000; ++i) AddItemToInventory(ctx, "0", "", nullptr, false, true);
    if (ctx.Widgets.InventoryList.GetListsNumber() < 999) return "the inventory list is not filled";
    if (ctx.Widgets.SkillList.GetListsNumber() < 255) return "the skill list is not filled";
    EnterMap(ctx, "crowd.map", true, false, false, false);
    if (ctx.Engine.Characters.size() < static_cast<size_t>(kMostNpcs)) return "the crowd did not come";
  }
  ctx.Calls.RenderFrame(ctx, false);
  const gfx::PictureBudget& budget = ctx.DirectDraw.Pictures();
  if (budget.InUse() > budget.Bound()) return "pictures past the budget: " + std::to_string(budget.InUse());
  if (ctx.DirectDraw.Fonts().GlyphBytesHeld() > gfx::kGlyphCacheBytes) return "glyphs past their bound";
  return "played " + std::to_string(testsupport::ProcessStatusBytes("VmHWM:") - start);
}

// Play in a child held to `bound` beyond its start; what its resident memory grew by at most,
// or why it did not play.
std::string PlayInChild(GameFixture& f, bool costly, uint64_t bound, uint64_t& grew) {
  const testsupport::ChildSaid child = testsupport::RunInLimitedChild(bound, [&] { return Play(f, costly); });
  if (!child.exited_ok || !child.said.starts_with("played ")) return child.said;
  grew = std::stoull(child.said.substr(7));
  return "played";
}

TEST(CostlyGame, PlaysOnWithinTheStatedBound) {
  // Beside what the runtime holds on a plain game: the pictures' budget and the glyphs' bound,
  // what the crowd's characters hold beside their pixels, and room for the decoders' work and
  // one glyph drawn unkept.
  const uint64_t bound = kBudget + gfx::kGlyphCacheBytes + kMostNpcs * kCharacterBytes + 16 * kMiB;
  GameFixture plain;
  uint64_t plain_grew = 0;
  ASSERT_EQ(PlayInChild(plain, false, uint64_t{1} << 30, plain_grew), "played");
  GameFixture costly;
  WriteCostlyGame(costly);
  uint64_t costly_grew = 0;
  ASSERT_EQ(PlayInChild(costly, true, plain_grew + bound, costly_grew), "played");
  std::fprintf(stderr, "the runtime held at most %llu MiB more on the costly game than on a plain one\n",
               static_cast<unsigned long long>((costly_grew - std::min(costly_grew, plain_grew)) / kMiB));
  EXPECT_LE(costly_grew, plain_grew + bound);
}

// Long texts full of the player-name mark under the longest name a script can build (a counter
// doubled sixteen times, 655,360 bytes), in a label as wide as a surface may be: the runtime
// holds no more than on the plain game's own name, within the same stated bound. Each label's
// text is bounded after the name is put in, and what passes a surface is left out and said.
std::string PlayLongTexts(GameFixture& f, const std::string& name) {
  testsupport::ResetPeakResident();
  const uint64_t start = testsupport::ProcessStatusBytes("VmRSS:");
  RuntimeContext& ctx = f.ctx();
  ctx.DirectDraw.Pictures().SetBound(kBudget);
  f.Load();
  SetPlayerName(ctx, name);
  std::string marks;
  for (int i = 0; i < 200; ++i) marks += "/@ ";
  gfx::FontSpec font;
  font.size = 12;
  clsDirectDraw& back = *ctx.Screen.BackBuffer;
  for (clsTarvexLabel* label : {&ctx.Widgets.DescriptLabel, &ctx.Widgets.ConvMsgLabels[0]}) {
    label->InitializeLabel(ctx, marks, &font, 0, 0, &back, 0, ctx.Engine.ColorKey, 0, 0, false, nullptr, 0,
                           kWidestList);
    label->Refresh();
  }
  const gfx::PictureBudget& budget = ctx.DirectDraw.Pictures();
  if (budget.InUse() > budget.Bound()) return "pictures past the budget: " + std::to_string(budget.InUse());
  return "played " + std::to_string(testsupport::ProcessStatusBytes("VmHWM:") - start);
}

std::string LongTextsInChild(GameFixture& f, const std::string& name, uint64_t bound, uint64_t& grew) {
  const testsupport::ChildSaid child =
      testsupport::RunInLimitedChild(bound, [&] { return PlayLongTexts(f, name); });
  if (!child.exited_ok || !child.said.starts_with("played ")) return child.said;
  grew = std::stoull(child.said.substr(7));
  return "played";
}

// A name of 655,360 bytes shown through 200 marks: the label holds its text to its bound.
TEST(CostlyGame, LongTextsOfPlayerNameMarksPlayWithinTheStatedBound) {
  const uint64_t bound = kBudget + gfx::kGlyphCacheBytes + 16 * kMiB;
  GameFixture plain;
  uint64_t plain_grew = 0;
  ASSERT_EQ(LongTextsInChild(plain, "기사", uint64_t{1} << 30, plain_grew), "played");
  GameFixture costly;
  std::string name = "가나다라마바사아자차";
  while (name.size() < 655360) name += name;
  uint64_t costly_grew = 0;
  ASSERT_EQ(LongTextsInChild(costly, name, plain_grew + bound, costly_grew), "played");
  std::fprintf(stderr, "the runtime held at most %llu MiB more on the long name than on a short one\n",
               static_cast<unsigned long long>((costly_grew - std::min(costly_grew, plain_grew)) / kMiB));
  EXPECT_LE(costly_grew, plain_grew + bound);
}

// The script texts a game's events keep, each store at its worst: a text of nearly 1 MiB (the
// most substitution makes of an argument) stored again and again in every counter and in every
// level of a nest of LINKTO whose ten or 254 arguments each hold it; one of nearly 60 KiB (an
// event's or a label's name can be no longer) in the event names of thousands of timers and in
// thousands of labels; and a looping sound played under ever new spellings. What they keep is charged to the script-text account, so the runtime holds no more
// than the account and some working room beyond a run of the same events that store nothing.
struct ScriptRow {
  const char* name;
  std::vector<EventRecord> events;  // the first is run
};

std::string CostlyLines(std::initializer_list<std::string_view> lines) {
  std::string s;
  for (std::string_view l : lines) s += std::string(l) + "\r\n";
  return s;
}

// A loop of `passes` passes over `body` at the label `top`, counted in `counter` from 1.
std::string CostlyLoop(std::string_view body, int passes, std::string_view counter = "L1", std::string_view top = "top") {
  const std::string c(counter), t(top);
  return CostlyLines({"SETCNT " + c + ", 1", "; " + t, body, "CNTOPS " + c + ", +1",
                "IF GETCNT(" + c + ") < " + std::to_string(passes) + " THEN", "GOTO " + t, "ENDIF"});
}

std::vector<ScriptRow> ScriptRows() {
  std::string ten = "LINKTO deeper";
  for (int i = 0; i < 10; ++i) ten += ", %P0";
  std::string all = "LINKTO widest";
  for (int i = 0; i < 254; ++i) all += ", %P0";
  return {
      {"counters", {{"fill", "", CostlyLoop("SETCNT P%L1, %P0", 512) + CostlyLoop("SETCNT L%L0, %P0", 32, "L0", "locals")}}},
      {"timers", {{"fill", "", CostlyLoop("TIMER %P1%L1, 1000", 2000)}}},
      {"labels", {{"fill", "", CostlyLoop("; %P1%L1", 2000)}}},
      {"nesting", {{"fill", "", CostlyLoop("LINKTO deeper", 20) + CostlyLoop("LINKTO widest", 20, "L1", "wide")},
                   {"deeper", "", ten + "\r\n"},
                   {"widest", "", all + "\r\n"}}},
      {"sound spellings", {{"fill", "", CostlyLines({"SETCNT P2, loop.wav"}) + CostlyLoop("SETCNT P2, %P2.\r\nPLAYFX %P2, TRUE", 5000)}}},
  };
}

std::string PlayScripts(GameFixture& f, const ScriptRow* row) {
  testsupport::ResetPeakResident();
  const uint64_t start = testsupport::ProcessStatusBytes("VmRSS:");
  RuntimeContext& ctx = f.ctx();
  ctx.DirectDraw.Pictures().SetBound(kBudget);
  InitDirectSound(ctx);
  f.Load();
  // The longest text substitution makes, a little short so a number may follow it.
  if (!ctx.ScriptTexts.Keep(ctx.Game.GlobalCounters[0], std::string(kMaxArgumentBytes - 16, 'x'), "a test's text") ||
      !ctx.ScriptTexts.Keep(ctx.Game.GlobalCounters[1], std::string(60 * 1024 - 16, 'n'), "a test's text"))
    return "no room for the first texts";
  if (row) {
    ctx.Game.BackupPublicEvents.clear();
    for (const EventRecord& e : row->events) ctx.Game.BackupPublicEvents.push_back(e);
    ctx.Game.BackupPublicEventCount = static_cast<int32_t>(row->events.size());
    // The sanitizer keeps what the lines free aside; given back as the allocator would.
    int lines = 0;
    ctx.Interpreter.OnLineRead = [&](RuntimeContext&) {
      if (++lines % 8 == 0) testsupport::GiveBackFreedMemory();
    };
    ctx.Calls.RunEvent(ctx, row->events.front().Name, RunEventArgs{});
    const ScriptTextAccount& texts = ctx.ScriptTexts;
    if (texts.InUse() > texts.Bound()) return "script texts past the account: " + std::to_string(texts.InUse());
  }
  return "played " + std::to_string(testsupport::ProcessStatusBytes("VmHWM:") - start);
}

std::string ScriptsInChild(GameFixture& f, const ScriptRow* row, uint64_t bound, uint64_t& grew) {
  const testsupport::ChildSaid child = testsupport::RunInLimitedChild(bound, [&] { return PlayScripts(f, row); });
  if (!child.exited_ok || !child.said.starts_with("played ")) return child.said;
  grew = std::stoull(child.said.substr(7));
  return "played";
}

TEST(CostlyGame, ScriptStoresAtTheirWorstPlayWithinTheStatedBound) {
  const uint64_t bound = kScriptTextBound + 16 * kMiB;
  const std::string wav = testsupport::AsText(testsupport::SilentWav(22050, 1));
  GameFixture plain;
  plain.h.WriteFile("sounds/loop.wav", wav);
  uint64_t plain_grew = 0;
  ASSERT_EQ(ScriptsInChild(plain, nullptr, uint64_t{1} << 30, plain_grew), "played");
  for (const ScriptRow& row : ScriptRows()) {
    SCOPED_TRACE(row.name);
    GameFixture costly;
    costly.h.WriteFile("sounds/loop.wav", wav);
    uint64_t costly_grew = 0;
    ASSERT_EQ(ScriptsInChild(costly, &row, plain_grew + bound, costly_grew), "played");
    std::fprintf(stderr, "%s: the runtime held at most %llu MiB more than without the script (%llu and %llu MiB)\n", row.name,
                 static_cast<unsigned long long>((costly_grew - std::min(costly_grew, plain_grew)) / kMiB),
                 static_cast<unsigned long long>(costly_grew / kMiB), static_cast<unsigned long long>(plain_grew / kMiB));
    EXPECT_LE(costly_grew, plain_grew + bound);
  }
}

}  // namespace
}  // namespace velna::runtime
