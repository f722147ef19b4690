// The editor's own small files, byte for byte: the palette bookmarks, the recent maps, the
// map-chip information and the recent view positions, as written and as read back from
// short, damaged and missing files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "editor/mapeditor/canvas/drawing_tools.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/recent_maps.h"
#include "editor/shell/files/bookmark_file.h"
#include "editor/shell/files/history_file.h"
#include "editor/shell/files/map_chip_info_file.h"
#include "editor/shell/files/recent_positions_file.h"
#include "editor/shell/map_chip_info.h"
#include "editor/shell/main_commands.h"
#include "editor/shell/recent_lists.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/sys/program_end.h"
#include "platform/text/cp949.h"
#include "records/record_writer.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/shell/hundred_chips.h"
#include "tests/support/limited_child.h"
#include "tests/support/odd_files.h"
#include "tests/support/refused_forks.h"

namespace velna::editor {
namespace {

using testing::EditorHarness;
using Bytes = std::vector<uint8_t>;

// A string as the files store it: a 16-bit little-endian length, then the CP949 bytes with no
// terminator. The length counts bytes, not characters: "맵 B" is 2 + 1 + 1 = 4 bytes, so it is
// stored as 04 00 and those four. The text must be representable in CP949, as the conversion's
// result is dereferenced unchecked.
Bytes Str(const std::string& utf8) {
  const std::string cp = *text::ToCp949(utf8);
  Bytes b{static_cast<uint8_t>(cp.size() & 0xFF), static_cast<uint8_t>(cp.size() >> 8)};
  b.insert(b.end(), cp.begin(), cp.end());
  return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Shifts an unsigned copy, so negative values come out in two's complement: -5 gives FB FF FF FF.
Bytes Le32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 24)};
}
Bytes Le16(int16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8)}; }

// ------------------------------------------------------------------------ bookmarks

