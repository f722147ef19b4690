// Map entry: NPCs with their sheets, facings, movement and representative stats; locations
// tagged; the player kept; the loading event once; the title; sheets; remembered states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/map/map_option.h"
#include "platform/sys/program_end.h"
#include "runtime/screen/render_frame.h"
#include "runtime/world/map_change.h"
#include "runtime/world/map_entry.h"
#include "runtime/world/map_states.h"
#include "runtime/widgets/cls_tarvex_label.h"
#include "runtime/world/timers.h"
#include "tests/runtime/startup/game_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/runtime/kept_texts.h"

namespace velna::runtime {
namespace {

using testing::GameFixture;

// Builds small maps with the game fixture, enters them through EnterMap, MoveMapAll or
// EnterCurrentCell, and checks what the runtime context, the character list, the map grid, the log
// and the message boxes then hold. The constructor loads the game and replaces the RunEvent call
// with one that only records event names in runs, so a test can tell which loading events fired
// and how often. A test must write its maps before entering them, and must queue an answer with
// boxes.Expect before an entry that will show a box. RememberedMap builds on this fixture to leave
// a populated map and return to it.
struct MapEntry : ::testing::Test {
  MapEntry() {
    f.Load();
    ctx().Calls.RunEvent = [this](RuntimeContext&, const std::string& e, const RunEventArgs&) {
      runs.push_back(e);
      return true;
    };
  }
  RuntimeContext& ctx() { return f.ctx(); }
  // Slots 0 to 7 belong to the player side, so NPC i of the map is Char(8 + i). The checked at()
  // makes a missing character throw instead of reading past the list.
  clsCharacters& Char(size_t i) { return *ctx().Engine.Characters.at(i); }

