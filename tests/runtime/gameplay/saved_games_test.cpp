// Saved games in a small game folder: what SaveGame writes, a load that brings the game
// back as it was saved, files that are refused with the game and the file unchanged,
// saves that fail keeping the old file, and the slot chooser.
#include "runtime/gameplay/saved_games.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/fs/files.h"
#include "platform/text/cp949.h"
#include "runtime/gameplay/save_slots.h"
#include "runtime/gameplay/side_windows.h"
#include "runtime/startup/binding_indexes.h"
#include "runtime/widgets/menu_window.h"
#include "runtime/world/map_entry.h"
#include "tests/runtime/startup/game_fixture.h"
#include "tests/support/sparse_file.h"
#include "tests/support/temp_dir.h"
#include "tests/runtime/kept_texts.h"
#include "runtime/world/timers.h"

namespace velna::runtime {
namespace {

using testing::GameFixture;
namespace stdfs = std::filesystem;

// Saves and loads a small two-map game through real files in a temporary game folder. Dress
// changes a spread of the game's values, SaveGame writes them to a slot, and LoadGame must bring
// them back or refuse the file. State serializes the running game in memory, so two moments can be
// compared byte for byte, while Bytes does the same for files on disk. SlotChooser builds on this
// and plays the player's part in the slot menu. Every test starts on forest.map, which has no
// NPCs, under a fixed clock.
struct SavedGames : ::testing::Test {
  SavedGames() {
    f.Map("forest.map", 12, 10, MapObjectPart{}, "숲");
    MapObjectPart town;
    town.NPCs = {GameFixture::Npc("a", "bat.bmp", 4, 4), GameFixture::Npc("b", "bat.bmp", 20, 8)};
    town.NPCCount = 2;
    town.MapOption = 1;
    f.Map("town.map", 12, 10, town, "마을");
    f.Load();
    // The date goes into the save title, so a fixed clock lets the tests compare titles such as
    // 03월 05일 as plain text.
    f.h.local_time.time = {2026, 3, 5, 10, 0, 0};
    // Map events are answered without running, so entering a map changes nothing through scripts.
    ctx().Calls.RunEvent = [](RuntimeContext&, const std::string&, const RunEventArgs&) { return true; };
    EnterMap(ctx(), "forest.map", true, false, false, false);
  }
  RuntimeContext& ctx() { return f.ctx(); }
  fs::Path Slot(uint8_t n) { return SaveSlotPath(ctx(), n); }
  // A file that cannot be read gives an empty vector, which compares unequal to any real save.
  static std::vector<uint8_t> Bytes(const fs::Path& p) { return fs::ReadWholeFile(p).value_or(std::vector<uint8_t>{}); }
  // The whole game as a save holds it.
  std::vector<uint8_t> State() {
    std::vector<uint8_t> b;
    std::string why;
    // EXPECT is needed here, as ASSERT cannot be used in a function that returns a value. After a
    // failed write the caller still gets whatever b holds.
    EXPECT_TRUE(WriteSaveFile(BuildSaveFile(ctx()), b, &why)) << why;
    return b;
  }
  std::vector<std::string> FolderEntries(const fs::Path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code a missing folder gives an empty list instead of an exception. The order
    // of the entries is unspecified, so compare whole lists only when one entry is expected.
    for (const auto& e : stdfs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
    return names;
  }
  // Some of everything a save holds, changed from a fresh game.
  void Dress() {
    GameState& g = ctx().Game;
    g.Money = 777;
    testing::Put(ctx(), g.GlobalCounters[5], "다섯");
    testing::Put(ctx(), ctx().Map.LocalCounters[2], "2");
    g.BattleMode = true;
    g.MenuAllowed[3] = 0;
    g.StatSlots[2].Name = "보관";
    RestoreTimers(ctx(), {TimerRecord{2, 95, 0, {}, "", ""}});
    clsCharacters& p = LocalPlayer(ctx());
    p.X(40);
    p.Y(24);
    p.Direction(3);
    ctx().Ui.MouseControl.On = true;
    ctx().Ui.MouseControl.HotX = 16;
  }

  GameFixture f;
};

TEST_F(SavedGames, SaveWritesTheWholeGameAndCreatesTheFolder) {
  // The folder must be absent first, or the test would not show that saving creates it.
  ASSERT_FALSE(stdfs::exists(f.Folder() / "saves"));
  Dress();
  std::string why;
  ASSERT_TRUE(SaveGame(ctx(), Slot(0), &why)) << why;
  EXPECT_EQ(Slot(0), f.Folder() / "saves" / "game00.sav");
  const auto bytes = Bytes(Slot(0));
  EXPECT_EQ(ReadSaveTitle(bytes), "『숲』- 03월 05일");
  auto file = std::make_unique<SaveFile>();
  ASSERT_TRUE(ReadSaveFile(bytes, *file, &why)) << why;
  EXPECT_EQ(file->Session.MapName, "forest.map");
  EXPECT_EQ(file->Session.Money, 777);
  EXPECT_EQ(file->Session.X, 40);
  EXPECT_EQ(file->Session.Direction, 3);
  EXPECT_EQ(file->GlobalCounters[5], "다섯");
  ASSERT_EQ(file->MapStates.size(), 1u) << "the new game's free record took the map";
  EXPECT_EQ(file->MapStates[0].MapName, "forest.map");
  EXPECT_EQ(file->MapStates[0].States[0].X, -1) << "remembered before writing: no NPCs";
  EXPECT_EQ(file->Session.Caption35, "장착 중");
  EXPECT_EQ(FolderEntries(f.Folder() / "saves"), std::vector<std::string>{"game00.sav"}) << "no temporary left";
}

TEST_F(SavedGames, LoadBringsBackTheSavedGameAndSavesTheSameBytes) {
  EnterMap(ctx(), "town.map", true, false, false, false);
  ctx().Engine.Characters[9]->X(28);  // an NPC moved: the map state keeps it
  Dress();
  ASSERT_TRUE(SaveGame(ctx(), Slot(1)));
  // Taken after the save, because saving first remembers the current map in the map states that
  // State also writes.
  const auto saved_state = State();

  // Change things: another map, money, counters, the NPC, the mode.
  ctx().Engine.Characters[9]->X(4);
  // The NPC was put back to 4 before leaving town.map, so the 28 expected after the load can come
  // only from the file and not from what the game remembers of the map.
  EnterMap(ctx(), "forest.map", true, false, false, false);
  ctx().Game.Money = 1;
  testing::Put(ctx(), ctx().Game.GlobalCounters[5], "0");
  ctx().Game.BattleMode = false;
  ctx().Game.Timers.clear();
  // Guards the test itself: if the changes above did not show in State, the equality after the
  // load would prove nothing.
  ASSERT_NE(State(), saved_state);

  ASSERT_TRUE(LoadGame(ctx(), Slot(1)));
  EXPECT_EQ(ctx().Map.CurrentMapName, "town.map");
  EXPECT_EQ(ctx().Engine.Characters[9]->X(), 28) << "the stored state is applied on load";
  EXPECT_EQ(LocalPlayer(ctx()).X(), 40);
  EXPECT_EQ(State(), saved_state);
  ASSERT_TRUE(SaveGame(ctx(), Slot(2)));
  EXPECT_EQ(Bytes(Slot(2)), Bytes(Slot(1))) << "a new save writes the same bytes";
}

// A load that leaves the inventory window open shows the loaded money and equipment in it.
TEST_F(SavedGames, AnInventoryWindowLeftOpenShowsTheLoadedGame) {
  Dress();
  // The file holds 777 and an empty slot, while the running game gets 5 and 물약 before the window
  // opens. Captions left over from before the load would therefore be seen.
  ctx().Game.PlayerRecords[0].Equipment[0].clear();
  ASSERT_TRUE(SaveGame(ctx(), Slot(0)));
  ctx().Game.Money = 5;
  ctx().Game.PlayerRecords[0].Equipment[0] = "물약";
  OpenInventoryWindow(ctx());
  ASSERT_TRUE(ctx().Gameplay.MoneyLabel.Caption().ends_with(" 5"));
  ASSERT_EQ(ctx().Gameplay.EquipNameLabels[0].Caption(), "물약");
  ASSERT_TRUE(LoadGame(ctx(), Slot(0)));
  ASSERT_EQ(ctx().Ui.MenuPage, 2);
  EXPECT_TRUE(ctx().Gameplay.MoneyLabel.Caption().ends_with(" 777")) << ctx().Gameplay.MoneyLabel.Caption();
  // An empty equipment slot is shown as a single space, not as an empty caption.
  EXPECT_EQ(ctx().Gameplay.EquipNameLabels[0].Caption(), " ");
}

// A file that is refused changes nothing: the game (compared whole) and the file stay.
TEST_F(SavedGames, DamagedSavesAreRefusedWithTheGameAndFileUnchanged) {
  Dress();
  ASSERT_TRUE(SaveGame(ctx(), Slot(0)));
  const auto good = Bytes(Slot(0));
  auto parsed = std::make_unique<SaveFile>();
  ASSERT_TRUE(ReadSaveFile(good, *parsed));
  // Builds a well-formed save with one value changed, so these cases are refused for what they say
  // and not for broken bytes. The parameter is a plain function pointer, so the lambdas passed in
  // cannot capture.
  const auto rewritten = [&](void (*change)(SaveFile&)) {
    auto copy = std::make_unique<SaveFile>(*parsed);
    change(*copy);
    std::vector<uint8_t> b;
    EXPECT_TRUE(WriteSaveFile(*copy, b));
    return b;
  };
  std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(good.size() / 2));
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  std::vector<uint8_t> bad_header = good;
  bad_header[5974 + 2 + 2 + 10] = 2;  // the map state's array: two dimensions
  std::vector<uint8_t> huge = good;
  huge[1046 + 3] = 0x70;  // NPC count
  std::vector<uint8_t> past_end = good;
  // Counted back from the end of the file. The 9 bytes are the caption's two-byte count and the 7
  // CP949 bytes of 장착 중, three characters of two bytes and a space. A high byte of 0x7F makes the
  // count at least 32512, with only 526 bytes left after it. A caption of another length would
  // move this offset.
  past_end[good.size() - 6 - 512 - 1 - 9 + 1] = 0x7F;  // the high byte of caption 35's count
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"cut in half", cut},
      {"one byte more", longer},
      {"bad array header", bad_header},
      {"huge count", huge},
      {"string past the end", past_end},
      {"missing map", rewritten([](SaveFile& s) { s.Session.MapName = "gone.map"; })},
      {"a name leaving its folder", rewritten([](SaveFile& s) { s.Session.Bgm = "..\\x"; })},
      {"a map name with a folder", rewritten([](SaveFile& s) { s.Session.MapName = "maps/forest.map"; })},
      {"fewer tips than items", rewritten([](SaveFile& s) {
         // Two items with one tip: the lists are each readable, but the second item would have no
         // tip.
         s.Session.InventoryTexts = {"a", "b"};
         s.Session.InventoryTips = {""};
       })},
  };
  // The files hold 777, or a change of it, so a load that applied even the money before refusing
  // would show in State.
  ctx().Game.Money = 5;
  const auto before = State();
  for (const Case& c : cases) {
    ASSERT_TRUE(fs::WriteFileAtomic(Slot(1), c.bytes));
    f.h.boxes.Expect(ui::MsgAnswer::Ok);
    // Boxes pile up over the cases, so each case counts from here and must add exactly one.
    const size_t boxes = f.h.boxes.Shown().size();
    EXPECT_FALSE(LoadGame(ctx(), Slot(1))) << c.what;
    ASSERT_EQ(f.h.boxes.Shown().size(), boxes + 1) << c.what;
    EXPECT_NE(f.h.boxes.Shown().back().text.find("저장된 게임을 부를 수 없습니다"), std::string::npos);
    EXPECT_EQ(State(), before) << c.what;
    // A refused file is left as it was found, neither repaired nor removed.
    EXPECT_EQ(Bytes(Slot(1)), c.bytes) << c.what;
  }
}

