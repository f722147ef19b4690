// Game data files read only as far as their format goes, and never through a link that
// leads out of the game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "gamedata/database/counter_names_file.h"
#include "gamedata/database/items_file.h"
#include "gamedata/database/player_classes_file.h"
#include "gamedata/database/public_events_file.h"
#include "gamedata/database/skills_file.h"
#include "gamedata/delegate/delegate_file.h"
#include "gamedata/settings/game_settings_file.h"
#include "gamedata/templates/templete_file.h"
#include "tests/support/odd_files.h"
#include "tests/support/sparse_file.h"
#include "tests/support/temp_dir.h"

namespace velna {
namespace {

using Status = DataFileResult::Status;
using testsupport::TempDir;

constexpr uint64_t kHuge = uint64_t{3} << 30;  // sparse

struct Loader {
  const char* file;
  std::function<DataFileResult(const fs::GameFolder&)> load;
};

std::vector<Loader> Loaders() {
  return {
      {"items.dat", [](const fs::GameFolder& g) { ItemTable t; return LoadItems(g, t); }},
      {"Skills.dat", [](const fs::GameFolder& g) { SkillTable t; return LoadSkills(g, t); }},
      {"public.evt", [](const fs::GameFolder& g) { PublicEventTable t; return LoadPublicEvents(g, t); }},
      {"counters.dat",
       [](const fs::GameFolder& g) { auto t = std::make_unique<CounterNameTable>(); return LoadCounterNames(g, *t); }},
      {"initchar.dat",
       [](const fs::GameFolder& g) {
         auto t = std::make_unique<PlayerClassTable>();
         return LoadPlayerClasses(g, "hero.bmp", *t);
       }},
      {"delegate.dat", [](const fs::GameFolder& g) { DelegateTable t; return LoadDelegates(g, t); }},
      {"game.inf",
       [](const fs::GameFolder& g) {
         auto c = std::make_unique<SystemCaptionTable>();
         auto i = std::make_unique<GameInfoRecord>();
         return LoadGameSettings(g, *c, *i);
       }},
  };
}

TEST(DataFileLimits, AFileLinkedOutOfTheFolderIsRefusedNamingTheLink) {
  TempDir outside;
  outside.Write("elsewhere.dat", std::string(64, '\0'));
  for (const Loader& l : Loaders()) {
    SCOPED_TRACE(l.file);
    TempDir game;
    std::filesystem::create_symlink(outside / "elsewhere.dat", game / l.file);
    const DataFileResult r = l.load(fs::GameFolder(game.Path()));
    EXPECT_EQ(r.status, Status::Unreadable);
    EXPECT_NE(r.message.find("the link " + (game / l.file).string() + " -> " + (outside / "elsewhere.dat").string() +
                             " leads out of the game folder"),
              std::string::npos)
        << r.message;
  }
}

// A FIFO, a device node or a folder in a data file's place is refused at once, named, as an
// unreadable file: never waited on (a FIFO's open waits for a writer) nor read without end.
TEST(DataFileLimits, AFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
  for (const testsupport::OddFile& odd : testsupport::OddFiles()) {
    for (const Loader& l : Loaders()) {
      SCOPED_TRACE(std::string(odd.what) + " as " + l.file);
      TempDir game;
      ASSERT_TRUE(testsupport::MakeOddFile(game / l.file, odd.kind));
      testsupport::FifoWaitBreaker breaker(game / l.file);
      const DataFileResult r = l.load(fs::GameFolder(game.Path()));
      EXPECT_FALSE(breaker.Waited()) << "the open waited for a writer";
      EXPECT_EQ(r.status, Status::Unreadable);
      EXPECT_EQ(r.message, (game / l.file).string() + ": the file cannot be read");
    }
  }
}

// Every reader stops after its format's last value: zeros after it, however many, are
// never read, so a sparse file of 3 GiB loads as fast as a small one.
TEST(DataFileLimits, BytesPastTheLastValueAreNotRead) {
  for (const Loader& l : Loaders()) {
    SCOPED_TRACE(l.file);
    TempDir game;
    testsupport::MakeSparseFile(game / l.file, {}, kHuge);
    const DataFileResult r = l.load(fs::GameFolder(game.Path()));
    EXPECT_TRUE(r) << r.message;
  }
}

// A count that promises more than the head read so far holds: the reader reads on.
TEST(DataFileLimits, ATableLongerThanTheFirstHeadIsReadWhole) {
  TempDir game;
  ItemTable items;
  items.ItemCount = 2000;
  items.Items.resize(2000);
  for (size_t i = 0; i < items.Items.size(); ++i) items.Items[i].Name = "item " + std::to_string(i);
  ASSERT_TRUE(SaveItems(fs::GameFolder(game.Path()), items));
  ASSERT_GT(std::filesystem::file_size(game / "items.dat"), 256u * 1024);
  ItemTable read;
  ASSERT_TRUE(LoadItems(fs::GameFolder(game.Path()), read));
  ASSERT_EQ(read.ItemCount, 2000);
  EXPECT_EQ(read.Items[1999].Name, "item 1999");
}

TEST(DataFileLimits, ATemplateIsJudgedByItsFirstBytes) {
  TempDir dir;
  const std::string junk = "not a template at all, but long enough";
  testsupport::MakeSparseFile(dir / "big.tpl", std::span(reinterpret_cast<const uint8_t*>(junk.data()), junk.size()),
                              uint64_t{800} << 20);
  std::string why;
  EXPECT_FALSE(editor::ReadTempleteFile(dir / "big.tpl", &why));
  EXPECT_EQ(why, "no template file signature");

  // A signed file that no head settles and that is larger than any template can be.
  const std::string_view sig = editor::kTempleteFileSignature;
  testsupport::MakeSparseFile(dir / "signed.tpl", std::span(reinterpret_cast<const uint8_t*>(sig.data()), sig.size()),
                              editor::kMaxTempleteFileBytes + 1);
  EXPECT_FALSE(editor::ReadTempleteFile(dir / "signed.tpl", &why));
  EXPECT_NE(why.find("more than its format can hold"), std::string::npos) << why;
}

}  // namespace
}  // namespace velna