  GameFixture f;
  std::vector<std::string> runs;
};

TEST_F(MapEntry, NPCsBecomeCharactersAfterThePlayerSlots) {
  MapObjectPart m;
  NPCRecord still = GameFixture::Npc("촌장", "BAT.bmp", 12, 14);
  still.InitDirection = 3;
  still.SkipRate = 4;
  still.LightRadius = 2;
  // Only the active crash event is set here, while the walker below gets CrashEvent. The HaveCrash
  // checks further down rely on this difference.
  still.SurveyEvent = "말";
  still.ActiveCrashEvent = "부딪힘";
  NPCRecord walker = GameFixture::Npc("소녀", "", 20, 6);
  walker.MoveType = 5;
  walker.MovementPattern = {"W 4", "X"};
  walker.PatternLineCount = 2;
  walker.Visible = false;
  walker.CrashEvent = "닿음";
  NPCRecord foe = GameFixture::Npc("박쥐", "ghost.bmp", 4, 20);
  foe.MoveType = 3;
  foe.Hostile = true;
  foe.SkillName = "베기";
  foe.SelfCrash = true;
  m.NPCs = {still, walker, foe};
  m.NPCCount = 3;
  f.Map("town.map", 12, 10, m);
  f.h.boxes.Expect(ui::MsgAnswer::Ok);  // ghost.bmp is no sheet
  EnterMap(ctx(), "town.map", true, false, false, false);

  // Eight player slots plus three NPCs. This is an ASSERT because the Char(8) to Char(10) lookups
  // below need all of them.
  ASSERT_EQ(ctx().Engine.Characters.size(), 11u);
  EXPECT_EQ(ctx().Map.MapLayer->BoundCharacterCount(), 11);
  const auto& sheets = ctx().Engine.CharImageSurfaces;  // bat, dumchar, Hero
  clsCharacters& a = Char(8);
  EXPECT_EQ(a.Name(), "촌장");
  // The record says "BAT.bmp" and still gets the bat sheet, so sheet names match without regard to
  // case, while ImageName keeps the spelling of the record.
  EXPECT_EQ(a.GetCharImage(), sheets[0].get());
  EXPECT_EQ(a.ImageName(), "BAT.bmp");
  EXPECT_EQ((std::array<int32_t, 2>{a.X(), a.Y()}), (std::array<int32_t, 2>{12, 14}));
  EXPECT_EQ(a.Direction(), 3);
  EXPECT_EQ(a.MoveType(), 0);
  EXPECT_EQ(a.SkipRate(), 4);
  EXPECT_EQ(a.Index(), 8);
  EXPECT_EQ(a.Radius(), 2);
  EXPECT_TRUE(a.Visible());
  EXPECT_TRUE(a.Field1());
  EXPECT_FALSE(a.Field3());
  // An ActiveCrashEvent alone does not count as a crash event; the walker, which has a CrashEvent,
  // reports true.
  EXPECT_FALSE(a.HaveCrash());
  EXPECT_EQ(ctx().Map.MapLayer->GetChar(13, 14), 8) << "visible NPCs stand on the grid";

  clsCharacters& b = Char(9);
  EXPECT_EQ(b.GetCharImage(), sheets[1].get()) << "no sheet name: dumchar.bmp";
  EXPECT_EQ(b.MoveType(), 5);
  std::vector<std::string> pattern;
  b.GetMovementPattern(pattern);
  EXPECT_EQ(pattern, (std::vector<std::string>{"W 4", "X"}));
  EXPECT_FALSE(b.Visible());
  EXPECT_TRUE(b.HaveCrash());
  EXPECT_EQ(ctx().Map.MapLayer->GetChar(21, 6), -1) << "an invisible NPC is off the grid";

  clsCharacters& c = Char(10);
  EXPECT_EQ(c.GetCharImage(), sheets[0].get()) << "an unknown sheet: the first, after a warning";
  EXPECT_EQ(c.ImageName(), "ghost.bmp");
  EXPECT_TRUE(c.Field3());
  EXPECT_TRUE(c.SelfCrash());
  // One hostile NPC among the three is enough to set the flag for the whole map.
  EXPECT_TRUE(ctx().Map.MapHasHostiles);
  // Exactly one box: the empty sheet name of the walker falls back silently, and only the unknown
  // ghost.bmp warns.
  ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
  EXPECT_NE(f.h.boxes.Shown()[0].text.find("ghost.bmp"), std::string::npos);
}

TEST_F(MapEntry, RepresentativeStatsFollowThePlayersLevel) {
  DelegateTable sets;
  // Sets are looked up by player level and then tier, so this fills the one for level 7, tier 2.
  // The values run in the order skip rate, experience, money, vital, offense, defense, attack
  // interval, range, move interval.
  DelegateRecord& d = *sets.Find(7, 2);
  d = {6, 70, 80, 40, 9, 8, 25, 3, 2, {}};
  f.Delegates(sets);
  // The fixture constructor has already loaded the game, so it is loaded again to take in the sets
  // just written.
  f.Load();
  MapObjectPart m;
  NPCRecord tier2 = GameFixture::Npc("강적", "bat.bmp", 4, 4);
  tier2.DelegateTier = 2;
  // Differs from the 6 in the set, so the checks can tell a replaced skip rate from one that was
  // left alone.
  tier2.SkipRate = 1;
  NPCRecord unset = GameFixture::Npc("보통", "bat.bmp", 12, 4);
  unset.DelegateTier = 3;  // set (7, 3) was never filled in
  NPCRecord beyond = GameFixture::Npc("이상", "bat.bmp", 20, 4);
  beyond.DelegateTier = 6;
  m.NPCs = {tier2, unset, beyond};
  m.NPCCount = 3;
  f.Map("town.map", 12, 10, m);
  // The filled set is keyed by level 7. At another player level no NPC would find it, and the
  // failures below would point at the wrong cause.
  ASSERT_EQ(ctx().Game.PlayerRecords[0].Level, 7);
  EnterMap(ctx(), "town.map", true, false, false, false);

  const NPCRecord& r = ctx().Map.NPCs[0];
  EXPECT_EQ(r.Level, 7);
  EXPECT_EQ(r.SkipRate, 6);
  // The character must carry the replaced rate too, 6 and not the 1 written in the map, so the
  // record and the character agree.
  EXPECT_EQ(Char(8).SkipRate(), 6);
  EXPECT_EQ(r.Experience, 70);
  EXPECT_EQ(r.Money, 80);
  EXPECT_EQ(r.Vital, 40);
  EXPECT_EQ(r.CurrentVital, 40);
  EXPECT_EQ(r.Offense, 9);
  EXPECT_EQ(r.Defense, 8);
  EXPECT_EQ(r.AttackInterval, 25);
  EXPECT_EQ(r.Range, 3);
  EXPECT_EQ(r.MoveInterval, 2);
  EXPECT_EQ(ctx().Map.NPCs[1].Vital, 5) << "an unfilled set leaves the NPC's own";
  EXPECT_EQ(ctx().Map.NPCs[2].Vital, 5);
  // The tier beyond the table is reported with the NPC's index in the map, 2, not with its
  // character index, 10.
  EXPECT_EQ(testing::CountLog(f.h, "NPC 2 keeps its own stats: tier 6 at player level 7"), 1);
}

TEST_F(MapEntry, LocationsTagTheirCellsALaterOneWinning) {
  MapObjectPart m;
  // The first two share a cell to show which one wins, and the last lies beyond the map's edge.
  m.Locations = {{4, 6, "", "a", ""}, {4, 6, "", "b", ""}, {10, 2, "", "c", ""}, {40, 2, "", "far", ""}};
  m.LocationCount = 4;
  f.Map("town.map", 12, 10, m);
  EnterMap(ctx(), "town.map", true, false, false, false);
  const clsLayer5& map = *ctx().Map.MapLayer;
  // A tag is the location's index plus one, which leaves 0 for a cell without a location. Cell (4,
  // 6) is claimed by indexes 0 and 1; the later one wins, giving 1 + 1 = 2.
  EXPECT_EQ(map.GetTileTag(4, 6, 2), 2);
  EXPECT_EQ(map.GetTileTag(10, 2, 2), 3);
  EXPECT_EQ(map.GetTileTag(5, 6, 2), 0);
  // The location outside the map tags no cell but keeps its place in the list, so the indexes of
  // the others do not shift.
  EXPECT_EQ(ctx().Entry.LocationCount, 4);
  EXPECT_EQ(ctx().Engine.Locations.size(), 4u);
  EXPECT_EQ(testing::CountLog(f.h, "location 3 at (40, 2) lies outside the map"), 1);
}

TEST_F(MapEntry, ThePlayerIsKeptAcrossMapsAndTheLoadingEventRunsOnce) {
  MapObjectPart town;
  town.MapEventHeader.MapLoadingEvent = "도착";
  town.NPCs = {GameFixture::Npc("a", "bat.bmp", 4, 4), GameFixture::Npc("b", "bat.bmp", 8, 4)};
  town.NPCCount = 2;
  f.Map("town.map", 12, 10, town);
  f.Map("field.map", 20, 20, MapObjectPart{});
  // Raw pointers are kept so that the checks after two entries can prove the same objects are
  // still in the slots, not equal copies.
  clsCharacters* player = ctx().Engine.Characters[0].get();
  clsCharacters* other = ctx().Engine.Characters[5].get();
  // A value other than "0" is needed to see that entering a map resets the local counters.
  testing::Put(ctx(), ctx().Map.LocalCounters[3], "9");

  // The third argument is false here, which lets the loading event run; most entries in these
  // tests pass true to keep it out.
  EnterMap(ctx(), "town.map", false, false, false, false);
  EXPECT_EQ(runs, std::vector<std::string>{"도착"});
  EXPECT_EQ(ctx().Map.LocalCounters[3], "0");
  EXPECT_EQ(ctx().Map.CurrentMapName, "town.map");
  EXPECT_EQ(ctx().Map.CurrentMapTitle, "마을");

  EnterMap(ctx(), "field.map", true, false, false, false);
  EXPECT_EQ(runs.size(), 1u) << "no loading event when skipped";
  // The two NPCs of town.map are gone again: the list shrinks from ten to eight.
  EXPECT_EQ(ctx().Engine.Characters.size(), 8u) << "a map without NPCs keeps the eight player slots";
  EXPECT_EQ(ctx().Map.MapLayer->BoundCharacterCount(), 8);
  EXPECT_EQ(ctx().Engine.Characters[0].get(), player);
  EXPECT_EQ(ctx().Engine.Characters[5].get(), other);
  EXPECT_EQ(player->X(), 10);
  EXPECT_EQ(player->Y(), 10);
  EXPECT_EQ(player->CurrentAnimationIndex(), -1);
}

TEST_F(MapEntry, TheTitleShowsWhenTheMapAsks) {
  MapObjectPart m;
  m.MapOption = map_option::kShowTitle;
  f.Map("town.map", 12, 10, m, "고요한 마을");
  EnterMap(ctx(), "town.map", true, false, false, false);
  // A reference to the live state, so the later checks see what each ShowMapTitle or EnterMap call
  // did to it.
  const LocationLabelState& label = ctx().Entry.LocationLabel;
  EXPECT_TRUE(label.Visible);
  EXPECT_EQ(label.Caption, "고요한 마을");
  EXPECT_EQ(label.Y, 7) << "component 1's defaults";
  const int32_t width = ctx().Widgets.LocationLabel.Width();
  EXPECT_GT(width, 0) << "laid out in component 1's font";
  // The middle of 210 and 440 is 325. A width of 100 gives X 275; a width of 101 gives 274.5,
  // which nearbyint in its default mode rounds to the even 274, so the expectation must round the
  // same way as the layout.
  EXPECT_EQ(label.X, static_cast<int32_t>(std::nearbyint(325 - width / 2.0))) << "centred over 210 .. 440";
  EXPECT_EQ(label.ForeColor, 0x80FF);
  EXPECT_EQ(label.BackGroundColor, 0x4080);

  ShowMapTitle(ctx(), "_");
  EXPECT_FALSE(label.Visible);
  EXPECT_EQ(label.Caption, "고요한 마을") << "\"_\" only hides";
  // Unlike "_", an empty title is a real one: the label is shown with an empty caption.
  ShowMapTitle(ctx(), "");
  EXPECT_TRUE(label.Visible);
  EXPECT_EQ(label.Caption, "");

  // Hidden by hand first, because the call above left it visible. The check then asks only whether
  // an entry without the option turns the label on.
  ctx().Entry.LocationLabel.Visible = false;
  f.Map("field.map", 12, 10, MapObjectPart{}, "들판");
  EnterMap(ctx(), "field.map", true, false, false, false);
  EXPECT_FALSE(label.Visible) << "option 0 shows no title";
}

// A title longer than the frame drawn for it (component 1's width) is cut there with dots and
// stays inside it, whichever way it is aligned; the caption, which a saved game keeps, stays whole.
TEST_F(MapEntry, ALongTitleIsCutToItsFrame) {
  const std::string title = "아주 아주 긴 이름을 가진 고요한 바닷가 마을의 북쪽 숲 속 오두막";
  MapObjectPart m;
  m.MapOption = map_option::kShowTitle;
  f.Map("town.map", 12, 10, m, title);
  // A reference into the loaded game info, so each new Align takes effect at the next entry
  // without loading the game again.
  ScreenComponentRecord& frame = ctx().Game.GameInfo.Components[1];
  for (const int16_t align : {0, 1, 2}) {
    SCOPED_TRACE(align);
    frame.Align = align;
    EnterMap(ctx(), "town.map", true, false, false, false);
    const LocationLabelState& label = ctx().Entry.LocationLabel;
    const clsTarvexLabel& drawn = ctx().Widgets.LocationLabel;
    EXPECT_EQ(label.Caption, title);
    ASSERT_EQ(drawn.Lines().size(), 1u);
    EXPECT_TRUE(drawn.Lines()[0].ends_with("...")) << drawn.Lines()[0];
    // With the three dots taken off, what remains must be the beginning of the title, so nothing
    // is dropped from the front or the middle.
    EXPECT_TRUE(title.starts_with(drawn.Lines()[0].substr(0, drawn.Lines()[0].size() - 3)));
    // A lower bound is needed: a label cut to the dots alone would pass the other checks.
    EXPECT_GT(drawn.Width(), frame.Width / 2) << "cut no shorter than needed";
    // Together with the next check this keeps both edges inside the frame for each alignment, so
    // the position must come from the width after the cut, not from that of the whole title.
    EXPECT_GE(label.X, frame.X);
    EXPECT_LE(label.X + drawn.Width(), frame.X + frame.Width);
  }
  // A title that fits is shown whole.
  ShowMapTitle(ctx(), "숲");
  EXPECT_EQ(ctx().Widgets.LocationLabel.Lines().at(0), "숲");
}

TEST_F(MapEntry, ASheetIsReloadedOnlyWhenItsNameChanges) {
  MapObjectPart cave;
  // Padded with blanks and with its extension in capitals; after the entry the name is expected as
  // plain "Cave.bmp".
  cave.MapChipFile = "Cave.BMP      ";
  f.Map("cave.map", 8, 8, cave);
  MapObjectPart cave2;
  cave2.MapChipFile = "cave.bmp";
  f.Map("cave2.map", 8, 8, cave2);
  MapObjectPart odd;
  odd.MapChipFile = "..\\Cave.bmp";
  f.Map("odd.map", 8, 8, odd);
  clsDirectDraw& sheet = ctx().Map.MapLayer->GetTileImageSurface();
  // Reads one pixel of the layer's sheet to tell which picture is loaded. The DC is released
  // before returning so that the surface is free for the next load.
  auto pixel = [&] {
    const uint32_t p = sheet.GetDC()->GetPixel(0, 0);
    sheet.ReleaseDC();
    return p;
  };
  // The sheet loaded at the start, kept to compare with Cave.bmp and with the fallback at the end.
  const uint32_t mapchips = pixel();

  EnterMap(ctx(), "cave.map", true, false, false, false);
  EXPECT_EQ(ctx().Map.MapChipFile, "Cave.bmp");
  const uint32_t cave_pixel = pixel();
  EXPECT_NE(cave_pixel, mapchips);

  // The file on disk now differs from the sheet in memory, so an unchanged pixel after the next
  // entry proves the file was not read.
  f.Picture("Cave.bmp", 64, 64, 7);  // would show if it were read again
  EnterMap(ctx(), "cave2.map", true, false, false, false);
  EXPECT_EQ(pixel(), cave_pixel) << "cave.bmp after Cave.bmp reloads nothing";

  EnterMap(ctx(), "odd.map", true, false, false, false);
  EXPECT_EQ(ctx().Map.MapChipFile, "mapchips.bmp") << "a sheet outside the game folder is refused";
  // Falling back is a change of name from Cave.bmp, so the default sheet really is loaded again,
  // not just named.
  EXPECT_EQ(pixel(), mapchips);
}

// A map's sheet that cannot be read leaves every tile black: the log names it, once for each
// entry that loads it (caught before: not a word).
TEST_F(MapEntry, ASheetThatCannotBeReadIsNamedInTheLog) {
  MapObjectPart cave;
  cave.MapChipFile = "Cave.bmp";
  f.Map("cave.map", 8, 8, cave);
  f.Map("town.map", 8, 8, MapObjectPart{});
  const std::filesystem::path path = f.Folder() / "Cave.bmp";
  // Half the file keeps its beginning but lacks picture data, so it is found and opened but cannot
  // be decoded.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
  const std::string said = path.string() +
                           ": the picture is damaged: its sizes or its data do not fit the file; the game plays "
                           "without this picture";
  EnterMap(ctx(), "cave.map", true, false, false, false);
  EXPECT_EQ(testing::CountLog(f.h, said), 1) << f.h.log.str();
  for (int frame = 0; frame < 3; ++frame) RenderFrame(ctx(), false);
  EXPECT_EQ(testing::CountLog(f.h, said), 1) << "one line for the load, none for the frames";
  // Going through town.map changes the sheet in between, so cave.map has to load its own again.
  // The failed load must not be remembered as a reason to stay silent.
  EnterMap(ctx(), "town.map", true, false, false, false);
  EnterMap(ctx(), "cave.map", true, false, false, false);
  EXPECT_EQ(testing::CountLog(f.h, said), 2) << "loaded again, failed again";
  // A damaged map sheet is reported in the log alone; no answer was queued because the player is
  // not to be interrupted.
  EXPECT_TRUE(f.h.boxes.Shown().empty());
}

TEST_F(MapEntry, AMapNameOutsideTheMapsFolderEndsWithTheMissingMapBox) {
  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  // The name climbs out of the maps folder, and the entry ends the program as it would for a map
  // that does not exist. The box repeats the name as it was given.
  EXPECT_THROW(EnterMap(ctx(), "..\\town.map", true, false, false, false), sys::ProgramEnd);
  ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
  EXPECT_EQ(f.h.boxes.Shown()[0].text, "맵이 없습니다 : ..\\town.map");
}

// "maps" as a link to a folder outside the game: the map there is not read, and the end
// says which link was refused. MOVEMAP's check finds no such map either.
TEST_F(MapEntry, AMapsLinkLeadingOutOfTheGameIsRefusedAndNamed) {
  f.Map("town.map", 12, 10, MapObjectPart{}, "마을");
  testsupport::TempDir outside;
  // The folder is moved, not deleted, so town.map can still be reached through the link. The entry
  // must therefore fail because of the link and not because the file is missing.
  std::filesystem::rename(f.Folder() / "maps", outside / "maps");
  std::filesystem::create_directory_symlink(outside / "maps", f.Folder() / "maps");
  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  // A plain try block instead of EXPECT_THROW, because the exit code of the caught ProgramEnd is
  // checked as well.
  try {
    EnterMap(ctx(), "town.map", true, false, false, false);
    ADD_FAILURE() << "the map was entered";
  } catch (const sys::ProgramEnd& end) {
    EXPECT_EQ(end.ExitCode(), 1);
  }
  ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
  // rfind with position 0 tests for a prefix: the message must name the link and the arrow, while
  // the exact spelling of the target is left open.
  EXPECT_EQ(f.h.boxes.Shown()[0].text.rfind("게임 폴더 밖을 가리키는 링크는 쓰지 않습니다 : " +
                                                 (f.Folder() / "maps").string() + " -> ",
                                             0),
            0u)
      << f.h.boxes.Shown()[0].text;
  // The title would have been set from the map, so its absence shows that the map behind the link
  // was not taken in.
  EXPECT_NE(ctx().Map.CurrentMapTitle, "마을");
}

// Two hostile NPCs and one friend on a map that restores its NPCs.
struct RememberedMap : MapEntry {
  // Enters town.map at once, so each test starts with the hostiles at Char(8) and Char(9) and the
  // friend at Char(10). The second map has no NPCs and serves as the place to go.
  RememberedMap() {
    MapObjectPart m;
    m.MapOption = map_option::kRestoreNPCs;
    m.MapEventHeader.AllKilledEvent = "전멸";
    NPCRecord foe = GameFixture::Npc("적", "bat.bmp", 4, 8);
    foe.Hostile = true;
    foe.SkillName = "베기";  // a hostile NPC's skill is looked up, an unknown one reported
    NPCRecord foe2 = GameFixture::Npc("적2", "bat.bmp", 12, 8);
    foe2.Hostile = true;
    foe2.SkillName = "베기";
    m.NPCs = {foe, foe2, GameFixture::Npc("친구", "bat.bmp", 20, 8)};
    m.NPCCount = 3;
    f.Map("town.map", 12, 10, m);
    f.Map("field.map", 12, 10, MapObjectPart{});
    EnterMap(ctx(), "town.map", true, false, false, false);
  }
  // Leaving town.map stores the state of its NPCs, and entering it again applies that state
  // because the map's option asks for it. References from Char taken before this call must not be
  // used after it, as the NPCs are built anew.
  void LeaveAndComeBack() {
    EnterMap(ctx(), "field.map", true, false, false, false);
    EnterMap(ctx(), "town.map", true, false, false, false);
  }
};

TEST_F(RememberedMap, NPCsComeBackAsTheyWereLeft) {
  Char(8).ResetMyPos(true, false);
  Char(8).X(30);
  Char(8).Y(20);
  Char(8).RemarkMyPos();
  Char(8).ResetMyPos(false, false);
  Char(8).Direction(4);
  // Killed in place at (12, 8), so the grid check below looks at the cell it would have filled if
  // it had come back alive.
  Char(9).KillMe();
  Char(10).Visible(false);
  Char(10).MoveType(2);
  LeaveAndComeBack();

  EXPECT_EQ((std::array<int32_t, 2>{Char(8).X(), Char(8).Y()}), (std::array<int32_t, 2>{30, 20}));
  EXPECT_EQ(Char(8).Direction(), 4);
  EXPECT_EQ(Char(8).Controler(), -1);
  // Restoring must mark the grid at the new position as well; setting the coordinates alone would
  // leave the NPC without a cell.
  EXPECT_EQ(ctx().Map.MapLayer->GetChar(31, 20), 8);
  EXPECT_TRUE(Char(9).Died());
  EXPECT_EQ(ctx().Map.MapLayer->GetChar(13, 8), -1) << "a dead NPC stays off the grid";
  EXPECT_FALSE(Char(10).Visible());
  EXPECT_EQ(Char(10).MoveType(), 2);
  EXPECT_EQ(ctx().Map.MapLayer->GetChar(21, 8), -1) << "an invisible NPC is cleared from the grid";
  EXPECT_FALSE(ctx().Map.AllKilledEventDone) << "a hostile lives: the event is still to come";
}

TEST_F(RememberedMap, TheAllKilledEventDoesNotComeBackWithTheDead) {
  // Both hostiles die and the friend lives, which shows that only hostile NPCs count for the
  // event.
  Char(8).KillMe();
  Char(9).KillMe();
  LeaveAndComeBack();
  EXPECT_TRUE(Char(8).Died());
  EXPECT_TRUE(ctx().Map.AllKilledEventDone) << "every hostile was left dead: the event had its turn";

  // Without restoring, the NPCs are back alive and so is the event.
  EnterMap(ctx(), "town.map", true, true, false, false);
  EXPECT_FALSE(Char(8).Died());
  EXPECT_FALSE(ctx().Map.AllKilledEventDone);
}

TEST_F(RememberedMap, ALoadingEventThatEntersAnotherMapKeepsThatMapsAllKilledState) {
  Char(8).KillMe();
  Char(9).KillMe();
  MapObjectPart gate;
  gate.MapEventHeader.MapLoadingEvent = "돌아가기";
  f.Map("gate.map", 12, 10, gate);
  // Replaces the recording call with one that enters town.map from inside the gate's own entry.
  // The inner entry passes true for the loading event, so the nesting ends there.
  ctx().Calls.RunEvent = [](RuntimeContext& c, const std::string&, const RunEventArgs&) {
    EnterMap(c, "town.map", true, false, false, false);
    return true;
  };
  // The order is: town.map is left and its dead are stored, the gate is entered, its event enters
  // town.map, the dead are restored and the flag is set, and only then does the gate's EnterMap
  // return. Anything it still wrote to the map state after the event would land on town.map.
  EnterMap(ctx(), "gate.map", false, false, false, false);
  EXPECT_EQ(ctx().Map.CurrentMapName, "town.map");
  EXPECT_TRUE(ctx().Map.AllKilledEventDone) << "the gate's entry must not overwrite the town's state";
}

TEST_F(RememberedMap, MoreOrFewerRememberedStatesThanNPCs) {
  MapStateRecord& entry = ctx().Game.MapStates.emplace_back();
  // In capitals on purpose: the stored state must be found without regard to case.
  entry.MapName = "TOWN.MAP";
  CharacterStateRecord s;
  s.X = 40;
  s.Y = 24;
  s.Visible = true;
  s.Direction = 2;
  entry.States = {s};  // fewer: only NPC 0 changes
  // States are applied by index, so NPC 1 keeps its X of 12 from the map. The fifth argument keeps
  // the entry from storing the map being left; otherwise the prepared record would be replaced by
  // the present NPCs.
  EnterMap(ctx(), "town.map", true, false, true, false);
  EXPECT_EQ(Char(8).X(), 40);
  EXPECT_EQ(Char(9).X(), 12);

  entry.States.assign(5, s);  // more: only the three NPCs take one
  EnterMap(ctx(), "town.map", true, false, true, false);
  EXPECT_EQ(Char(10).X(), 40);
  // Surplus states must not create characters: five states still leave eight slots and three NPCs.
  EXPECT_EQ(ctx().Engine.Characters.size(), 11u);

  entry.States.assign(1, CharacterStateRecord{});
  entry.States[0].X = -1;  // the mark of a map left without NPCs
  EnterMap(ctx(), "town.map", true, false, true, false);
  // The mark is not a position: NPC 0 stands at its own X of 4, not at -1.
  EXPECT_EQ(Char(8).X(), 4);
}

TEST_F(RememberedMap, ForcedRestoreIgnoresTheMapsOption) {
  f.Map("plain.map", 12, 10, [] {
    MapObjectPart m;
    m.NPCs = {GameFixture::Npc("a", "bat.bmp", 4, 4)};
    m.NPCCount = 1;
    return m;
  }());
  EnterMap(ctx(), "plain.map", true, false, false, false);
  Char(8).X(9);
  // Stored by hand with X 9. Both entries below pass true as the fifth argument, so this state
  // survives them.
  RememberMapState(ctx());
  EnterMap(ctx(), "plain.map", true, false, true, false);
  EXPECT_EQ(Char(8).X(), 4) << "option 0 restores nothing";
  // The sixth argument forces the restore. The entry before left the NPC at 4, so getting 9 also
  // proves that leaving did not store the map again.
  EnterMap(ctx(), "plain.map", true, false, true, true);
  EXPECT_EQ(Char(8).X(), 9);
}

TEST_F(MapEntry, RememberingAMapWithoutNPCsKeepsTheMark) {
  f.Map("field.map", 12, 10, MapObjectPart{});
  RememberMapState(ctx());
  EXPECT_EQ(ctx().Game.MapStates.size(), 1u) << "nothing while no map is entered";
  EnterMap(ctx(), "field.map", true, false, false, false);
  RememberMapState(ctx());
  // Asked for with a capital letter, so the lookup too ignores case. A negative result means no
  // state, and the ASSERT keeps it from being cast to a huge index.
  const int32_t e = FindMapState(ctx(), "Field.map");
  ASSERT_GE(e, 0);
  const auto& states = ctx().Game.MapStates[static_cast<size_t>(e)].States;
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].X, -1);
}