// A whole save padded to 1.5 GiB: refused once its session is read, with the box that names
// the slot, and the slot chooser reads no more than the title.
TEST_F(SavedGames, ASaveSlotPaddedFarPastItsSaveIsRefusedWithoutReadingThePadding) {
  ASSERT_TRUE(SaveGame(ctx(), Slot(0)));
  const auto good = Bytes(Slot(0));
  // 3 * 2^29 is 1,610,612,736 bytes. The file is sparse, so the padding takes next to no disk
  // space.
  constexpr uint64_t kPadded = uint64_t{3} << 29;
  testsupport::MakeSparseFile(Slot(0), good, kPadded);
  ctx().Game.Money = 5;
  const auto before = State();
  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_FALSE(LoadGame(ctx(), Slot(0)));
  ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
  // The whole text is compared. The number is the padded size less the real save, which shows that
  // the session was read to its end and the rest only counted.
  EXPECT_EQ(f.h.boxes.Shown()[0].text, "저장된 게임을 부를 수 없습니다 : game00.sav\r\n\r\n" +
                                           std::to_string(kPadded - good.size()) + " bytes after the session");
  EXPECT_EQ(State(), before);
}

TEST_F(SavedGames, FailedSavesKeepTheOldFileAndLeaveNoTemporary) {
  ASSERT_TRUE(SaveGame(ctx(), Slot(0)));
  const auto old = Bytes(Slot(0));
  // The game now differs from the file, so any save that went through would change the bytes
  // compared below.
  ctx().Game.Money = 9;

  // A name that leaves its folder cannot be saved.
  testing::Put(ctx(), ctx().Game.FieldBackImage, "..\\x.bmp");
  std::string why;
  EXPECT_FALSE(SaveGame(ctx(), Slot(0), &why));
  EXPECT_NE(why.find("not one file name"), std::string::npos) << why;
  // The bad value is taken out again, so that the next save can fail only for its own reason.
  ctx().Game.FieldBackImage.Clear();

  // Text without a CP949 form.
  testing::Put(ctx(), ctx().Game.GlobalCounters[0], "\xF0\x9F\x98\x80");
  EXPECT_FALSE(SaveGame(ctx(), Slot(0), &why));
  ctx().Game.GlobalCounters[0].Clear();
  EXPECT_EQ(Bytes(Slot(0)), old);

  // The slot is a folder: the rename fails.
  stdfs::create_directories(Slot(3));
  EXPECT_FALSE(SaveGame(ctx(), Slot(3), &why));
  EXPECT_EQ(FolderEntries(f.Folder() / "saves").size(), 2u) << "game00.sav and the folder game03.sav only";

  // "saves" is a plain file.
  stdfs::remove_all(f.Folder() / "saves");
  ASSERT_TRUE(fs::WriteFileAtomic(f.Folder() / "saves", std::string_view("x")));
  EXPECT_FALSE(SaveGame(ctx(), Slot(0), &why));
  EXPECT_EQ(Bytes(f.Folder() / "saves"), std::vector<uint8_t>{'x'});
}

