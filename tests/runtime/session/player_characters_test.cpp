// Each runtime of a session holds a character for every other player on its map: where a
// "MOVEMAP" puts it, which fine cells it holds, and which words name a place at all.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/session/player_characters.h"
#include "runtime/world/world_lookups.h"
#include "tests/runtime/session/session_fixture.h"

namespace velna::runtime::testing {
namespace {

// Each row is checked both ways: the text must come out exactly and read back to the same fields.
// The map "a;b.map" holds the separator itself, so "a;b.map;-3;0;7" must still split into that
// map, x -3, y 0 and slot 7.
TEST(PlayerPlaces, EncodeMoveMapAndBack) {
  struct Row {
    std::string map;
    int32_t x, y;
    uint8_t slot;
    bool report;
    std::string text;
  };
  const std::vector<Row> rows = {
      {"field.map", 200, 100, 2, false, "field.map;200;100;2"},
      {"field.map", 200, 100, 2, true, "field.map;200;100;2;HERE"},
      {"a;b.map", -3, 0, 7, false, "a;b.map;-3;0;7"},
      {"마을.map", 0, 65535, 0, true, "마을.map;0;65535;0;HERE"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(EncodeMoveMap(r.map, r.x, r.y, r.slot, r.report), r.text);
    const std::optional<MoveMapWord> w = DecodeMoveMap(r.text);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Map, r.map);
    EXPECT_EQ(w->X, r.x);
    EXPECT_EQ(w->Y, r.y);
    EXPECT_EQ(w->Slot, r.slot);
    EXPECT_EQ(w->Report, r.report);
  }
}

TEST(PlayerPlaces, DecodeMoveMapRefusesWhatNamesNoPlayerOrPlace) {
  // Slots run from 0 to 7. 258 would become 2 if it were cut to eight bits before the range check,
  // so it stands here beside 8 and -1. The last text has a fifth word other than HERE.
  for (const char* text : {"M;1;2;8", "M;1;2;-1", "M;1;2;258", "M;1;2;", ";1;2;3", "M;1;x;3", "M;1;2", "M;1;2;3;THERE"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(DecodeMoveMap(text));
  }
  EXPECT_TRUE(DecodeMoveMap("M;1;2;7"));
  EXPECT_TRUE(DecodeMoveMap("M;1;2;0"));
}

struct Cell {
  int32_t x, y;
};
// The spots lie 60 apart in x, so a character standing on one does not hold the next.
constexpr Cell kP1{200, 100}, kP2{260, 100}, kP3{320, 100};

// A runtime playing on the field, with player 2 in the session.
struct OnTheField {
  // Player 2 is in the session but has no place yet, so each test decides when and how it first
  // appears.
  OnTheField() {
    WriteField(peer.h.game.Path());
    peer.ctx().Session.NetPlayers[2].Slot = 2;
    peer.ctx().Session.NetPlayers[2].Name = "둘";
    PlayOnField(peer, 40, 40);
  }
  // The index of the character holding the fine cell, or -1 when it is free: player 2 reads as 2,
  // the NPC below as 8.
  int16_t Occupant(Cell c) { return peer.ctx().Map.MapLayer->GetChar(c.x, c.y); }
  // Player 2's word that it is at `c` on `map` (a report: this runtime does not answer).
  void Player2At(std::string map, Cell c) { PlayerMoved(peer.ctx(), {std::move(map), c.x, c.y, 2, true}); }
  // Null both for a slot without a character and for a character that is hidden.
  const clsCharacters* Shown(int32_t slot) {
    const clsCharacters* c = CharacterInSlot(peer.ctx(), slot);
    return c && c->Visible() ? c : nullptr;
  }
  SessionPeer peer{true};
};

TEST(PlayerPlaces, APlayerHoldsTheCellsWhereItStandsAndNoneWhenItLeaves) {
  OnTheField f;
  struct Row {
    const char* what;
    std::string map;
    Cell to;
    std::vector<std::pair<Cell, int16_t>> occupants;
  };
  // The rows run on one fixture, each starting where the last one left player 2. The last also
  // looks at P3, since a position on another map must not mark the same cell on this one.
  const std::vector<Row> rows = {
      {"arrives at P1", std::string(kField), kP1, {{kP1, 2}, {kP2, -1}}},
      {"moves to P2", std::string(kField), kP2, {{kP2, 2}, {kP1, -1}}},
      {"goes to another map", "other.map", kP3, {{kP2, -1}, {kP1, -1}, {kP3, -1}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    f.Player2At(r.map, r.to);
    for (const auto& [cell, who] : r.occupants) EXPECT_EQ(f.Occupant(cell), who) << cell.x << "," << cell.y;
  }
  EXPECT_FALSE(f.Shown(2));
}

TEST(PlayerPlaces, AMoveClearsOnlyTheCellsThePlayerHeld) {
  OnTheField f;
  RuntimeContext& c = f.peer.ctx();
  f.Player2At(std::string(kField), kP1);
  f.Player2At(std::string(kField), kP2);
  // An NPC steps onto the cells player 2 left.
  auto& characters = c.Engine.Characters;
  // Player slots end at 7, so index 8 is the first that no player's character takes.
  if (characters.size() < 9) characters.resize(9);
  characters[8] = std::make_unique<clsCharacters>(c.Engine);
  clsCharacters& npc = *characters[8];
  npc.Initialize("npc", "", c.Map.MapLayer.get(), 0, 200, c.Engine.CharImageSurfaces[0].get(), true, 4, 2, 2, 6, 8);
  npc.Visible(true);
  // The layer is given the characters again once the NPC is among them.
  c.Map.MapLayer->SetBindingCharacters(static_cast<int32_t>(characters.size()), characters);
  npc.X(kP1.x);
  npc.Y(kP1.y);
  npc.ResetMyPos(false, false);
  npc.RemarkMyPos();
  // Without this the later check could not tell kept cells from cells never taken.
  ASSERT_EQ(f.Occupant(kP1), 8);

  f.Player2At(std::string(kField), kP3);
  // Player 2 left P1 a move earlier, so going from P2 to P3 may free P2's cells alone.
  EXPECT_EQ(f.Occupant(kP1), 8) << "the NPC keeps its cells";
  EXPECT_EQ(f.Occupant(kP3), 2);
  EXPECT_EQ(f.Occupant(kP2), -1);
}

TEST(PlayerPlaces, ShowPlayersOnMapShowsAPlayerAlreadyThere) {
  OnTheField f;
  RuntimeContext& c = f.peer.ctx();
  // Known to be on the field before this runtime came; never shown here.
  c.Session.PlayerPlaces[2] = {std::string(kField), kP1.x, kP1.y};
  c.Session.NetPlayers[3].Slot = 3;
  c.Session.PlayerPlaces[3] = {"other.map", kP2.x, kP2.y};
  // Writing the place directly shows nobody, so what appears below is the work of
  // ShowPlayersOnMap.
  ASSERT_FALSE(f.Shown(2));
  ShowPlayersOnMap(c);
  const clsCharacters* two = f.Shown(2);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->X(), kP1.x);
  EXPECT_EQ(two->Y(), kP1.y);
  EXPECT_EQ(f.Occupant(kP1), 2);
  EXPECT_FALSE(f.Shown(3)) << "a player on another map";
  EXPECT_EQ(f.Occupant(kP2), -1);
}

}  // namespace
}  // namespace velna::runtime::testing
