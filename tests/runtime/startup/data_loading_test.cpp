// Loading a game folder: the boxes of missing and damaged files, sheet numbers, hooks bound
// by name, and a second load that keeps nothing of the first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/keys/key_define.h"
#include "gamedata/database/data_file_result.h"
#include "platform/fs/files.h"
#include "platform/sys/program_end.h"
#include "runtime/startup/data_loading.h"
#include "runtime/startup/game_resources.h"
#include "runtime/widgets/message_windows.h"
#include "tests/runtime/startup/game_fixture.h"
#include "tests/platform/gfx/bmp_builder.h"
#include "tests/platform/gfx/rle_stream.h"
#include "tests/support/odd_files.h"

namespace velna::runtime {
namespace {

using testing::GameFixture;
using ui::MsgIcon;

struct FatalCase {
  const char* what;
  std::function<void(GameFixture&)> damage;
  std::string text;  // the box's text; "@" stands for the game folder
  MsgIcon icon;
  const char* title;
};

std::string Expand(const std::string& text, const std::filesystem::path& folder) {
  std::string out = text;
  for (size_t at = out.find('@'); at != std::string::npos; at = out.find('@', at)) {
    out.replace(at, 1, folder.string());
    at += folder.string().size();
  }
  return out;
}

TEST(LoadGameResourcesTest, MissingAndWrongFilesEndWithTheirBoxes) {
  // A character sheet that is a link out of the game folder is named as one, not read.
  const auto link_out = [](GameFixture& f) {
    std::filesystem::remove(f.Folder() / "chars/bat.bmp");
    std::filesystem::create_symlink("/etc/passwd", f.Folder() / "chars/bat.bmp");
  };
  // A data file linked out of the game folder is named as every other file is, not taken
  // for a missing one.
  const auto data_link_out = [](const char* name) {
    return [name](GameFixture& f) {
      std::filesystem::remove(f.Folder() / name);
      std::filesystem::create_symlink("/etc/passwd", f.Folder() / name);
    };
  };
  const std::string link_box = "게임 폴더 밖을 가리키는 링크는 쓰지 않습니다 : @/";
  const FatalCase cases[] = {
      {"items.dat linked out", data_link_out("items.dat"), link_box + "items.dat -> /etc/passwd", MsgIcon::Critical,
       "Kestrovane Games Velna Runtime"},
      {"Skills.dat linked out", data_link_out("Skills.dat"), link_box + "Skills.dat -> /etc/passwd",
       MsgIcon::Critical, "Kestrovane Games Velna Runtime"},
      {"public.evt linked out", data_link_out("public.evt"), link_box + "public.evt -> /etc/passwd",
       MsgIcon::Critical, "Kestrovane Games Velna Runtime"},
      {"initchar.dat linked out", data_link_out("initchar.dat"), link_box + "initchar.dat -> /etc/passwd",
       MsgIcon::Critical, "Kestrovane Games Velna Runtime"},
      {"game.inf linked out", data_link_out("game.inf"), link_box + "game.inf -> /etc/passwd", MsgIcon::Critical,
       "Kestrovane Games Velna Runtime"},
      {"delegate.dat linked out", data_link_out("delegate.dat"), link_box + "delegate.dat -> /etc/passwd",
       MsgIcon::Critical, "Kestrovane Games Velna Runtime"},
      {"no character sheet", [](GameFixture& f) { std::filesystem::remove_all(f.Folder() / "chars"); },
       "캐릭터 이미지가 하나도 없습니다.", MsgIcon::Critical, "Kestrovane Games Velna"},
      {"a sheet 1,000 wide", [](GameFixture& f) { f.Picture("chars/bat.bmp", 1000, 64); },
       "캐릭터 이미지 크기가 잘못되었습니다 : @/chars/bat.bmp\r\n\r\n이 파일의 크기를 조정하시거나, 혹은 삭제하신 "
       "후 다시 실행시켜 주십시오.",
       MsgIcon::Exclamation, "Kestrovane Games Velna"},
      {"a sheet 63 high", [](GameFixture& f) { f.Picture("chars/Hero.bmp", 1024, 63); },
       "캐릭터 이미지 크기가 잘못되었습니다 : @/chars/Hero.bmp\r\n\r\n이 파일의 크기를 조정하시거나, 혹은 삭제하신 "
       "후 다시 실행시켜 주십시오.",
       MsgIcon::Exclamation, "Kestrovane Games Velna"},
      {"no player classes", [](GameFixture& f) { std::filesystem::remove(f.Folder() / "initchar.dat"); },
       "플레이어 캐릭터 정보가 없습니다", MsgIcon::Critical, "Kestrovane Games Velna Runtime"},
      {"class 0 without a name", [](GameFixture& f) { f.Classes({PlayerRecord{}, GameFixture::Knight()}); },
       "플레이어 캐릭터 정보가 없습니다", MsgIcon::Critical, "Kestrovane Games Velna Runtime"},
      {"a missing skin", [](GameFixture& f) { std::filesystem::remove(f.Folder() / "skins/main.bmp"); },
       "파일이 없습니다 : @/skins/main.bmp", MsgIcon::Critical, "Kestrovane Games Velna Runtime"},
      {"a missing selection skin", [](GameFixture& f) { std::filesystem::remove(f.Folder() / "skins/selction.bmp"); },
       "파일이 없습니다 : @/skins/selction.bmp", MsgIcon::Critical, "Kestrovane Games Velna Runtime"},
      {"a sheet linked out of the game", link_out, "게임 폴더 밖을 가리키는 링크는 쓰지 않습니다 : @/chars/bat.bmp -> /etc/passwd",
       MsgIcon::Critical, "Kestrovane Games Velna Runtime"},
      {"an item count the file cannot hold",
       [](GameFixture& f) { f.h.game.Write("items.dat", std::string("\x10\x27\x00\x00", 4) + std::string(300, '\0')); },
       "파일이 손상되어 읽을 수 없습니다 : items.dat\r\n\r\n", MsgIcon::Critical, "Kestrovane Games Velna Runtime"},
      {"public events cut inside a string",
       [](GameFixture& f) { f.h.game.Write("public.evt", std::string("\x01\x00\x00\x00\x50\x00" "ab", 8)); },
       "파일이 손상되어 읽을 수 없습니다 : public.evt\r\n\r\n", MsgIcon::Critical, "Kestrovane Games Velna Runtime"},
  };
  for (const FatalCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameFixture f;
    c.damage(f);
    f.h.boxes.Expect(ui::MsgAnswer::Ok);
    try {
      f.Load();
      ADD_FAILURE() << "the load went on";
    } catch (const sys::ProgramEnd& end) {
      EXPECT_EQ(end.ExitCode(), 1) << "an end through an error says so in the exit status";
    }
    ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
    const ui::ShownBox& box = f.h.boxes.Shown()[0];
    const std::string expected = Expand(c.text, f.Folder());
    // Damaged files add the reader's reason after the fixed part.
    EXPECT_EQ(box.text.substr(0, expected.size()), expected);
    if (c.text.find("손상") == std::string::npos) {
      EXPECT_EQ(box.text, expected);
    }
    EXPECT_EQ(box.icon, c.icon);
    EXPECT_EQ(box.title, c.title);
    EXPECT_EQ(box.end_code, 1) << "a signal while it is up ends the failed start with 1 too";
  }
}

// A picture the game cannot do without is named as a data file is, whatever keeps it from
// being read: something else in its place, a link out of the folder. None of them passes
// unsaid or as another fault.
TEST(LoadGameResourcesTest, APictureThatCannotBeReadEndsWithTheBoxNamingIt) {
  const char* pictures[] = {"skins/main.bmp", "skins/selction.bmp", "cursor.bmp", "intrface.bmp", "chars/Hero.bmp"};
  struct Way {
    const char* what;
    std::function<void(const std::filesystem::path&)> spoil;
    std::string box;  // "@" the picture's path; the text begins so
  };
  const std::string damaged = "파일이 손상되어 읽을 수 없습니다 : @\r\n\r\n";
  const Way ways[] = {
      {"a folder in its place",
       [](const std::filesystem::path& p) {
         std::filesystem::remove(p);
         std::filesystem::create_directory(p);
       },
       damaged + "the file cannot be read"},
      {"linked out of the folder",
       [](const std::filesystem::path& p) {
         std::filesystem::remove(p);
         std::filesystem::create_symlink("/etc/passwd", p);
       },
       "게임 폴더 밖을 가리키는 링크는 쓰지 않습니다 : @ -> /etc/passwd"},
  };
  for (const char* picture : pictures) {
    for (const Way& w : ways) {
      // The sheets are the files of chars: a folder there is no sheet (and the class's
      // sheet is then a missing one, said as such).
      if (std::string_view(picture).starts_with("chars/") && std::string_view(w.what).starts_with("a folder")) continue;
      SCOPED_TRACE(std::string(picture) + ": " + w.what);
      GameFixture f;
      const std::filesystem::path path = f.Folder() / picture;
      w.spoil(path);
      f.h.boxes.Expect(ui::MsgAnswer::Ok);
      try {
        f.Load();
        ADD_FAILURE() << "the load went on";
      } catch (const sys::ProgramEnd& end) {
        EXPECT_EQ(end.ExitCode(), 1);
      }
      ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
      std::string expected = w.box;
      expected.replace(expected.find('@'), 1, path.string());
      EXPECT_EQ(f.h.boxes.Shown()[0].text.substr(0, expected.size()), expected) << f.h.boxes.Shown()[0].text;
      EXPECT_EQ(f.h.boxes.Shown()[0].icon, MsgIcon::Critical);
    }
  }
}

// Every data file read answers alike: bytes that could not be held give the out-of-memory
// box, whichever step of the read ran out, never the damaged-file box.
TEST(LoadGameResourcesTest, AFailedReadEndsWithTheBoxOfItsCause) {
  struct Case {
    const char* file;
    DataFileResult read;
    const char* box;  // "" when the program goes on
  };
  auto unreadable = [](bool memory) {
    DataFileResult r = DataFileResult::Fail(DataFileResult::Status::Unreadable, "why");
    r.out_of_memory = memory;
    return r;
  };
  const Case cases[] = {
      {"Skills.dat", unreadable(true), "메모리가 부족하여 파일을 읽을 수 없습니다 : Skills.dat"},
      {"items.dat", unreadable(true), "메모리가 부족하여 파일을 읽을 수 없습니다 : items.dat"},
      {"public.evt", unreadable(true), "메모리가 부족하여 파일을 읽을 수 없습니다 : public.evt"},
      {"Skills.dat", unreadable(false), "파일이 손상되어 읽을 수 없습니다 : Skills.dat\r\n\r\nwhy"},
      {"Skills.dat", DataFileResult::Fail(DataFileResult::Status::Damaged, "why"),
       "파일이 손상되어 읽을 수 없습니다 : Skills.dat\r\n\r\nwhy"},
      {"Skills.dat", DataFileResult::Fail(DataFileResult::Status::Missing, ""), ""},
      {"Skills.dat", DataFileResult::Ok(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " -> " + c.box);
    GameFixture f;
    const bool ends = *c.box != '\0';
    if (ends) f.h.boxes.Expect(ui::MsgAnswer::Ok);
    try {
      CheckDataFileRead(*f.h.ctx, c.file, c.read);
      EXPECT_FALSE(ends) << "the program went on";
    } catch (const sys::ProgramEnd& end) {
      EXPECT_TRUE(ends);
      EXPECT_EQ(end.ExitCode(), 1);
    }
    ASSERT_EQ(f.h.boxes.Shown().size(), ends ? 1u : 0u);
    if (ends) {
      EXPECT_EQ(f.h.boxes.Shown()[0].text, c.box);
    }
  }
}

// A FIFO, a device node or a folder in a data file's place ends the load at once with the box
// that names the file, status 1: its open never waits for a writer, nothing reads a device.
TEST(LoadGameResourcesTest, ADataFileThatIsNoRegularFileEndsWithTheBoxNamingIt) {
  for (const testsupport::OddFile& odd : testsupport::OddFiles()) {
    for (const char* name : {"items.dat", "Skills.dat", "public.evt", "initchar.dat", "game.inf", "delegate.dat"}) {
      SCOPED_TRACE(std::string(odd.what) + " as " + name);
      GameFixture f;
      ASSERT_TRUE(testsupport::MakeOddFile(f.Folder() / name, odd.kind));
      testsupport::FifoWaitBreaker breaker(f.Folder() / name);
      f.h.boxes.Expect(ui::MsgAnswer::Ok);
      try {
        f.Load();
        ADD_FAILURE() << "the load went on";
      } catch (const sys::ProgramEnd& end) {
        EXPECT_EQ(end.ExitCode(), 1);
      }
      EXPECT_FALSE(breaker.Waited()) << "the open waited for a writer";
      ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
      EXPECT_EQ(f.h.boxes.Shown()[0].text, "파일이 손상되어 읽을 수 없습니다 : " + std::string(name) + "\r\n\r\n" +
                                               (f.Folder() / name).string() + ": the file cannot be read");
      EXPECT_EQ(f.h.boxes.Shown()[0].icon, MsgIcon::Critical);
    }
  }
}

TEST(LoadGameResourcesTest, ReadersCreateNoFile) {
  GameFixture f;
  for (const char* name : {"items.dat", "Skills.dat", "public.evt", "game.inf"}) {
    std::filesystem::remove(f.Folder() / name);
  }
  // Without game.inf nothing names a new-game event; the load itself goes on.
  f.Load();
  for (const char* name : {"items.dat", "Skills.dat", "public.evt", "game.inf", "delegate.dat"}) {
    EXPECT_FALSE(std::filesystem::exists(f.Folder() / name)) << name;
  }
  const GameState& g = f.ctx().Game;
  EXPECT_EQ(g.ItemCount, 0);
  ASSERT_EQ(g.Items.size(), 1u);
  EXPECT_EQ(g.Items[0].Name, "-1");
  EXPECT_EQ(g.SkillCount, 0);
  EXPECT_EQ(g.BackupPublicEventCount, 0);
  ASSERT_EQ(g.BackupPublicEvents.size(), 1u);
  EXPECT_EQ(g.BackupPublicEvents[0], EventRecord{});
  EXPECT_EQ(g.SystemCaptions[4], "은") << "captions take their defaults";
  EXPECT_EQ(g.GameInfo.Components[2].Width, 640) << "components take their defaults";
  EXPECT_EQ(f.ctx().Resources.Delegates.Find(1, 1)->Vital, 0);
}

TEST(LoadGameResourcesTest, SheetNumbersFollowTheCaseBlindSortedListing) {
  GameFixture f;
  f.Picture("chars/Zombie.bmp", 1024, 96);  // any height of at least one line
  f.Picture("chars/apple.BMP", 1024, 64);
  f.Picture("chars/notes.txt", 4, 4);
  f.Load();
  const ResourceState& r = f.ctx().Resources;
  EXPECT_EQ(r.CharImageNames,
            (std::vector<std::string>{"apple.BMP", "bat.bmp", "dumchar.bmp", "Hero.bmp", "Zombie.bmp"}));
  EXPECT_EQ(r.CharImageCount, 5);
  ASSERT_EQ(f.ctx().Engine.CharImageSurfaces.size(), 5u);
  EXPECT_EQ(f.ctx().Engine.CharImageSurfaces[4]->Height(), 96);

  EXPECT_EQ(FindCharImage(f.ctx(), "HERO.BMP"), 3);
  EXPECT_EQ(FindCharImage(f.ctx(), ""), 2) << "an empty name is dumchar.bmp";
  EXPECT_TRUE(f.h.boxes.Shown().empty());

  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_EQ(FindCharImage(f.ctx(), "ghost.bmp"), 0);
  ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
  EXPECT_EQ(f.h.boxes.Shown()[0].text,
            "존재하지 않는 NPC 이미지입니다 - ghost.bmp\r\n\r\n임시적으로, 첫번째 캐릭터 이미지인 apple.BMP 파일로 "
            "이 NPC 이미지를 지정하겠습니다.");
  EXPECT_EQ(f.h.boxes.Shown()[0].icon, MsgIcon::Exclamation);
}

// A character sheet past the runtime's picture budget is named in the log and its characters
// go unseen; the game loads on (caught before: nothing bounded the sheets, and a refused sheet
// could only end the game with the size box). The sheets that fit load.
TEST(LoadGameResourcesTest, ASheetPastThePictureBudgetIsNamedAndTheGameLoadsOn) {
  GameFixture f;
  f.h.game.Write("chars/giant.bmp", testsupport::EmptyRleBmp(1024, 8192));
  f.ctx().DirectDraw.Pictures().SetBound(uint64_t{16} << 20);
  f.Load();
  EXPECT_TRUE(f.h.boxes.Shown().empty());
  const auto& sheets = f.ctx().Engine.CharImageSurfaces;
  ASSERT_EQ(f.ctx().Resources.CharImageNames,
            (std::vector<std::string>{"bat.bmp", "dumchar.bmp", "giant.bmp", "Hero.bmp"}));
  EXPECT_FALSE(sheets[2]->Surface());
  EXPECT_EQ(sheets[3]->Width(), 1024);
  const std::string said = (f.Folder() / "chars/giant.bmp").string() + ": " +
                           std::string(gfx::BmpErrorText(gfx::BmpError::OverBudget));
  EXPECT_NE(f.h.log.str().find(said), std::string::npos) << f.h.log.str();
  EXPECT_LE(f.ctx().DirectDraw.Pictures().InUse(), f.ctx().DirectDraw.Pictures().Bound());
}

// The windows as large as the skins charinfo.bmp, invntry.bmp and iteminfo.bmp, and the game
// menu's as wide as menua.bmp, are charged to the picture budget as the pictures are; past it
// each is named in the log and the game plays on without it. Caught before: they were made
// uncharged, and made even with the budget full.
TEST(LoadGameResourcesTest, WindowsAsLargeAsSkinsAreChargedAndNamedPastTheBudget) {
  const char* skins[] = {"skins/charinfo.bmp", "skins/invntry.bmp", "skins/iteminfo.bmp"};
  GameFixture f;
  for (const char* skin : skins) f.h.game.Write(skin, testsupport::EmptyRleBmp(2048, 2048));
  f.Load();
  const ResourceState& r = f.ctx().Resources;
  const uint64_t each = gfx::SurfaceBytes(2048, 2048, f.ctx().DirectDraw.DisplayFormat());
  // The fixture's other pictures are small beside one of these.
  ASSERT_LT(f.ctx().DirectDraw.Pictures().InUse(), 6 * each + (uint64_t{8} << 20));
  for (const clsDirectDraw* window : {r.InfoPanelSurface.get(), r.InventoryWindowSurface.get(), r.ItemInfoSurface.get()}) {
    ASSERT_TRUE(window && window->Surface());
    EXPECT_EQ(window->Surface()->ChargedBytes(), each);
  }

  // Room for the skins and the first two windows, not for the third.
  GameFixture full;
  for (const char* skin : skins) full.h.game.Write(skin, testsupport::EmptyRleBmp(2048, 2048));
  gfx::PictureBudget& budget = full.ctx().DirectDraw.Pictures();
  budget.SetBound(5 * each + (uint64_t{8} << 20));
  full.Load();
  EXPECT_TRUE(full.h.boxes.Shown().empty());
  EXPECT_FALSE(full.ctx().Resources.ItemInfoSurface->Surface());
  EXPECT_EQ(testing::CountLog(full.h, "the window as large as " + (full.Folder() / "skins/iteminfo.bmp").string() +
                                          ": " + std::string(gfx::BmpErrorText(gfx::BmpError::OverBudget))),
            1)
      << full.h.log.str();
  EXPECT_LE(budget.InUse(), budget.Bound());

  // The game menu's window, with the budget full.
  budget.SetBound(budget.InUse());
  ShowMessageWindow(full.ctx(), 1, 1, false);
  EXPECT_FALSE(full.ctx().Layers.MessageWindowSurface->Surface());
  EXPECT_EQ(testing::CountLog(full.h, "the game menu's window as wide as skins\\menua.bmp: " +
                                          std::string(gfx::BmpErrorText(gfx::BmpError::OverBudget))),
            1)
      << full.h.log.str();
  DrawMessageFrame(full.ctx());
  budget.SetBound(gfx::kDefaultPictureBudget);
  ShowMessageWindow(full.ctx(), 1, 1, false);
  ASSERT_TRUE(full.ctx().Layers.MessageWindowSurface->Surface());
  EXPECT_GT(full.ctx().Layers.MessageWindowSurface->Surface()->ChargedBytes(), 0u);
  EXPECT_TRUE(full.h.boxes.Shown().empty());
}

// A screen component's font larger than the screen is tall is cut to it where game.inf is
// read, and the log says so. Caught before: 32767 points were taken (4096 at the glyphs),
// 23 MB a Hangul syllable.
TEST(LoadGameResourcesTest, FontSizesPastTheScreensHeightAreCutAndSaid) {
  GameFixture f;
  GameInfoRecord info = f.DefaultSettings();
  for (size_t i : {5, 7, 9}) info.Components[i].InUse = -1;
  info.Components[5].FontSize = 32767;
  info.Components[7].FontSize = 360;
  info.Components[9].FontSize = 12;
  f.Settings(info);
  f.Load();
  const ScreenComponentTable& read = f.ctx().Game.GameInfo.Components;
  EXPECT_EQ(read[5].FontSize, 360);
  EXPECT_EQ(read[7].FontSize, 360);
  EXPECT_EQ(read[9].FontSize, 12);
  EXPECT_EQ(testing::CountLog(f.h, "game.inf: screen component 5 asks for a font of 32767 points; it is cut to 360, "
                                   "as tall as the screen"),
            1)
      << f.h.log.str();
  EXPECT_EQ(testing::CountLog(f.h, "game.inf: screen component 7"), 0);
}

// Names of the chars folder that are no sheet to load are named as the other data folders
// name theirs: a link round in a loop in a box, a folder or FIFO in the log; none is loaded.
TEST(LoadGameResourcesTest, SheetNamesThatAreNoFileAreNamed) {
  GameFixture f;
  const std::filesystem::path chars = f.Folder() / "chars";
  std::vector<std::string> logged;
  for (const testsupport::OddFile& odd : testsupport::OddFiles()) {
    const std::string name = "odd" + std::to_string(logged.size()) + ".bmp";
    ASSERT_TRUE(testsupport::MakeOddFile(chars / name, odd.kind)) << odd.what;
    logged.push_back("character sheet passed over: " + (chars / name).string() + ": it is no regular file");
  }
  ASSERT_EQ(::symlink("loop.bmp", (chars / "loop.bmp").c_str()), 0);
  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  f.Load();
  EXPECT_EQ(f.ctx().Resources.CharImageNames, (std::vector<std::string>{"bat.bmp", "dumchar.bmp", "Hero.bmp"}));
  ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
  EXPECT_EQ(f.h.boxes.Shown()[0].text, "고리를 이루는 링크는 쓰지 않습니다 : " + (chars / "loop.bmp").string() + " -> loop.bmp");
  f.ctx().FlushLog();
  const std::string log = f.h.log.str();
  for (const std::string& line : logged) EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST(LoadGameResourcesTest, HooksAndSkillEventsAreBoundToPublicEventsByName) {
  GameFixture f;
  GameInfoRecord info = f.DefaultSettings();
  info.LevelUpEvent = "레벨";
  info.KeyEvent3 = "없는 이벤트";
  info.KeyUpEvent = "열쇠";
  info.KeyEvent5 = "또 없는 이벤트";
  info.ClickEvent = "시작";
  f.Settings(info);
  SkillRecord fire;
  fire.Name = "화염";
  fire.EventName = "열쇠";
  SkillRecord ghost;
  ghost.Name = "유령";
  ghost.EventName = "사라진";
  f.Skills({fire, ghost});
  for (int i = 0; i < 3; ++i) f.h.boxes.Expect(ui::MsgAnswer::Ok);
  f.Load();

  const GameState& g = f.ctx().Game;
  EXPECT_EQ(g.Skills[0].EventIndex, 2);
  EXPECT_EQ(g.Skills[1].EventIndex, -1);
  EXPECT_EQ(g.HookEventIndexes[1], 1);
  EXPECT_EQ(g.HookEventIndexes[10], -1);
  EXPECT_EQ(g.HookEventIndexes[16], 2);
  EXPECT_EQ(g.HookEventIndexes[12], -1);
  EXPECT_EQ(g.HookEventIndexes[17], 0);
  EXPECT_EQ(g.HookEventIndexes[0], -1) << "an empty name binds nothing, silently";
  // Skills first, then the hooks; key-up before keys 5 to 8.
  const auto& shown = f.h.boxes.Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "런타임 오류 :\r\n\r\n이벤트가 없습니다 - 사라진\r\n\r\n스킬 \"유령\"에 연결된 이벤트는 무시됩니다.");
  EXPECT_EQ(shown[1].text, "런타임 오류 :\r\n\r\n이벤트가 없습니다 - 없는 이벤트\r\n\r\n키 이벤트 3은 무시됩니다.");
  EXPECT_EQ(shown[2].text, "런타임 오류 :\r\n\r\n이벤트가 없습니다 - 또 없는 이벤트\r\n\r\n키 이벤트 5은 무시됩니다.");
  EXPECT_EQ(shown[2].title, "Kestrovane Games Velna Runtime");

  // Bound again with a map loaded: a map event of the same name is not taken, its number
  // would be run as a public event's.
  RuntimeContext& c = f.ctx();
  c.Map.BackupLocalEvents = {{"열쇠", "", ""}, {"레벨", "", ""}};
  c.Map.BackupLocalEventCount = 2;
  for (int i = 0; i < 3; ++i) f.h.boxes.Expect(ui::MsgAnswer::Ok);
  BindEventHooks(c);
  EXPECT_EQ(g.HookEventIndexes[1], 1);
  EXPECT_EQ(g.HookEventIndexes[16], 2);
}

TEST(LoadGameResourcesTest, ResolveEventNameIgnoresEmptyAndNulWrappedNames) {
  GameFixture f;
  f.Load();
  EXPECT_EQ(ResolveEventName(f.ctx(), "", "x"), -1);
  EXPECT_EQ(ResolveEventName(f.ctx(), std::string("\0\0", 2), "x"), -1);
  EXPECT_EQ(ResolveEventName(f.ctx(), "시작", "x"), 0);
  EXPECT_TRUE(f.h.boxes.Shown().empty());
}

TEST(LoadGameResourcesTest, ASecondLoadKeepsNothingOfTheFirst) {
  GameFixture f;
  GameInfoRecord info = f.DefaultSettings();
  info.LevelUpEvent = "레벨";
  f.Settings(info);
  SkillRecord fire;
  fire.Name = "화염";
  fire.EventName = "열쇠";
  SkillRecord slash;
  slash.Name = "베기";
  f.Skills({fire, slash});
  ItemRecord sword;
  sword.Name = "검";
  sword.Kind = 1;
  sword.Level = 3;
  f.Items({sword, sword});
  f.Load();
  RuntimeContext& c = f.ctx();
  ASSERT_EQ(c.Resources.CharImageCount, 3);
  ASSERT_EQ(c.Game.SkillCount, 2);
  clsDirectDraw* bat_sheet = c.Engine.CharImageSurfaces[0].get();
  clsDirectDraw* hero_sheet = c.Engine.CharImageSurfaces[2].get();

  // The next game (a join, say): a sheet less, no skills, no items, no hooks.
  std::filesystem::remove(f.Folder() / "chars/bat.bmp");
  f.Skills({});
  f.Items({});
  f.Settings(f.DefaultSettings());
  f.PublicEvents({{"시작", "", ""}});
  f.Load();

  EXPECT_EQ(c.Resources.CharImageNames, (std::vector<std::string>{"dumchar.bmp", "Hero.bmp"}));
  EXPECT_EQ(c.Resources.CharImageCount, 2);
  EXPECT_EQ(c.Engine.CharImageSurfaces.size(), 2u);
  // Surfaces are reloaded in place; the vanished sheet's stays alive for who holds it.
  EXPECT_EQ(c.Engine.CharImageSurfaces[0].get(), bat_sheet);
  EXPECT_TRUE(c.Resources.RetiredCharImages.size() == 1 && c.Resources.RetiredCharImages[0].get() == hero_sheet);
  EXPECT_EQ(c.Game.SkillCount, 0);
  ASSERT_EQ(c.Game.Skills.size(), 1u);
  EXPECT_EQ(c.Game.Skills[0], SkillRecord{});
  EXPECT_EQ(c.Game.ItemCount, 0);
  EXPECT_EQ(c.Game.Items[0].Name, "-1");
  EXPECT_EQ(c.Game.BackupPublicEventCount, 1);
  for (int16_t hook : c.Game.HookEventIndexes) EXPECT_EQ(hook, -1);
  EXPECT_EQ(c.Engine.Characters.size(), 8u);
}

TEST(LoadGameResourcesTest, PlayerSlotsViewsAndLayout) {
  GameFixture f;
  SystemCaptionTable captions{};
  captions[2] = "사세요";
  GameInfoRecord info = f.DefaultSettings();
  info.Components[2].InUse = -1;  // the author's field screen
  info.Components[2].X = 10;
  info.Components[2].Y = 20;
  info.Components[2].Width = 400;
  info.Components[2].Height = 300;
  info.Keys.Codes[5] = 0;
  info.Keys.Codes[6] = 77;
  f.Settings(info, captions);
  f.Load();
  f.Load();
  RuntimeContext& c = f.ctx();
  ASSERT_EQ(c.Engine.Characters.size(), 8u);
  for (const auto& ch : c.Engine.Characters) {
    ASSERT_TRUE(ch);
    EXPECT_FALSE(ch->Visible());
    EXPECT_EQ(ch->ImageName(), "hero.bmp");
    EXPECT_EQ(ch->Radius(), 3);
    EXPECT_EQ(ch->GetCharImage(), c.Engine.CharImageSurfaces[2].get());
    EXPECT_EQ(ch->WidthArea(), 4);
  }
  const clsLayer5& map = *c.Map.MapLayer;
  EXPECT_EQ(c.Engine.MapLayer, &map);
  EXPECT_EQ(map.BoundCharacterCount(), 8);
  EXPECT_EQ((std::array<int, 4>{map.ClipX(), map.ClipY(), map.ClipWidth(), map.ClipHeight()}),
            (std::array<int, 4>{10, 20, 400, 300}));
  EXPECT_TRUE(map.Visible());
  EXPECT_EQ(map.vID(), "타일");
  EXPECT_EQ(c.Engine.SkillImageLayer, c.Resources.SkillImageLayer.get());
  EXPECT_EQ(c.Resources.SkillImageLayer->vID(), "스킬 이미지");
  EXPECT_EQ(c.Resources.FaceLayer->GetTileWidth(), 64);
  EXPECT_EQ(c.Resources.FaceLayer->vID(), "얼굴 이미지");
  EXPECT_EQ(c.Resources.ItemImageLayer->vID(), "아이템 이미지");
  EXPECT_EQ(c.Resources.InfoPanelSurface->Width(), 30) << "blank of charinfo.bmp's size";
  EXPECT_EQ(c.Resources.InventoryWindowSurface->Height(), 24);
  EXPECT_EQ(c.Resources.ItemInfoSurface->Width(), 20);
  EXPECT_EQ(c.Resources.MapCharMarkSurface->Width(), 32);
  EXPECT_EQ(c.Resources.ChatSurface->Width(), 640);
  EXPECT_EQ(c.Resources.StatusPanelOffsets, (std::array<int16_t, 7>{0, 64, 128, 192, 256, 320, 384}));
  EXPECT_EQ(c.Resources.InventoryPromptA, "인벤토리입니다. // Enter, Space, Esc, V");
  EXPECT_EQ(c.Resources.StorePrompt, "사세요");
  EXPECT_EQ(c.Resources.KeyCodes[5], DefaultKeyCode(5));
  EXPECT_EQ(c.Resources.KeyCodes[6], 77);
  EXPECT_EQ(c.Resources.KeyCodes[50], 0);
  const PlayerRecord& p = c.Game.PlayerRecords[0];
  EXPECT_EQ(p.Name, "");
  EXPECT_EQ(p.Level, 7);
  EXPECT_EQ(p.WeaponSkill, -1);
  EXPECT_EQ(p.WeaponSlot, -1);
}

TEST(LoadGameResourcesTest, StatSetsComeFromTheProgramFolderAlsoForAJoinedGame) {
  GameFixture f;
  DelegateTable own;
  own.Find(3, 2)->Vital = 33;
  f.Delegates(own);
  testsupport::TempDir joined;
  std::filesystem::copy(f.Folder(), joined.Path(), std::filesystem::copy_options::recursive);
  std::filesystem::remove(joined.Path() / "delegate.dat");
  RuntimeContext& c = f.ctx();
  c.Resources.ProgramFolder = f.Folder();
  c.Run.GamePath = joined.Path();
  f.Load();
  EXPECT_EQ(c.Resources.Delegates.Find(3, 2)->Vital, 33);
}

// Bytes that are no file of any kind the game reads: the same every run.
std::string Scrambled(size_t n) {
  std::string out(n, '\0');
  uint32_t x = 2463534242u;
  for (char& c : out) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x >> 24);
  }
  out[0] = 'Z';  // never "BM"
  return out;
}

// Damaged files the game already plays with still start it, but never unsaid: the log names
// each, once, with why. A picture that cannot be read goes unshown; player classes and stat
// sets past a cut read as empty.
TEST(LoadGameResourcesTest, DamagedFilesTheGamePlaysWithAreNamedInTheLog) {
  const auto cut_in_half = [](const char* name) {
    return [name](GameFixture& f) {
      const std::filesystem::path p = f.Folder() / name;
      std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
    };
  };
  const auto emptied = [](const char* name) { return [name](GameFixture& f) { f.h.game.Write(name, ""); }; };
  const auto scrambled = [](const char* name) {
    return [name](GameFixture& f) { f.h.game.Write(name, Scrambled(1000)); };
  };
  // A few bytes that claim 8193 x 8192 pixels: past what a surface may hold. Caught before:
  // the box and the end of the game.
  const auto over_its_limit = [](const char* name) {
    return [name](GameFixture& f) {
      testsupport::BmpBuilder b;
      b.width = 8193;
      b.height = 8192;
      b.compression = 1;
      b.rows = {0, 1};
      f.h.game.Write(name, b.Build());
    };
  };
  const std::string too_large =
      "the picture is larger than a surface can hold (16384 pixels a side, 268435456 bytes); the game plays without this picture";
  const auto whole_delegates = [](GameFixture& f) {
    DelegateTable sets;
    sets.Find(1, 1)->Vital = 10;
    f.Delegates(sets);
  };
  const std::string no_bmp = "it is no BMP picture; the game plays without this picture";
  const std::string damaged_bmp =
      "the picture is damaged: its sizes or its data do not fit the file; the game plays without this picture";
  const struct {
    const char* what;
    const char* file;
    std::function<void(GameFixture&)> damage;
    std::string said;  // after the file's path and ": "
  } rows[] = {
      {"player classes cut in half", "initchar.dat", cut_in_half("initchar.dat"),
       "the file is cut short (BYTES bytes) and ends inside its player classes; what is missing reads as empty"},
      {"stat sets cut in half", "delegate.dat",
       [&](GameFixture& f) {
         whole_delegates(f);
         cut_in_half("delegate.dat")(f);
       },
       "the file is cut short (23587 of 47175 bytes); only its first 637 of the 1275 stat sets are whole, the rest "
       "read as zero"},
      {"stat sets emptied", "delegate.dat", emptied("delegate.dat"),
       "the file is empty; all 1275 stat sets read as zero, unused"},
      {"stat sets of other bytes", "delegate.dat", scrambled("delegate.dat"),
       "the file is cut short (1000 of 47175 bytes); only its first 27 of the 1275 stat sets are whole, the rest "
       "read as zero"},
      {"interface marks cut in half", "intrface.bmp", cut_in_half("intrface.bmp"), damaged_bmp},
      {"interface marks emptied", "intrface.bmp", emptied("intrface.bmp"), no_bmp},
      {"interface marks of other bytes", "intrface.bmp", scrambled("intrface.bmp"), no_bmp},
      {"the main frame cut in half", "skins/main.bmp", cut_in_half("skins/main.bmp"), damaged_bmp},
      {"the main frame emptied", "skins/main.bmp", emptied("skins/main.bmp"), no_bmp},
      {"the main frame of other bytes", "skins/main.bmp", scrambled("skins/main.bmp"), no_bmp},
      {"the map chips cut in half", "mapchips.bmp", cut_in_half("mapchips.bmp"), damaged_bmp},
      {"the map chips of other bytes", "mapchips.bmp", scrambled("mapchips.bmp"), no_bmp},
      {"the skill images cut in half", "skillimg.bmp", cut_in_half("skillimg.bmp"), damaged_bmp},
      {"the faces emptied", "faces.bmp", emptied("faces.bmp"), no_bmp},
      {"the item images of other bytes", "itemimgs.bmp", scrambled("itemimgs.bmp"), no_bmp},
      {"the main frame over its limit", "skins/main.bmp", over_its_limit("skins/main.bmp"), too_large},
      {"the cursor over its limit", "cursor.bmp", over_its_limit("cursor.bmp"), too_large},
      {"the interface marks over their limit", "intrface.bmp", over_its_limit("intrface.bmp"), too_large},
      {"a character sheet over its limit", "chars/Hero.bmp", over_its_limit("chars/Hero.bmp"), too_large},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    GameFixture f;
    row.damage(f);
    const std::filesystem::path path = f.Folder() / row.file;
    std::string said = row.said;
    if (const size_t at = said.find("BYTES"); at != std::string::npos)
      said.replace(at, 5, std::to_string(std::filesystem::file_size(path)));
    f.Load();
    EXPECT_TRUE(f.h.boxes.Shown().empty());
    EXPECT_EQ(testing::CountLog(f.h, path.string() + ": " + said), 1) << f.h.log.str();
  }
  // The whole files say nothing.
  GameFixture f;
  whole_delegates(f);
  f.Load();
  for (const char* file : {"initchar.dat", "delegate.dat", "intrface.bmp", "skins/main.bmp", "mapchips.bmp",
                           "skillimg.bmp", "faces.bmp", "itemimgs.bmp"})
    EXPECT_EQ(testing::CountLog(f.h, (f.Folder() / file).string() + ": "), 0) << f.h.log.str();
}

// A character sheet that cannot be read as a picture or held (damaged, of other bytes, taller
// than a surface's side) is named in the log with why, as any other picture is, and the game
// plays on without it, in a window and in full screen alike. Caught before: the start ended
// with the box of a sheet of the wrong size, and nothing was logged.
TEST(LoadGameResourcesTest, ACharacterSheetThatCannotBeReadOrHeldIsNamedAndTheGamePlaysOn) {
  const struct {
    const char* what;
    std::function<void(GameFixture&)> damage;
    std::string said;
  } rows[] = {
      {"cut in half",
       [](GameFixture& f) {
         testsupport::BmpBuilder b;
         b.width = 1024;
         b.height = 64;
         b.compression = 1;
         b.rows = {0, 1};
         std::vector<uint8_t> file = b.Build();
         file.resize(file.size() - 1);  // the stream's end is gone
         f.h.game.Write("chars/Hero.bmp", file);
       },
       std::string(gfx::BmpErrorText(gfx::BmpError::Damaged))},
      {"of other bytes", [](GameFixture& f) { f.h.game.Write("chars/Hero.bmp", Scrambled(1000)); },
       std::string(gfx::BmpErrorText(gfx::BmpError::NotBitmap))},
      {"taller than a surface's side",
       [](GameFixture& f) { f.h.game.Write("chars/Hero.bmp", testsupport::EmptyRleBmp(1024, gfx::kMaxSurfaceSide + 64)); },
       std::string(gfx::BmpErrorText(gfx::BmpError::TooLarge)) + " (16384 pixels a side"},
  };
  for (const int bits : {32, 8}) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.what) + (bits == 8 ? ", full screen" : ", a window"));
      GameFixture f;
      f.ctx().DirectDraw.SetDisplayMode(640, 480, bits);
      row.damage(f);
      f.Load();
      EXPECT_TRUE(f.h.boxes.Shown().empty());
      const auto& sheets = f.ctx().Engine.CharImageSurfaces;
      ASSERT_EQ(f.ctx().Resources.CharImageNames.back(), "Hero.bmp");
      EXPECT_FALSE(sheets.back()->Surface());
      EXPECT_EQ(testing::CountLog(f.h, (f.Folder() / "chars/Hero.bmp").string() + ": " + row.said), 1)
          << f.h.log.str();
      // The player's character draws from that sheet: it is unseen, and the game goes on.
      f.ctx().Engine.Characters[0]->Visible(true);
      f.ctx().Calls.RenderFrame(f.ctx(), false);
    }
  }
}