TEST_F(MapEntry, MovingToAMapPlacesThePlayerAndDropsThatMapsTimers) {
  MapObjectPart field;
  field.MapEventHeader.MapLoadingEvent = "들판";
  f.Map("field.map", 20, 20, field);
  RuntimeContext& c = ctx();
  // A timer is stamped with the current map's name when it is added, so the name is set by hand to
  // give the timers different maps without entering any.
  c.Map.CurrentMapName = "field.map";
  AddTimer(c, kEventTimer, 10, 0, "a");     // stamped with field.map: dropped
  AddTimer(c, kPeriodicTimer, 95, 0, "");   // the periodic one stays
  c.Map.CurrentMapName = "town.map";
  AddTimer(c, kEventTimer, 10, 0, "b");     // another map's: stays
  // Cleared so that MoveMapAll starts as if no map had been entered.
  c.Map.CurrentMapName.clear();
  // A direction set before the move shows that the player is placed anew but keeps the way it
  // faces.
  c.Engine.Characters[0]->Direction(3);
  testing::Put(c, c.Map.LocalCounters[0], "5");

  MoveMapAll(c, "field.map", 24, 30, false);
  EXPECT_EQ(runs, std::vector<std::string>{"들판"});
  EXPECT_EQ(c.Map.LocalCounters[0], "0");
  clsCharacters& player = *c.Engine.Characters[0];
  EXPECT_EQ((std::array<int32_t, 2>{player.X(), player.Y()}), (std::array<int32_t, 2>{24, 30}));
  EXPECT_EQ(player.Direction(), 3);
  // The grid holds character indexes, and 0 is the player; an empty cell would give -1.
  EXPECT_EQ(c.Map.MapLayer->GetChar(25, 30), 0);
  EXPECT_EQ(c.Map.FocusedCharacter, 0);
  std::vector<uint8_t> kinds;
  for (const GameTimer& t : c.Game.Timers) kinds.push_back(t.Kind);
  // Two event timers were added and one is left, since entering field.map drops only those stamped
  // with that map.
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kEventTimer), 1);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kPeriodicTimer), 1);

  MoveMapAll(c, "field.map", 24, 30, true);
  EXPECT_EQ(runs.size(), 1u) << "SkipLoadEvent";
}