TEST(BookmarkFile, BookmarkSetOnThePaletteIsWrittenAtItsPlaceOnExit) {
  // The file is five records of 16 bytes: X and Y as 32-bit values, then eight more bytes.
  EditorHarness h;
  h.Start();
  clsLayer5& chips = h.ctx->State.MapChipLayer();
  chips.SelectedX(3);
  chips.SelectedY(7);
  mnuBookmarkGo_Click(*h.ctx, 2);
  // Unloading the main window ends the program by throwing, so the throw is the normal outcome
  // here. The file is complete once it has been caught.
  EXPECT_THROW(h.Main().Unload(), sys::ProgramEnd);
  const Bytes file = h.dir.Read("bookmark.inf");
  ASSERT_EQ(file.size(), 80u);
  Bytes want(80, 0);
  const Bytes c = {3, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // Record 2 starts at byte 2 * 16 = 32. The other four records were not set and must stay zero.
  std::copy(c.begin(), c.end(), want.begin() + 32);
  EXPECT_EQ(file, want);
}

TEST(BookmarkFile, ReadsWhatIsThereAndZeroForTheRest) {
  struct Row {
    const char* what;
    Bytes bytes;
    PaletteBookmarkTable want;
  };
  // The short row has 8 + 8 + 4 + 1 = 21 bytes: record 0 in full, record 1's X, and a single byte
  // of its Y. That byte is the lowest one, so Y reads as 1 with the missing bytes taken as zero.
  PaletteBookmarkTable two{};
  two[0] = {5, 6, {}};
  two[1].X = 9;  // the file ends inside record 1's Y
  two[1].Y = 1;
  PaletteBookmarkTable full{};
  full[4] = {-1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
  // 64 zero bytes fill records 0 to 3, which puts the next values in record 4, the last. The three
  // bytes added after it in the table must be ignored.
  Bytes full_bytes(64, 0);
  full_bytes = Cat({full_bytes, Le32(-1), Le32(2), {1, 2, 3, 4, 5, 6, 7, 8}});
  const Row rows[] = {
      {"missing", {}, PaletteBookmarkTable{}},
      {"short", Cat({Le32(5), Le32(6), Bytes(8, 0), Le32(9), {1}}), two},
      {"longer than 80 bytes", Cat({full_bytes, {9, 9, 9}}), full},
  };
  for (const Row& r : rows) EXPECT_EQ(DecodeBookmarks(r.bytes), r.want) << r.what;
}

// A bookmark file the editor could not read was never its own: written at the end it would
// replace what the author keeps there with five empty bookmarks.
TEST(BookmarkFile, AFileThatCouldNotBeReadIsLeftAsItIs) {
  EditorHarness h;
  const std::filesystem::path file = h.dir.Path() / "bookmark.inf";
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);  // there, and no file the editor reads
  h.Start();
  EXPECT_EQ(h.ctx->State.PaletteBookmarks, DecodeBookmarks({}));
  EXPECT_THROW(h.Main().Unload(), sys::ProgramEnd);
  // Checks the type without opening the file, since opening a fifo for reading would wait for a
  // writer.
  EXPECT_TRUE(std::filesystem::is_fifo(file));
}

TEST(BookmarkFile, AnExistingFileIsOneFileInAnyLetterCase) {
  EditorHarness h;
  h.dir.Write("Bookmark.inf", Cat({Le32(1), Le32(2)}));
  h.Start();
  EXPECT_EQ(h.ctx->State.PaletteBookmarks[0].X, 1);
  EXPECT_EQ(h.ctx->State.PaletteBookmarks[0].Y, 2);
  EXPECT_THROW(h.Main().Unload(), sys::ProgramEnd);
  // A save that missed the existing spelling would leave a second, lower-case bookmark.inf in this
  // list. The size check below shows that the 8-byte file was itself rewritten at full length.
  EXPECT_EQ(h.dir.List(), (std::vector<std::string>{"Bookmark.inf", "chars", "faces.bmp", "helps", "intrface.bmp",
                                                    "itemicon.bmp", "itemimgs.bmp", "mapchips.bmp", "mapchips.inf",
                                                    "maps", "recentxy.dat", "skillimg.bmp"}));
  EXPECT_EQ(h.dir.Read("Bookmark.inf").size(), 80u);
}

// ------------------------------------------------------------------- recent maps

TEST(HistoryFile, MapsABCBLeaveBCAAndTwoEmptyRecords) {
  // The list goes A, then B A, then C B A, and the second B moves to the front to give B C A. On
  // disk each record is the label followed by the file name. An empty record is two zero lengths,
  // 4 bytes, so the two unused places make the 8 zero bytes at the end.
  EditorHarness h;
  EditorState& s = h.ctx->State;
  for (const char* m : {"A", "B", "C", "B"})
    UpdateRecentList(*h.ctx, s.MapHistory, std::string(m) + ".map", std::string("맵 ") + m, kMapHistoryFileName,
                     kMapHistoryCount, s.MapHistoryFile);
  const Bytes want = Cat({Str("맵 B"), Str("B.map"), Str("맵 C"), Str("C.map"), Str("맵 A"), Str("A.map"), Bytes(8, 0)});
  EXPECT_EQ(h.dir.Read("historys.dat"), want);
  std::array<HistoryRecord, 5> back{};
  // Starts as Missing so that the Read expected below can come only from the call.
  FileHold held = FileHold::Missing;
  ReadRecentList(*h.ctx, back, kMapHistoryFileName, held);
  EXPECT_EQ(back, s.MapHistory);
  EXPECT_EQ(held, FileHold::Read);
}

TEST(HistoryFile, PuttingFirstKeepsOrderAndDropsTheOldest) {
  struct Row {
    const char* what;
    std::vector<HistoryRecord> before;
    HistoryRecord entry;
    std::vector<HistoryRecord> after;
  };
  const HistoryRecord a{"a", "a.map"}, b{"b", "b.map"}, c{"c", "c.map"}, d{"d", "d.map"}, e{"e", "e.map"},
      f{"f", "f.map"}, b2{"other", "b.map"}, none{};
  // The list keeps its length: the entry goes first, the records that differ from it follow in
  // their old order, and what no longer fits falls off. In the last row both copies of a give way
  // to the new one, leaving a, b, c, d for the first four places. Nothing is moved into the fifth,
  // which still holds its old d.
  const Row rows[] = {
      {"a sixth map drops the oldest", {e, d, c, b, a}, f, {f, e, d, c, b}},
      {"the first again changes nothing", {a, b, c, none, none}, a, {a, b, c, none, none}},
      {"both fields compare", {b, a, none, none, none}, b2, {b2, b, a, none, none}},
      {"a double leaves the last place as it was", {a, b, a, c, d}, a, {a, b, c, d, d}},
  };
  for (const Row& r : rows) {
    std::vector<HistoryRecord> list = r.before;
    PutFirstInRecentList(list, r.entry.MapFileName, r.entry.Label);
    EXPECT_EQ(list, r.after) << r.what;
  }
}

TEST(HistoryFile, ShortAndDamagedFilesReadAsEmptyRecords) {
  std::array<HistoryRecord, 7> list{};
  std::string error;
  DecodeHistory(Cat({Str("E"), Str("+전역+")}), list, &error);
  EXPECT_EQ(list[0], (HistoryRecord{"E", "+전역+"}));
  EXPECT_EQ(list[1], HistoryRecord{});
  EXPECT_TRUE(error.empty());
  // The last length says 200 but one byte follows it. Record 1 is dropped as a whole, including
  // its first string "F", which was readable, while record 0 before it is kept. Unlike the file
  // above, which ends between two records, this one is reported as an error.
  DecodeHistory(Cat({Str("E"), Str("m.map"), Str("F"), {200, 0, 'x'}}), list, &error);
  EXPECT_EQ(list[0], (HistoryRecord{"E", "m.map"}));
  EXPECT_EQ(list[1], HistoryRecord{}) << "a string that runs past the end is not trusted";
  EXPECT_FALSE(error.empty());
}

// ----------------------------------------------------------------- map-chip info

MapChipInfo Expected(int32_t stored, int32_t tiles) {
  // Builds the table a palette of `tiles` chips should hold after reading a file of `stored`
  // entries. Slot 0 and the slots beyond the stored entries keep what FitMapChipInfo gives them,
  // and entries beyond the palette are dropped: 100 stored on 80 tiles fills 1 to 80. The formulas
  // must agree with HundredChips; chip 80 has layer 0, name "칩80" and offsets 1080 and 2080.
  MapChipInfo info;
  info.Count = tiles;
  FitMapChipInfo(info, tiles);
  for (int i = 1; i <= std::min(stored, tiles); ++i) {
    info.PrimaryLayer[static_cast<size_t>(i)] = static_cast<uint8_t>(i % 5);
    info.Names[static_cast<size_t>(i)] = "칩" + std::to_string(i);
    info.EachX[static_cast<size_t>(i)] = static_cast<int16_t>(i + 1000);
    info.EachY[static_cast<size_t>(i)] = static_cast<int16_t>(i + 2000);
  }
  return info;
}

TEST(MapChipInfoFile, HundredEntriesOnPalettesOf120And80) {
  // One palette is larger than the hundred stored entries and one is smaller, so the tables must
  // once grow with blanks and once be cut.
  for (const auto& [columns, rows] : {std::pair{10, 12}, std::pair{10, 8}}) {
    const int32_t tiles = columns * rows;
    EditorHarness h({.columns = columns, .rows = rows, .tips = 2, .KitFolder = {}});
    h.dir.Write("mapchips.inf", testing::HundredChips());
    h.Start();
    EditorState& s = h.ctx->State;
    EXPECT_EQ(s.MapChipCount, 100) << tiles << ": the count read, until the next save";
    ASSERT_EQ(s.MapChipNames.size(), static_cast<size_t>(tiles) + 1) << tiles;
    EXPECT_EQ(s.MapChipNames[80], "칩80");
    if (tiles > 100) {
      EXPECT_EQ(s.MapChipNames[101], "");
      EXPECT_EQ(s.MapChipPrimaryLayer[120], 0);
    }
    ASSERT_TRUE(SaveMapChipInfo(*h.ctx));
    EXPECT_EQ(s.MapChipCount, tiles);
    Bytes want;
    ASSERT_TRUE(EncodeMapChipInfo(Expected(100, tiles), want));
    EXPECT_EQ(h.dir.Read("mapchips.inf"), want) << tiles;
    // The wanted bytes come from the editor's own encoder, so the count is also checked against
    // bytes built by hand. For 120 tiles they are 78 00 00 00.
    EXPECT_EQ(Bytes(want.begin(), want.begin() + 4), Le32(tiles));
  }
}

TEST(MapChipInfoFile, FirstStartWithoutTheFileWritesOnlyAZeroCount) {
  EditorHarness h;
  h.Start();
  EXPECT_THROW(h.Main().Unload(), sys::ProgramEnd);
  // The count in the state is still 0 because no file was read and no save was asked for. Having
  // no chips to describe, the file ends after those four bytes.
  EXPECT_EQ(h.dir.Read("mapchips.inf"), Le32(0));
}

TEST(MapChipInfoFile, ShortDamagedAndMissingFiles) {
  MapChipInfo info;
  std::string error;
  // Tables that end early read as zeros and empty names.
  const Bytes short_file = Cat({Le32(2), {4, 1}, Str("a"), Str("b"), Le16(7)});
  // The layout is the count, one layer byte per chip, the names, then all X values and all Y
  // values as 16-bit numbers. Here the file stops after the first X, so chip 1 gets 7 and the
  // three values after it read as 0. That still counts as Ok.
  ASSERT_EQ(DecodeMapChipInfo(short_file, info, &error), MapChipInfoRead::Ok);
  EXPECT_EQ(info.Names[2], "b");
  EXPECT_EQ(info.EachX[1], 7);
  EXPECT_EQ(info.EachX[2], 0);
  EXPECT_EQ(info.EachY[2], 0);
  struct Row {
    const char* what;
    Bytes bytes;
  };
  // Unlike a file that merely ends early, these contradict themselves. In the last one the name
  // claims 50 bytes where 9 remain.
  const Row refused[] = {
      {"negative count", Le32(-1)},
      {"a count the file cannot hold", Cat({Le32(1000000), Bytes(40, 0)})},
      {"a name running past the end", Cat({Le32(1), {0}, {50, 0, 'x'}, Bytes(8, 0)})},
  };
  for (const Row& r : refused) {
    MapChipInfo kept;
    // An arbitrary mark: a refused read must leave the caller's info untouched, so the 77 has to
    // survive.
    kept.Count = 77;
    EXPECT_EQ(DecodeMapChipInfo(r.bytes, kept, &error), MapChipInfoRead::Refused) << r.what;
    EXPECT_EQ(kept.Count, 77) << r.what << ": nothing read";
  }
}

// The lines of the log that hold `part`.
size_t LinesSaying(const std::string& log, const std::string& part) {
  size_t lines = 0;
  // The end falls back to the log's size when the last line has no newline, and `at` then passes
  // the size and stops the loop. A line counts once however often it holds the text.
  for (size_t at = 0; at < log.size();) {
    const size_t end = std::min(log.find('\n', at), log.size());
    if (log.substr(at, end - at).find(part) != std::string::npos) ++lines;
    at = end + 1;
  }
  return lines;
}

TEST(MapChipInfoFile, RefusedFileIsLeftAsItIsAtExit) {
  EditorHarness h;
  const Bytes damaged = Cat({Le32(-5), {1, 2, 3}});
  h.dir.Write("mapchips.inf", damaged);
  h.Start();
  EXPECT_EQ(h.ctx->State.MapChipCount, 0);
  EXPECT_THROW(h.Main().Unload(), sys::ProgramEnd);
  // A missing file is replaced by a zero count at exit, but a refused one must keep its bytes,
  // although the count in the state is 0 in both cases.
  EXPECT_EQ(h.dir.Read("mapchips.inf"), damaged);
  EXPECT_EQ(LinesSaying(h.Log(), "mapchips.inf"), 1u) << "said once, as it is read\n" << h.Log();
}

// --------------------------------------------------------- recent view positions

Bytes ThreePositions() {
  // The leading 16-bit value is the last record's index, not the count, so 2 stands for three
  // records. Each is X, Y and the map's name, and the last one has an empty name.
  return Cat({Le16(2), Le32(10), Le32(20), Str("a.map"), Le32(-5), Le32(70000), Str("b.map"), Le32(0), Le32(0),
              Str("")});
}

TEST(RecentPositionsFile, TwoPlusOneRecordsGainOne) {
  EditorHarness h;
  h.dir.Write("recentxy.dat", ThreePositions());
  h.Start();
  EditorState& s = h.ctx->State;
  ASSERT_EQ(s.RecentPositions.size(), 3u);
  // Neither -1 is a possible answer, so the checks below fail if the lookup leaves them unset.
  int16_t x = -1, y = -1;
  // The stored -5 and 70000 are limited to 0 and 32767 for the caller alone. The table keeps the
  // full values, which is why the bytes wanted after the next write still hold them.
  GetRecentPosition(*h.ctx, "b.map", x, y);
  EXPECT_EQ(x, 0) << "negative as 0";
  EXPECT_EQ(y, 32767) << "as a 16-bit value";
  // a.map is stored with X 10, so a lookup that ignored case would give 10 here.
  GetRecentPosition(*h.ctx, "A.map", x, y);
  EXPECT_EQ(x, 0) << "names compare exactly";
  SetRecentPosition(*h.ctx, "c.map", 64, 96);
  // The new record goes to the end and the last index rises from 2 to 3. The later write for a.map
  // finds its record and changes it in place, so the file does not grow.
  const Bytes want = Cat({Le16(3), Le32(10), Le32(20), Str("a.map"), Le32(-5), Le32(70000), Str("b.map"), Le32(0),
                          Le32(0), Str(""), Le32(64), Le32(96), Str("c.map")});
  EXPECT_EQ(h.dir.Read("recentxy.dat"), want);
  SetRecentPosition(*h.ctx, "a.map", 1, 2);
  EXPECT_EQ(h.dir.Read("recentxy.dat").size(), want.size()) << "an update only";
}

TEST(RecentPositionsFile, ShortDamagedAndMissingFilesStartEmpty) {
  struct Row {
    const char* what;
    Bytes bytes;
    bool refused;
  };
  // An index of 30000 promises 30001 records of at least 10 bytes each, far more than the 20 bytes
  // present. An empty file is no error, though it leads to the same table.
  const Row rows[] = {
      {"empty", {}, false},
      {"negative last index", Le16(-1), true},
      {"more records than the file holds", Cat({Le16(30000), Bytes(20, 0)}), true},
      {"a name running past the end", Cat({Le16(0), Le32(1), Le32(2), {9, 0, 'a'}}), true},
  };
  for (const Row& r : rows) {
    std::string error;
    const auto table = DecodeRecentPositions(r.bytes, &error);
    // The fallback is one blank record, not an empty table, matching a last index of 0.
    EXPECT_EQ(table, std::vector<RecentPositionRecord>{RecentPositionRecord{}}) << r.what;
    EXPECT_EQ(!error.empty(), r.refused) << r.what;
  }
  EXPECT_EQ(DecodeRecentPositions(ThreePositions()).size(), 3u);
}

// ------------------------------------------------ files there that cannot be read

// One of the editor's own files that is there but cannot be read was never its own: each of
// its writes (the lists' updates, the view positions' as maps change, the end's) leaves it as
// it is, and the log says so once. Caught before: recentxy.dat and historys.dat were replaced
// with what the editor held instead (an empty list and the one entry it added), unsaid.
TEST(UnreadEditorFiles, AFileThereThatCannotBeReadIsLeftAsItIsByEveryWrite) {
  const struct {
    const char* file;
    std::function<void(EditorHarness&)> use;  // reads and writes after the start's
  } files[] = {
      {"bookmark.inf", [](EditorHarness&) {}},
      {"recentxy.dat",
       [](EditorHarness& h) {
         ASSERT_TRUE(OpenMapFile(*h.ctx, "a.map"));
         ASSERT_TRUE(OpenMapFile(*h.ctx, "b.map"));  // a.map's position is kept
       }},
      {"historys.dat",
       [](EditorHarness& h) {
         mnuFile_Click(*h.ctx);  // read again as the menu opens
         ASSERT_TRUE(OpenMapFile(*h.ctx, "a.map"));
         mnuFile_Click(*h.ctx);
         ASSERT_TRUE(OpenMapFile(*h.ctx, "b.map"));
       }},
      {"sethis.dat",
       [](EditorHarness& h) {
         EditorState& s = h.ctx->State;
         // The second round reads and updates again after the first write was held back, so it
         // would show a hold that had been forgotten or a second log line.
         for (int i = 0; i < 2; ++i) {
           mnuEvent_Click(*h.ctx);
           UpdateRecentList(*h.ctx, s.SETHistory, "+전역+", "문 열기", kEventHistoryFileName, kEventHistoryCount,
                            s.SETHistoryFile);
         }
       }},
  };
  struct Kind {
    const char* what;
    std::function<bool(const std::filesystem::path&)> make;
    std::function<bool(const std::filesystem::path&)> as_made;
  };
  std::vector<Kind> kinds;
  for (const testsupport::OddFile& odd : testsupport::OddFiles()) {
    // The type the entry must still have at the end. A save that replaced the odd file would leave
    // a regular file in its place.
    const auto type = odd.kind == testsupport::OddKind::Fifo     ? std::filesystem::file_type::fifo
                      : odd.kind == testsupport::OddKind::Device ? std::filesystem::file_type::character
                                                                 : std::filesystem::file_type::directory;
    kinds.push_back({odd.what, [odd](const auto& path) { return testsupport::MakeOddFile(path, odd.kind); },
                     [type](const auto& path) { return std::filesystem::symlink_status(path).type() == type; }});
  }
  // Root reads a file whatever its permissions say.
  if (::geteuid() != 0) {
    kinds.push_back({"a file without read permission",
                     [](const auto& path) {
                       // Writing stays permitted, so an overwrite would succeed if the editor
                       // tried one. The text is 12 bytes with no newline, which is the size
                       // compared afterwards.
                       std::ofstream(path) << "the author's";
                       std::filesystem::permissions(path, std::filesystem::perms::owner_write);
                       return true;
                     },
                     [](const auto& path) {
                       std::filesystem::permissions(path, std::filesystem::perms::owner_all);
                       return std::filesystem::file_size(path) == 12;
                     }});
  }
  for (const auto& f : files) {
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(std::string(f.file) + ", " + kind.what);
      // Each pair of file and kind gets its own harness, so the log count covers one run. The odd
      // file is made before the start because the editor's first read has to meet it.
      EditorHarness h;
      testing::WriteMap(h.dir, "a.map", "에이", 20, 15);
      testing::WriteMap(h.dir, "b.map", "비", 20, 15);
      const std::filesystem::path path = h.dir / f.file;
      ASSERT_TRUE(kind.make(path));
      h.Start();
      f.use(h);
      EXPECT_THROW(h.Main().Unload(), sys::ProgramEnd);
      EXPECT_TRUE(kind.as_made(path)) << "replaced";
      // One line must cover the whole run: the read at the start, the reads and writes of `use`,
      // and the writes at the end.
      EXPECT_EQ(LinesSaying(h.Log(), std::string(f.file) + ": the file cannot be read"), 1u) << h.Log();
    }
  }
}