TEST_F(SavedGames, ReadOnlySavesFolderKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  ASSERT_TRUE(SaveGame(ctx(), Slot(0)));
  const auto old = Bytes(Slot(0));
  ctx().Game.Money = 9;
  // Only the folder is locked: it can be listed and entered, but no file can be created or renamed
  // in it. The save file's own permissions stay as they were, so a save that wrote straight into
  // it would change its bytes.
  stdfs::permissions(f.Folder() / "saves", stdfs::perms::owner_read | stdfs::perms::owner_exec);
  EXPECT_FALSE(SaveGame(ctx(), Slot(0)));
  // Given back before the checks, so that the temporary folder can be removed whatever they find.
  stdfs::permissions(f.Folder() / "saves", stdfs::perms::owner_all);
  EXPECT_EQ(Bytes(Slot(0)), old);
  EXPECT_EQ(FolderEntries(f.Folder() / "saves"), std::vector<std::string>{"game00.sav"});
}

// "saves" as a link to a folder outside the game: no save is written there, none found
// there is listed or loaded, and the player is told once which link was refused.
TEST_F(SavedGames, ASavesLinkLeadingOutOfTheGameIsRefusedAndNamed) {
  ASSERT_TRUE(SaveGame(ctx(), Slot(0)));
  const auto kept = Bytes(Slot(0));
  testsupport::TempDir outside;
  // The copy gives slot 1 a good save behind the link, so the load below fails because of the link
  // and not because nothing is there.
  stdfs::copy_file(f.Folder() / "saves" / "game00.sav", outside / "game01.sav");
  stdfs::remove_all(f.Folder() / "saves");
  stdfs::create_directory_symlink(outside.Path(), f.Folder() / "saves");

  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  // The first request for a slot path shows the box and returns an empty path. Later requests also
  // fail but do not show it again, which is why the load adds only its own box.
  EXPECT_TRUE(Slot(2).empty());
  ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
  EXPECT_EQ(f.h.boxes.Shown()[0].text.rfind("게임 폴더 밖을 가리키는 링크는 쓰지 않습니다 : " +
                                                 (f.Folder() / "saves").string(),
                                             0),
            0u)
      << f.h.boxes.Shown()[0].text;
  std::string why;
  EXPECT_FALSE(SaveGame(ctx(), Slot(2), &why));
  EXPECT_NE(why.find("the saves folder " + (f.Folder() / "saves").string() + " is not inside the game folder"),
            std::string::npos)
      << why;
  EXPECT_EQ(f.h.log.str().find("saved to :"), std::string::npos) << f.h.log.str();
  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  const int32_t money = ctx().Game.Money;
  EXPECT_FALSE(LoadGame(ctx(), Slot(1)));
  EXPECT_EQ(ctx().Game.Money, money);
  EXPECT_EQ(f.h.boxes.Shown().size(), 2u) << "the link once, then the load's own refusal";
  EXPECT_EQ(FolderEntries(outside.Path()), std::vector<std::string>{"game01.sav"}) << "nothing written outside";
}