// No player class ends the start with its box, and the log names the file and what it lacked.
TEST(LoadGameResourcesTest, NoPlayerClassNamesItsFile) {
  const struct {
    const char* what;
    std::function<void(GameFixture&)> damage;
    const char* said;
  } rows[] = {
      {"the file missing", [](GameFixture& f) { std::filesystem::remove(f.Folder() / "initchar.dat"); },
       "the file is missing"},
      {"the file emptied", [](GameFixture& f) { f.h.game.Write("initchar.dat", ""); }, "the file is empty"},
      {"class 0 without a name", [](GameFixture& f) { f.Classes({PlayerRecord{}, GameFixture::Knight()}); },
       "its first player class has no name"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    GameFixture f;
    row.damage(f);
    f.h.boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_THROW(f.Load(), sys::ProgramEnd);
    ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
    EXPECT_EQ(f.h.boxes.Shown()[0].text, "플레이어 캐릭터 정보가 없습니다");
    EXPECT_EQ(testing::CountLog(f.h, (f.Folder() / "initchar.dat").string() + ": " + row.said +
                                         ", so the game has no player character"),
              1)
        << f.h.log.str();
  }
}

// A picture mended before the game's resources are loaded again is named no more: what the
// last load said of it is not kept.
TEST(LoadGameResourcesTest, APictureMendedBeforeTheNextLoadIsNamedNoMore) {
  GameFixture f;
  const std::filesystem::path path = f.Folder() / "skins/main.bmp";
  const auto whole = fs::ReadWholeFile(path);
  ASSERT_TRUE(whole);
  f.h.game.Write("skins/main.bmp", "");
  f.Load();
  EXPECT_EQ(testing::CountLog(f.h, path.string() + ": "), 1) << f.h.log.str();
  f.h.game.Write("skins/main.bmp", *whole);
  f.Load();
  EXPECT_EQ(testing::CountLog(f.h, path.string() + ": "), 1) << "loaded whole: " << f.h.log.str();
}

}  // namespace
}  // namespace velna::runtime