// Each of the editor's own files read as missing, read, or there and unread, whatever keeps it
// from being read: also a disk that fails the read (EIO), as a failing disk's blocks do.
TEST(UnreadEditorFiles, EachReadTellsMissingReadOrUnread) {
  const struct {
    const char* file;
    Bytes bytes;  // a file the read takes
    std::function<FileHold(const std::filesystem::path&)> read;
  } files[] = {
      {"bookmark.inf", Cat({Le32(1), Le32(2)}),
       [](const auto& path) {
         PaletteBookmarkTable out{};
         return ReadBookmarkFile(path, out);
       }},
      {"historys.dat", Cat({Str("맵"), Str("a.map")}),
       [](const auto& path) {
         std::array<HistoryRecord, kMapHistoryCount> out{};
         return ReadHistoryFile(path, out);
       }},
      {"recentxy.dat", ThreePositions(),
       [](const auto& path) {
         std::vector<RecentPositionRecord> out;
         return ReadRecentPositionsFile(path, out);
       }},
      {"mapchips.inf", Cat({Le32(1), {2}}),
       [](const auto& path) {
         MapChipInfo out;
         return ReadMapChipInfoFile(path, out);
       }},
  };
  // Plain words, because the child process below reports its result as a string.
  const auto said = [](FileHold hold) {
    return std::string(hold == FileHold::Missing ? "missing" : hold == FileHold::Read ? "read" : "unread");
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    testsupport::TempDir dir;
    const std::filesystem::path path = dir / f.file;
    EXPECT_EQ(said(f.read(path)), "missing");
    EXPECT_FALSE(std::filesystem::exists(path)) << "reading creates nothing";
    dir.Write(f.file, f.bytes);
    EXPECT_EQ(said(f.read(path)), "read");
    // The failing calls are set up in a child so that this process can go on reading files. The
    // check relies on the readers using pread64: one that used another call would succeed and say
    // "read".
    const auto child = testsupport::RunInLimitedChild(uint64_t{1} << 30, [&]() -> std::string {
      if (!testsupport::FailCallsFromNowOn({__NR_pread64}, EIO)) return "no seccomp";
      return said(f.read(path));
    });
    // Where the calls cannot be made to fail, this part is skipped rather than counted as a
    // failure.
    if (child.said != "no seccomp") {
      EXPECT_TRUE(child.exited_ok);
      EXPECT_EQ(child.said, "unread") << "a read that failed";
    }
    for (const testsupport::OddFile& odd : testsupport::OddFiles()) {
      // The path already holds the regular file, and later the previous odd one, so making each
      // kind has to replace what is there.
      ASSERT_TRUE(testsupport::MakeOddFile(path, odd.kind));
      EXPECT_EQ(said(f.read(path)), "unread") << odd.what;
    }
  }
}

}  // namespace
}  // namespace velna::editor