TEST_F(SavedGames, TitleCutsALongMapText) {
  ctx().Map.CurrentMapTitle = std::string(300, 'a');
  const std::string title = SaveTitle(ctx());
  EXPECT_EQ(text::CharCount(title), 255u);
  // Counted in UTF-8 bytes: 』, 월 and 일 take 3 each and the other seven characters 1 each, 16 in
  // all. The map's text is shortened and the date stays whole.
  EXPECT_EQ(title.substr(title.size() - 16), "』- 03월 05일");
}

// Answers the slot menu from inside the frame callback: while the chooser draws, each frame copies
// the captions and then presses a key. Without that key the menu would get no answer.
struct SlotChooser : SavedGames {
  SlotChooser() {
    ctx().Calls.RenderFrame = [this](RuntimeContext& c, bool) {
      ++frames;
      for (size_t k = 0; k < kSaveSlots; ++k) captions[k] = c.Widgets.MenuLabels[k].Caption();
      if (answer < 0) {
        MenuWindowKeyDown(c, c.Resources.KeyCodes[binding::kCancel]);
      } else {
        // The row is set directly instead of by movement keys, then confirmed as the player would.
        c.Ui.MenuSelected = static_cast<int16_t>(answer);
        MenuWindowKeyDown(c, c.Resources.KeyCodes[binding::kConfirm]);
      }
    };
  }
  // Rows count from 1 and slots from 0, so answer 4 means slot 3, the file game03.sav. A negative
  // answer presses cancel.
  int answer = 1;
  int frames = 0;
  std::array<std::string, kSaveSlots> captions;
};