// A map change that no walk follows (a new game's, an event's) shows the player in its first
// frame: the view goes with the player, not staying where the map left was seen.
TEST_F(MapEntry, TheFirstFrameAfterAMapChangeShowsThePlayer) {
  f.Map("field.map", 40, 40, MapObjectPart{});
  RuntimeContext& c = ctx();
  c.Map.MapLayer->Visible(true);
  clsDirectDraw& back = *c.Screen.BackBuffer;
  // Copies the bytes, because the back buffer is drawn over by the next frame.
  const auto picture = [&] {
    const auto bytes = back.Surface()->Bytes();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  };
  // Character 0 is the player; the list names the characters drawn in the last frame.
  const auto drawn = [&] {
    const auto& list = c.Map.BltedCharacters;
    return std::find(list.begin(), list.end(), int16_t{0}) != list.end();
  };
  c.Engine.Characters[0]->Visible(true);
  // The first move and frame settle the view near the top left corner, so that the second move has
  // an old view to leave behind.
  MoveMapAll(c, "field.map", 8, 8, true);
  RenderFrame(c, true);
  ASSERT_TRUE(drawn());
  MoveMapAll(c, "field.map", 140, 140, true);  // the far corner, out of the last view
  RenderFrame(c, true);
  EXPECT_TRUE(drawn());
  const auto with_player = picture();
  // Only the player's visibility changes between the two pictures. Being listed as drawn is not
  // enough: the pixels must differ as well.
  c.Engine.Characters[0]->Visible(false);
  RenderFrame(c, true);
  EXPECT_NE(picture(), with_player) << "the player is in the picture";
}

TEST_F(MapEntry, TheGameStartsAtItsStartPosition) {
  MapObjectPart town;
  town.MapEventHeader.MapLoadingEvent = "도착";
  f.Map("town.map", 12, 10, town);
  int frames = 0;
  // Counts the frames instead of drawing them, so the test can check that starting the game asks
  // for just one.
  ctx().Calls.RenderFrame = [&](RuntimeContext&, bool) { ++frames; };
  EnterCurrentCell(ctx());
  EXPECT_EQ(ctx().Map.CurrentMapName, "town.map");
  const clsCharacters& player = *ctx().Engine.Characters[0];
  // Works out to (10, 14): 8 + 2 across and 8 + 6 down.
  EXPECT_EQ((std::array<int32_t, 2>{player.X(), player.Y()}), (std::array<int32_t, 2>{8 + 2, 8 + 6}))
      << "the start position plus the player's CrashX and CrashY";
  EXPECT_EQ(runs, std::vector<std::string>{"도착"}) << "once, not by MoveMapAll too";
  EXPECT_EQ(frames, 1);
}

}  // namespace
}  // namespace velna::runtime
