// What the editor could not read it never writes over: a chip sheet that does not load is
// named in a box and leaves mapchips.inf as it was, and so does a mapchips.inf there that could
// not be read, through a chip renamed in 맵 칩 속성 and every end. Caught before: the damaged
// sheet's empty palette was written as a table of 0 chips, and the rename as the session's
// tables alone, every other chip's layer, name and partners gone.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/mapeditor/canvas/map_chip_commands.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/editor_end.h"
#include "editor/shell/files/map_chip_info_file.h"
#include "editor/shell/termination_signal.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_tileimage_attribute.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"
#include "records/record_writer.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/shell/hundred_chips.h"
#include "tests/platform/gfx/rle_stream.h"
#include "tests/support/odd_files.h"

namespace velna::editor {
namespace {

namespace sfs = std::filesystem;
using testing::EditorHarness;
using Bytes = std::vector<uint8_t>;

// The ways an editor that has started ends and writes its end's files.
struct End {
  const char* what;
  std::function<void(EditorHarness&)> run;
};
const End kEnds[] = {
    {"the main window closed", [](EditorHarness& h) { EXPECT_THROW(h.Main().Unload(), sys::ProgramEnd); }},
    {"a termination signal",
     [](EditorHarness& h) {
       auto watch = EndOnTerminationSignals(*h.ctx);
       ASSERT_TRUE(watch->Installed());
       std::raise(SIGTERM);
       for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
       EXPECT_TRUE(h.ctx->Kit.EndPending());
     }},
};

// Chip 1 renamed in 맵 칩 속성 and kept with 저장; `box` the box that answers, when one is due.
void RenameFirstChip(EditorHarness& h, bool box) {
  clsLayer5& chips = h.ctx->State.MapChipLayer();
  chips.DragWidth(1);
  chips.DragHeight(1);
  chips.SelectedX(0);
  chips.SelectedY(0);
  if (box) h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  h.doubles.Modal.Expect("frmTileimageAttribute", [](Form& form) {
    auto& f = static_cast<frmTileimageAttribute&>(form);
    f.txtName.Text("meadow");
    f.cmdSave.UserClick();
  });
  mnuMapChipAttribute_Click(*h.ctx);
  EXPECT_EQ(h.doubles.Modal.Pending(), 0u);
}

std::vector<std::string> ShownTexts(const EditorHarness& h) {
  std::vector<std::string> texts;
  for (const auto& box : h.doubles.Boxes.Shown()) texts.push_back(box.text);
  return texts;
}

// A valid sheet of columns x rows chips, smaller than the table: every end writes the table
// cut to its chips, without a box.
void ExpectASmallerSheetDropsTheEntriesPastIt(int32_t columns, int32_t rows) {
  const int32_t chips = columns * rows;
  for (const End& end : kEnds) {
    SCOPED_TRACE("a valid sheet of " + std::to_string(chips) + " chips, " + end.what);
    EditorHarness h({.columns = columns, .rows = rows, .tips = 2, .KitFolder = {}});
    h.dir.Write("mapchips.inf", testing::HundredChips());
    h.Start();
    end.run(h);
    MapChipInfo written;
    ASSERT_EQ(ReadMapChipInfoFile(h.dir / "mapchips.inf", written), FileHold::Read);
    EXPECT_EQ(written.Count, chips);
    EXPECT_EQ(written.Names[chips], "칩" + std::to_string(chips));
    EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
  }
}

// A sheet cut short (as a broken copy leaves it) is named as it is found; the chips' table
// stays byte for byte, a rename kept in 맵 칩 속성 told so. A valid sheet smaller than the
// table still drops the entries beyond its chips.
TEST(MapChipTable, ASheetThatDoesNotLoadIsNamedAndLeavesTheTable) {
  for (const End& end : kEnds) {
    SCOPED_TRACE(end.what);
    EditorHarness h;
    const Bytes sheet = h.dir.Read("mapchips.bmp");
    h.dir.Write("mapchips.bmp", Bytes(sheet.begin(), sheet.begin() + 200));
    h.dir.Write("mapchips.inf", testing::HundredChips());
    h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    h.Start();
    RenameFirstChip(h, true);
    end.run(h);
    EXPECT_EQ(h.dir.Read("mapchips.inf"), testing::HundredChips()) << "rewritten from a sheet that failed";
    EXPECT_EQ(ShownTexts(h), (std::vector<std::string>{
                               "파일이 손상되어 읽을 수 없습니다 : " + (h.dir / "mapchips.bmp").string() +
                                   "\r\n\r\n맵 칩 없이 시작합니다. 맵 칩 속성 파일(mapchips.inf)은 바꾸지 않습니다.",
                               "맵 칩 파일을 읽지 못했습니다 : mapchips.bmp\r\n\r\n"
                               "바꾼 속성은 벨르나를 닫을 때까지만 쓰이고, mapchips.inf에는 저장되지 않습니다.",
                           }));
    EXPECT_NE(h.Log().find("mapchips.bmp"), std::string::npos) << "the log says why\n" << h.Log();
  }
  ExpectASmallerSheetDropsTheEntriesPastIt(10, 8);
}

// A sheet that is a link leading out of the game folder is named in the box and the log, with
// the link and where it leads, the table kept. Caught before: "파일이 손상되어 읽을 수 없습니다 : "
// with no name, and a log line with none either.
TEST(MapChipTable, ASheetThatIsALinkLeadingOutIsNamedWithItsLink) {
  EditorHarness h;
  testsupport::TempDir outside;
  const auto sheet = h.dir.Read("mapchips.bmp");
  outside.Write("sheet.bmp", std::string(sheet.begin(), sheet.end()));
  std::filesystem::remove(h.dir / "mapchips.bmp");
  std::filesystem::create_symlink(outside / "sheet.bmp", h.dir / "mapchips.bmp");
  h.dir.Write("mapchips.inf", testing::HundredChips());
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  h.Start();
  const std::string link = (h.dir / "mapchips.bmp").string() + " -> " + (outside / "sheet.bmp").string();
  ASSERT_FALSE(ShownTexts(h).empty());
  EXPECT_EQ(ShownTexts(h).front(), "다음 파일을 읽지 못했습니다.\r\n\r\nmapchips.bmp\r\n\r\n게임 폴더 밖을 가리키는 링크는 쓰지 "
                                   "않습니다 : " + link + "\r\n\r\n맵 칩 없이 시작합니다. 맵 칩 속성 파일(mapchips.inf)은 바꾸지 않습니다.");
  EXPECT_NE(h.Log().find("mapchips.bmp: the link " + link + " leads out of the game folder"), std::string::npos)
      << h.Log();
  EXPECT_EQ(h.ctx->State.MapChipSheetFailed, MapChipSheetFault::NotLoaded);
}

// A valid picture with no whole 32x32 chip (a thumbnail or a bad crop saved over the sheet) is
// a sheet that failed: named with its size, the table kept byte for byte through a rename and
// every end. Caught before: it started without a word and its end wrote a table of 0 chips. A
// sheet of one chip still drops the entries beyond it.
TEST(MapChipTable, ASheetWithNoWholeChipIsNamedAndLeavesTheTable) {
  const struct {
    int32_t w, h;
  } sizes[] = {{16, 16}, {256, 16}, {20, 192}};
  for (const auto& size : sizes) {
    for (const End& end : kEnds) {
      const std::string shown = std::to_string(size.w) + "x" + std::to_string(size.h);
      SCOPED_TRACE(shown + ", " + end.what);
      EditorHarness h;
      testing::WriteSheet(h.dir, "mapchips.bmp", size.w, size.h);
      h.dir.Write("mapchips.inf", testing::HundredChips());
      h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
      h.Start();
      EXPECT_EQ(h.ctx->State.MapChipLayer().TilesNumber(), 0);
      ASSERT_EQ(h.ctx->State.MapChipNames.size(), 101u) << "the table as read";
      RenameFirstChip(h, true);
      end.run(h);
      EXPECT_EQ(h.dir.Read("mapchips.inf"), testing::HundredChips()) << "rewritten from a sheet of no chip";
      EXPECT_EQ(ShownTexts(h), (std::vector<std::string>{
                                 "맵 칩 파일에 온전한 맵 칩이 하나도 없습니다 : " + (h.dir / "mapchips.bmp").string() +
                                     "\r\n\r\n그림 크기는 " + shown + ", 맵 칩 하나의 크기는 32x32입니다."
                                     "\r\n\r\n맵 칩 없이 시작합니다. 맵 칩 속성 파일(mapchips.inf)은 바꾸지 않습니다.",
                                 "맵 칩 파일에 온전한 맵 칩이 없습니다 : mapchips.bmp\r\n\r\n"
                                 "바꾼 속성은 벨르나를 닫을 때까지만 쓰이고, mapchips.inf에는 저장되지 않습니다.",
                             }));
      EXPECT_NE(h.Log().find("mapchips.bmp holds no whole 32x32 chip (it is " + shown + ")"), std::string::npos)
          << h.Log();
    }
  }
  ExpectASmallerSheetDropsTheEntriesPastIt(1, 1);
}

// A map that names a sheet of no whole chip leaves the sheet in use, its palette and the table
// (caught before: the palette went empty without a word).
TEST(MapChipTable, AMapNamingASheetWithNoWholeChipKeepsTheSheetInUse) {
  EditorHarness h;
  h.dir.Write("mapchips.inf", testing::HundredChips());
  testing::WriteSheet(h.dir, "thumb.bmp", 16, 16);
  MapObjectPart objects;
  objects.MapChipFile = "thumb.bmp";
  testing::WriteMap(h.dir, "town.map", "마을", 20, 15, objects);
  h.Start();
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  ASSERT_TRUE(OpenMapFile(*h.ctx, "town.map"));
  EXPECT_EQ(ShownTexts(h), std::vector<std::string>{"맵 칩 파일에 온전한 맵 칩이 하나도 없습니다 : thumb.bmp\r\n\r\n"
                                                  "그림 크기는 16x16, 맵 칩 하나의 크기는 32x32입니다.\r\n\r\n"
                                                  "지금 쓰고 있는 맵 칩을 그대로 씁니다."});
  EXPECT_EQ(h.ctx->State.MapChipLayer().TilesNumber(), 32);
  EXPECT_EQ(h.ctx->State.MapChipSheet().Width(), 8 * 32);
  kEnds[0].run(h);
  MapChipInfo written;
  ASSERT_EQ(ReadMapChipInfoFile(h.dir / "mapchips.inf", written), FileHold::Read);
  EXPECT_EQ(written.Count, 32);
  EXPECT_EQ(written.Names[32], "칩32");
}

// A run-length sheet whose stream reaches past the first 64 KB the picture reader takes gives
// its chips (caught before: refused as damaged, the editor started without chips).
TEST(MapChipTable, ARunLengthSheetPastTheReadersFirstHeadGivesItsChips) {
  EditorHarness h;
  const std::vector<uint8_t> sheet = testsupport::RleBmp(testsupport::TileSheetIndexes(1024, 1024, 8), 1024, 1024, 8,
                                                         testsupport::DistinctColors());
  ASSERT_GT(sheet.size(), 64u * 1024);
  h.dir.Write("mapchips.bmp", sheet);
  h.dir.Write("mapchips.inf", testing::HundredChips());
  h.Start();
  EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
  EXPECT_EQ(h.ctx->State.MapChipLayer().TilesNumber(), 32 * 32);
  kEnds[0].run(h);
  MapChipInfo written;
  ASSERT_EQ(ReadMapChipInfoFile(h.dir / "mapchips.inf", written), FileHold::Read);
  EXPECT_EQ(written.Count, 1024);
  EXPECT_EQ(written.Names[100], "칩100");
}

// A mapchips.inf there that could not be read: cut short inside a name, or something in its
// place that is no file to read. A chip renamed and kept is told what becomes of it, and no
// end writes the file.
TEST(MapChipTable, AnUnreadTableStaysAsItWasThroughARenameAndEveryEnd) {
  struct Kind {
    const char* what;
    std::function<void(const testsupport::TempDir&)> make;
    std::function<bool(const testsupport::TempDir&)> as_made;
  };
  const Bytes whole = testing::HundredChips();
  const Bytes cut(whole.begin(), whole.begin() + 107);  // inside the first name
  std::vector<Kind> kinds = {{"cut short", [&cut](const auto& dir) { dir.Write("mapchips.inf", cut); },
                              [&cut](const auto& dir) { return dir.Read("mapchips.inf") == cut; }}};
  for (const testsupport::OddFile& odd : testsupport::OddFiles()) {
    const auto type = odd.kind == testsupport::OddKind::Fifo     ? sfs::file_type::fifo
                      : odd.kind == testsupport::OddKind::Device ? sfs::file_type::character
                                                                 : sfs::file_type::directory;
    kinds.push_back({odd.what, [odd](const auto& dir) { ASSERT_TRUE(testsupport::MakeOddFile(dir / "mapchips.inf", odd.kind)); },
                     [type](const auto& dir) { return sfs::symlink_status(dir / "mapchips.inf").type() == type; }});
  }
  for (const Kind& kind : kinds) {
    for (const End& end : kEnds) {
      SCOPED_TRACE(std::string(kind.what) + ", " + end.what);
      EditorHarness h;
      kind.make(h.dir);
      MapChipInfo read;
      ASSERT_EQ(ReadMapChipInfoFile(h.dir / "mapchips.inf", read), FileHold::Unread);
      h.Start();
      RenameFirstChip(h, true);
      EXPECT_EQ(h.ctx->State.MapChipNames.at(1), "meadow") << "the rename holds for the session";
      end.run(h);
      EXPECT_TRUE(kind.as_made(h.dir)) << "written over";
      EXPECT_EQ(ShownTexts(h), std::vector<std::string>{"맵 칩 속성 파일을 읽지 못했습니다 : mapchips.inf\r\n\r\n"
                                                      "바꾼 속성은 벨르나를 닫을 때까지만 쓰이고, 이 파일에는 "
                                                      "저장되지 않습니다."});
    }
  }
}

// A table that was read, or none, takes the rename at the end without a word.
TEST(MapChipTable, ARenameOfATableReadOrMissingIsWrittenUnasked) {
  for (const bool there : {true, false}) {
    SCOPED_TRACE(there ? "read" : "missing");
    EditorHarness h;
    if (there) h.dir.Write("mapchips.inf", testing::HundredChips());
    h.Start();
    RenameFirstChip(h, false);
    kEnds[0].run(h);
    MapChipInfo written;
    ASSERT_EQ(ReadMapChipInfoFile(h.dir / "mapchips.inf", written), FileHold::Read);
    EXPECT_EQ(written.Names.at(1), "meadow");
    if (there) {
      EXPECT_EQ(written.Names.at(2), "칩2");
    }
    EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
  }
}

}  // namespace
}  // namespace velna::editor
