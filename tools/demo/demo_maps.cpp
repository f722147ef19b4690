#include "tools/demo/demo_maps.h"

#include "gamedata/map/map_option.h"
#include "tools/demo/canvas.h"
#include "tools/demo/demo_cutscene.h"
#include "tools/demo/demo_database.h"
#include "tools/demo/demo_faces.h"
#include "tools/demo/demo_fight.h"
#include "tools/demo/demo_introduction.h"
#include "tools/demo/demo_shop.h"
#include "tools/demo/demo_show.h"
#include "tools/demo/map_painter.h"
#include "tools/demo/tile_art.h"

namespace velna::demo {
namespace {

// A monster that strikes what it bumps into: its skill has range 0. A skill of range 1 or
// more makes it a shooter, which fires only within its own range (a few fine cells), never
// at a player it touches. Its own offense and pause between strikes count only without a
// stat tier.
void Hostile(NPCRecord& n, int16_t vital, int16_t offense, int32_t attack_interval, int32_t experience, int32_t money,
             uint8_t tier = 0) {
  n.Hostile = true;
  n.SkillName = fight_names::kTackle;
  n.ImageLine = 1;
  n.Vital = n.CurrentVital = vital;
  n.Offense = offense;
  n.AttackInterval = attack_interval;
  n.Experience = experience;
  n.Money = money;
  n.HitSound = "hit.wav";
  n.DeathSound = "death.wav";
  n.DropChance = 30;
  n.DropCount = 1;
  n.DelegateTier = tier;
}

// The field's and the cave's monsters against a player fresh from training (defence 3): a
// few points a strike, a strike about every second (the pause in frames after each).
constexpr int16_t kSlimeOffense = 5, kBatOffense = 6;
constexpr int32_t kSlimePause = 18, kBatPause = 14;

// Said on entering the field or the cave before the player has told the instructor they
// are ready.
constexpr const char* kUntrained = "아직 싸울 준비가 되지 않았습니다.//서쪽 훈련장의 교관을 찾아가세요.";

// The field's and the cave's chasers: their first two NPCs, character slots 8 and 9.
constexpr int32_t kFirstTwoSlots[] = {8, 9};

// A script line that counts in a global counter.
std::string CountUp(size_t counter) { return "CNTOPS P" + std::to_string(counter) + ", +1"; }

void SetPattern(NPCRecord& n, std::vector<std::string> lines) {
  n.PatternLineCount = static_cast<int16_t>(lines.size());
  n.MovementPattern = std::move(lines);
}

std::string CounterName(size_t n) { return "P" + std::to_string(n); }

// The chest gives its key once; later visits find it empty.
std::string ChestScript() {
  const std::string opened = CounterName(finds::kChestOpened);
  return Script({"IF GETCNT(" + opened + ") = 0 THEN", "SETCNT " + opened + ", 1", "PLAYFX coin.wav",
                 std::string("ADDITEM ") + names::kCaveKey,
                 "DESCRIPT \"상자 안에서 동굴 열쇠를 찾았습니다!//소지품 창(V)에 넣었습니다.\", 1", "ELSE",
                 "DESCRIPT \"빈 상자입니다.\", 0", "ENDIF"});
}

// The cave key opens the locked house once, and what lies inside is the player's.
std::string LockedHouseScript() {
  const std::string opened = CounterName(finds::kHouseOpened);
  return Script({"PLAYFX door.wav", "IF GETCNT(" + opened + ") = 1 THEN",
                 "DESCRIPT \"빈집입니다. 더 찾을 것이 없습니다.\", 0",
                 std::string("ELSEIF EXISTITEM(") + names::kCaveKey + ") = 1 THEN", "SETCNT " + opened + ", 1",
                 "ADDMONEY 100", "PLAYFX coin.wav",
                 "DESCRIPT \"동굴 열쇠로 문을 열었습니다.//집 안에서 은 100을 찾았습니다!\", 1", "ELSE",
                 "DESCRIPT \"문이 잠겨 있습니다.//열쇠가 있으면 열 수 있을 텐데...\", 0", "ENDIF"});
}

void Town(FolderWriter& out, bool introduction) {
  MapPainter m(40, 30, tile::kGrass);
  m.Floor(3, 9, 4, 3, tile::kFlowerGrass);
  m.Floor(31, 24, 5, 3, tile::kFlowerGrass);
  m.Floor(14, 11, 12, 10, tile::kCobble);
  m.Floor(0, 15, 40, 2, tile::kPath);
  m.Floor(19, 0, 2, 30, tile::kPath);
  m.House(5, 4, 5, 2);
  m.House(29, 4, 5, 2);
  m.House(5, 21, 4, 1);
  m.Stand(23, 13, tile::kWell);
  for (auto [x, y] : {std::pair{14, 11}, {25, 11}, {14, 20}, {25, 20}}) m.Stand(x, y, tile::kLamp);
  m.Stand(37, 13, tile::kSign);
  m.Stand(11, 6, tile::kBarrel);
  m.Stand(12, 6, tile::kCrate);
  m.Stand(28, 6, tile::kBarrel);
  for (int x = 28; x <= 36; ++x) m.Stand(x, 27, tile::kFence);
  m.Barrier(30, 20, 5, 3, tile::kWater);
  for (auto [x, y] : {std::pair{3, 12}, {8, 13}, {33, 10}, {12, 25}, {17, 8}, {26, 24}}) m.Flat(x, y, tile::kFlowers);
  for (auto [x, y] : {std::pair{22, 9}, {16, 23}, {35, 17}}) m.Flat(x, y, tile::kPebbles);
  for (int x = 1; x < 39; x += 3) {
    if (x < 17 || x > 22) {
      m.Tree(x, 2);
      m.Tree(x, 28);
    }
  }
  for (int y = 8; y < 27; y += 3) {
    if (y < 13 || y > 18) m.Tree(1, y);
    if (y < 13 || y > 18) m.Tree(38, y);
  }

  NPCRecord& merchant = m.Npc("상인", "merchant.bmp", 16, 12, movement::kStill);
  merchant.SurveyEvent = "상인";
  NPCRecord& guard = m.Npc("경비병", "guard.bmp", town::kGuardTileX, town::kGuardTileY, movement::kStill, 3);
  guard.SurveyEvent = "경비병";
  guard.CrashEvent = "경비병과 부딪힘";
  m.Npc("마을 사람", "villager.bmp", 10, 18, movement::kRandomWalk).ActiveCrashEvent = "마을 사람과 부딪힘";
  NPCRecord& girl = m.Npc("소녀", "girl.bmp", 22, 17, movement::kPattern, 4);
  SetPattern(girl, {"W 4", "W 4", "W 4", "W 4", "W 4", "W 4", "X", "V 1", "X",
                    "W 3", "W 3", "W 3", "W 3", "W 3", "W 3", "X", "V 1", "X"});
  girl.SkipRate = 3;
  m.Npc("촌장", "elder.bmp", 8, 8, movement::kFacePlayer).SurveyEvent = "촌장";
  NPCRecord& walker = m.Npc("산책하는 사람", "villager.bmp", 30, 12, movement::kPattern);
  SetPattern(walker, {"M 132 50", "M 132 66", "M 120 66", "M 120 50"});
  walker.LightRadius = 2;

  m.RoadExit(79, 30, 33, "들판으로");
  m.Location(14, 13, "잠긴 문", "");
  m.Location(15, 13, "잠긴 문", "");
  m.Location(74, 27, "", "표지판");
  m.Location(75, 27, "", "표지판");
  m.Location(town::kBellTowerHX, town::kBellTowerHY, "종탑 앞", "");
  m.Location(town::kWestWindHX, town::kWestWindHY, "서풍 표석", "", "W");

  m.AddEvent("마을 도착", "마을에 들어올 때", TownArrivalScript(introduction));
  m.AddEvent("상인", "상인과 대화", Script({Say(face::kMerchant, "상인", "오늘은 장사를 쉰답니다.//물건은 북쪽 시장에서 사고팔 수 있지요.")}));
  m.AddEvent("경비병", "경비병과 대화",
             Script({Say(face::kGuard, "경비병", "동쪽 들판은 위험하니 조심하게.//싸우는 법은 서쪽 훈련장의 교관이 가르쳐 준다네.")}));
  m.AddEvent("촌장", "촌장과 대화",
             Script({Say(face::kElder, "촌장",
                         "들판에 몬스터가 늘었다네.//먼저 서쪽 길 끝 훈련장의 교관에게 싸우는 법을 배우고,//"
                         "동쪽 길로 나가 물리쳐 주게나."),
                     "SETCNT P0, 1"}));
  m.AddEvent("들판으로", "동쪽 출구", Script({"MOVEMAP field, 8, 78"}));
  m.AddEvent("잠긴 문", "집 문: 동굴 열쇠로 열립니다", LockedHouseScript());
  m.AddEvent("표지판", "표지판 읽기",
             Script({"DESCRIPT \"동쪽: 들판과 동굴//서쪽: 훈련장 (싸우는 법)//북쪽: 시장//남쪽: 남문\", 1"}));
  m.AddEvent("경비병과 부딪힘", "경비병에게 부딪혔을 때", Script({CountUp(counters::kGuardBumps)}));
  m.AddEvent("마을 사람과 부딪힘", "마을 사람이 부딪혀 왔을 때", Script({CountUp(counters::kVillagerBumps)}));
  m.AddEvent("종탑 앞", "종탑 앞을 밟았을 때: 열 프레임 뒤에 종이 울립니다",
             Script({CountUp(counters::kBellTower), std::string("TIMER ") + names::kBellEvent + ", -10"}));
  m.AddEvent("서풍 표석", "서쪽으로 걸어가면 그냥 지나칩니다", Script({CountUp(counters::kWestWind)}));
  AddTownCutscene(m);
  AddArenaDoor(m);
  AddSouthGate(m);
  AddMarketDoor(m);

  MapObjectPart& o = m.Objects();
  o.MapEventHeader.MapLoadingEvent = "마을 도착";
  o.LocalCounterNames[0] = "상인과 대화함";
  o.StartPosition = {"", 76, 60, "", ""};
  o.MapOption = map_option::kRestoreNPCs | map_option::kShowTitle;
  o.MapChipFile = "mapchips.bmp";
  m.Save(out, "town.map", "평화로운 마을");
}

void Field(FolderWriter& out) {
  MapPainter m(50, 40, tile::kGrass);
  for (int i = 0; i < 12; ++i) {
    int x = 2 + static_cast<int>(Scatter(i, 0, 41) % 42), y = 2 + static_cast<int>(Scatter(i, 1, 41) % 34);
    m.Floor(x, y, 3, 2, tile::kDarkGrass);
  }
  m.Floor(0, 19, 46, 2, tile::kPath);
  m.Barrier(46, 0, 4, 19, tile::kCliff);
  m.Barrier(46, 21, 4, 19, tile::kCliff);
  m.Floor(46, 19, 4, 2, tile::kSand);
  m.Barrier(12, 30, 6, 4, tile::kWater);
  // Trees and rocks off the road and away from the NPCs' ground.
  for (int i = 0; i < 40; ++i) {
    int x = 1 + static_cast<int>(Scatter(i, 2, 43) % 44), y = 2 + static_cast<int>(Scatter(i, 3, 43) % 37);
    if (y >= 17 && y <= 22) continue;
    if (x >= 11 && x <= 18 && y >= 29) continue;
    if (i % 4 == 3) {
      m.Stand(x, y, tile::kRock);
    } else if (i % 4 == 2) {
      m.Stand(x, y, tile::kBush);
    } else {
      m.Tree(x, y);
    }
  }
  for (int i = 0; i < 14; ++i) {
    int x = static_cast<int>(Scatter(i, 4, 44) % 45), y = static_cast<int>(Scatter(i, 5, 44) % 40);
    if (y < 19 || y > 20) m.Flat(x, y, i % 2 ? tile::kFlowers : tile::kPebbles);
  }

  Hostile(m.Npc("파란 슬라임", "slime.bmp", 20, 10, movement::kChase), 12, kSlimeOffense, kSlimePause, 8, 5);
  Hostile(m.Npc("파란 슬라임", "slime.bmp", 30, 26, movement::kChase), 12, kSlimeOffense, kSlimePause, 8, 5, 1);
  Hostile(m.Npc("큰 슬라임", "slime.bmp", 25, 24, movement::kRandomWalk), 20, kSlimeOffense, kSlimePause, 14, 9, 2);
  m.Npc("박쥐", "bat.bmp", 36, 12, movement::kFlee).SkipRate = 1;
  // The two talk at a touch as well as to the examine key: in battle mode that key swings
  // the sword, and walking into them is how their advice is still heard.
  const auto talks_at_a_touch = [](NPCRecord& n) { n.SurveyEvent = n.CrashEvent = n.Name; };
  talks_at_a_touch(m.Npc("나그네", "villager.bmp", 6, 22, movement::kFacePlayer));
  talks_at_a_touch(m.Npc("초병", "guard.bmp", 43, 17, movement::kFidget));

  m.RoadExit(0, 38, 41, "마을로");
  m.RoadExit(99, 38, 41, "동굴로");

  m.AddEvent("들판 도착", "들판에 들어올 때: 훈련을 마쳤으면 전투",
             Script({"PLAYMP3 field.mp3", "WEATHERFX 0, rain.bmp, 8"}) + BattleByTrainingScript(kUntrained, kFirstTwoSlots));
  m.AddEvent("들판 평정", "몬스터를 모두 물리쳤을 때",
             Script({"NOTICE \"들판의 몬스터를 모두 물리쳤습니다!\", 3"}));
  m.AddEvent("마을로", "서쪽 출구", Script({"MOVEMAP town, 148, 62"}));
  m.AddEvent("동굴로", "동굴 입구", Script({"MOVEMAP cave, 8, 42"}));
  m.AddEvent("나그네", "나그네와 대화",
             Script({Say(face::kTraveller, "나그네", "동쪽 끝에 동굴이 있다오.//싸울 줄 모르면 서쪽 마을 너머 훈련장부터 가 보시오.")}));
  m.AddEvent("초병", "초병과 대화", Script({Say(face::kSentry, "초병", "동굴 안에는 박쥐가 많다네.")}));

  MapObjectPart& o = m.Objects();
  o.MapEventHeader.MapLoadingEvent = "들판 도착";
  o.MapEventHeader.AllKilledEvent = "들판 평정";
  o.StartPosition = {"", 8, 78, "", ""};
  o.MapOption = map_option::kRestoreNPCs | map_option::kShowTitle;
  o.MapChipFile = "mapchips.bmp";
  m.Save(out, "field.map", "동쪽 들판");
}

void Cave(FolderWriter& out) {
  MapPainter m(30, 20, tile::kCaveFloor);
  m.Floor(1, cave::kPathTileY, 28, cave::kPathRows, tile::kCavePath);
  m.Barrier(0, 0, 30, 2, tile::kCliff);
  m.Barrier(0, 18, 30, 2, tile::kCliff);
  m.Barrier(0, 2, 1, 16, tile::kCliff);
  m.Barrier(29, 2, 1, 16, tile::kCliff);
  m.Barrier(12, 3, 4, 4, tile::kCaveWater);
  m.Barrier(20, 13, 3, 3, tile::kCliff);
  for (auto [x, y] : {std::pair{5, 4}, {8, 15}, {24, 4}, {17, 16}}) m.Stand(x, y, tile::kRock);
  for (auto [x, y] : {std::pair{4, 6}, {10, 13}, {25, 15}, {18, 8}}) m.Flat(x, y, tile::kPebbles);
  m.Stand(cave::kChestTileX, cave::kChestTileY, tile::kChest);

  Hostile(m.Npc("동굴 박쥐", "bat.bmp", 10, 5, movement::kChase), 8, kBatOffense, kBatPause, 6, 3);
  Hostile(m.Npc("동굴 박쥐", "bat.bmp", 18, 14, movement::kChase), 8, kBatOffense, kBatPause, 6, 3);
  Hostile(m.Npc("동굴 박쥐", "bat.bmp", 22, 6, movement::kRandomWalk), 8, kBatOffense, kBatPause, 6, 3, 3);

  // The way out lies across the whole cave path, west of its first tile.
  m.RoadExit(2, 18, 23, "들판으로 나감");
  // The chest opens at a touch from any side, as the locked door does: in battle mode the
  // examine key swings the sword instead. Outside battle the examine key opens it too.
  for (int32_t hy : {2 * cave::kChestTileY, 2 * cave::kChestTileY + 1})
    for (int32_t hx : {2 * cave::kChestTileX, 2 * cave::kChestTileX + 1}) m.Location(hx, hy, "보물 상자", "보물 상자");

  m.AddEvent("동굴 도착", "동굴에 들어올 때: 훈련을 마쳤으면 전투",
             Script({"PLAYMIDI cave.mid", "WEATHERFX 0, 맑음.bmp"}) + BattleByTrainingScript(kUntrained, kFirstTwoSlots));
  m.AddEvent("동굴 평정", "박쥐를 모두 물리쳤을 때", Script({"NOTICE \"동굴이 조용해졌습니다.\", 3"}));
  m.AddEvent("들판으로 나감", "동굴 출구", Script({"MOVEMAP field, 176, 78"}));
  m.AddEvent("보물 상자", "상자 열기: 열쇠는 한 번만", ChestScript());

  MapObjectPart& o = m.Objects();
  o.MapEventHeader.MapLoadingEvent = "동굴 도착";
  o.MapEventHeader.AllKilledEvent = "동굴 평정";
  o.StartPosition = {"", 8, 42, "", ""};
  o.MapOption = map_option::kShowTitle;
  o.MapChipFile = "mapchips.bmp";  // its own floors are the sheet's cave row
  m.Save(out, "cave.map", "어두운 동굴");
}

}  // namespace

void WriteDemoMaps(FolderWriter& out, bool introduction) {
  Town(out, introduction);
  Field(out);
  Cave(out);
}

}  // namespace velna::demo