TEST_F(SlotChooser, ListsTheSlotsAndRefusesToLoadAnEmptyOne) {
  ASSERT_TRUE(SaveGame(ctx(), Slot(3)));
  ASSERT_TRUE(fs::WriteFileAtomic(Slot(5), std::string_view("\x09")));  // a title cut short
  answer = 4;
  // The last argument is false for saving and true for loading. Only loading turns down an empty
  // slot.
  EXPECT_EQ(ChooseSaveSlot(ctx(), "제목", false), 3);
  EXPECT_EQ(captions[3], "●『숲』- 03월 05일");
  // Slot 5 has a file, but its title cannot be read, so it is listed as empty like the slots
  // without one.
  for (size_t k : {0u, 1u, 2u, 4u, 5u, 6u, 7u}) EXPECT_EQ(captions[k], "●비었음") << k;
  EXPECT_EQ(ctx().Gameplay.LastSaveSlot, 3);

  answer = 2;
  EXPECT_EQ(ChooseSaveSlot(ctx(), "제목", true), kNoSaveSlot) << "an empty slot cannot be loaded";
  // The refused choice is still remembered: answer 2 is slot 1, and it replaces the 3 from before.
  EXPECT_EQ(ctx().Gameplay.LastSaveSlot, 1);
  answer = -1;
  EXPECT_EQ(ChooseSaveSlot(ctx(), "제목", false), kNoSaveSlot);
  EXPECT_EQ(ctx().Gameplay.LastSaveSlot, 1) << "a cancel keeps the last slot";
}

TEST_F(SlotChooser, SaveMenuSavesTheChosenSlotAndLoadMenuLoadsIt) {
  ctx().Game.Money = 321;
  answer = 4;
  ctx().Ui.SystemMenuOpen = true;
  SaveSlotMenu(ctx());
  EXPECT_FALSE(ctx().Ui.SystemMenuOpen);
  EXPECT_TRUE(ctx().Run.WaitKeyRelease);
  ASSERT_TRUE(stdfs::exists(f.Folder() / "saves" / "game03.sav"));
  // The answer is still 4, so the load menu reads the slot just written, and 321 can come back
  // only from the file.
  ctx().Game.Money = 0;
  LoadSlotMenu(ctx());
  EXPECT_EQ(ctx().Game.Money, 321);
}

// A read-only slot keeps the saved game it holds, and the player's box says why in the words of
// the game's other boxes. Caught before: "file cannot be written", and only the log said why.
TEST_F(SlotChooser, AReadOnlySlotIsRefusedWithItsReason) {
  answer = 4;
  SaveSlotMenu(ctx());
  const auto kept = Bytes(f.Folder() / "saves" / "game03.sav");
  // Only the file is read-only and its folder stays writable. Renaming a new file over it would
  // succeed there, so the save has to look at the old file's own permissions to refuse.
  stdfs::permissions(f.Folder() / "saves" / "game03.sav", stdfs::perms::owner_read);
  ctx().Game.Money = 5;
  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  SaveSlotMenu(ctx());
  EXPECT_EQ(Bytes(f.Folder() / "saves" / "game03.sav"), kept);
  ASSERT_FALSE(f.h.boxes.Shown().empty());
  EXPECT_NE(f.h.boxes.Shown().back().text.find("게임을 저장할 수 없습니다 : game03.sav\r\n\r\n읽기 전용 파일입니다."),
            std::string::npos)
      << f.h.boxes.Shown().back().text;
}

}  // namespace
}  // namespace velna::runtime
