// The placed-NPC list: its rows and bringing an NPC into view.
#include <QApplication>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/npcs/npc_list.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/input/vk_codes.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using testing::PlacedNPC;

// A map with `count` NPCs open in the editor, and the list shown over it.
struct NPCMap {
  // NPCs stand ten to a row, 20 apart across and 30 apart down: i = 24 gets X = 8 + 20 * 4 = 88
  // and Y = 8 + 30 * 2 = 68.
  void OpenWith(int count) {
    MapObjectPart o;
    o.NPCCount = count;
    o.NPCs.clear();
    for (int i = 0; i < count; ++i) {
      o.NPCs.push_back(PlacedNPC("npc" + std::to_string(i), 8 + 20 * (i % 10), 8 + 30 * (i / 10)));
      // MoveType cycles through 5, 6, 7 and only the second NPC is hostile; the expected labels in
      // the row test follow from this.
      o.NPCs.back().MoveType = static_cast<uint8_t>(5 + i % 3);
      o.NPCs.back().Hostile = i == 1;
    }
    testing::WriteMap(h.dir, "npcs.map", "엔피시", 60, 60, o);
    h.Start();
    EXPECT_TRUE(OpenMapFile(*h.ctx, "npcs.map"));
    h.Main().picTiles->resize(200, 150);
  }
  // The step has to be queued before the menu handler runs, as the handler shows the form modally.
  // Each step must also close the form itself.
  void Show(std::function<void(frmNPCs&)> step) {
    h.doubles.Modal.Expect("frmNPCs", [step](Form& f) { step(static_cast<frmNPCs&>(f)); });
    mnuNPCs_Click(*h.ctx);
  }
  testing::EditorHarness h;
};

struct NPCList : ::testing::Test, NPCMap {};

TEST_F(NPCList, RowsTagsAndMovementLabels) {
  OpenWith(3);
  Show([](frmNPCs& f) {
    ASSERT_EQ(f.lvNPCsList.Count(), 3);
    EXPECT_EQ(f.lvNPCsList.SelectedIndex(), 1);
    const char* moves[] = {"이동 패턴", "플레이어쪽 바라봄", ""};
    for (int32_t r = 1; r <= 3; ++r) {
      // Rows count from 1 while the shown numbers count from 0: row 2 reads "1번" but carries Tag
      // "2".
      const auto& row = f.lvNPCsList.ListItems(r);
      EXPECT_EQ(row.SubItem(1), std::to_string(r - 1) + "번");
      EXPECT_EQ(row.Tag, std::to_string(r));
      EXPECT_EQ(row.SubItem(3), r == 2 ? "가능" : "불가");
      EXPECT_EQ(row.SubItem(4), moves[r - 1]);
    }
    f.lvNPCsList.UserSelect(2);
    f.cmdAccept.UserClick();
  });
  // Accepting copies the selected row's Tag to the form, where it can still be read after the list
  // has closed.
  EXPECT_EQ(h.ctx->Forms.Get<frmNPCs>().Tag, "2");
}

TEST_F(NPCList, TraceBringsTheNPCIntoViewThreeWays) {
  OpenWith(30);
  clsLayer5& map = h.ctx->State.MapLayer();
  Show([&](frmNPCs& f) {
    const std::function<void()> ways[] = {[&] { f.cmdTrace.UserClick(); },
                                          [&] { f.lvNPCsList.UserDblClick(f.lvNPCsList.SelectedIndex()); },
                                          [&] { f.lvNPCsList_KeyDown(input::vk::Space); }};
    // Rows 25, 15 and 5 all stand at X = 88, pixel 704, but at Y = 68, 38 and 8, so each step
    // needs another vertical position.
    int32_t row = 25;
    for (const auto& way : ways) {
      f.lvNPCsList.UserSelect(row);
      way();
      const NPCRecord& r = h.ctx->State.NPCs[static_cast<size_t>(row - 1)];
      // With a view 200 pixels wide, pixel 704 is in sight only while GetPrintX() is from 505 to
      // 704; an unscrolled map at 0 fails.
      EXPECT_LE(map.GetPrintX(), r.X * 8);
      EXPECT_GT(map.GetPrintX() + 200, r.X * 8) << row;
      EXPECT_EQ(h.Main().hsTiles->Value(), map.GetPrintX());
      EXPECT_EQ(h.Main().vsTiles->Value(), map.GetPrintY());
      EXPECT_TRUE(f.Visible());
      row -= 10;
    }
    f.cmdAccept.UserClick();
  });
}

TEST_F(NPCList, SortingComparesTheTexts) {
  OpenWith(11);
  Show([](frmNPCs& f) {
    // As text, "10번" sorts before "1번" because the digit 0 comes before 번. The second click on the
    // column reverses the order, which puts "9번" first.
    f.lvNPCsList.UserColumnClick(2);
    EXPECT_EQ(f.lvNPCsList.ListItems(1).SubItem(1), "0번");
    EXPECT_EQ(f.lvNPCsList.ListItems(2).SubItem(1), "10번") << "\"10번\" before \"2번\"";
    EXPECT_EQ(f.lvNPCsList.ListItems(3).SubItem(1), "1번");
    f.lvNPCsList.UserColumnClick(2);
    EXPECT_EQ(f.lvNPCsList.ListItems(1).SubItem(1), "9번");
    f.cmdAccept.UserClick();
  });
}

TEST_F(NPCList, AMapWithoutNPCsDisablesBothButtons) {
  OpenWith(0);
  Show([](frmNPCs& f) {
    EXPECT_EQ(f.lvNPCsList.Count(), 0);
    EXPECT_FALSE(f.cmdTrace.Enabled());
    EXPECT_FALSE(f.cmdAccept.Enabled());
    // The accept button is disabled here, so the form is unloaded directly to end the modal step.
    f.Unload(vbFormControlMenu);
  });
}

// Esc closes the list as "닫기" does, and on a map without NPCs (the button disabled) as
// the close box does; the close box closes it either way.
TEST(NPCListClosing, EscAndTheCloseBoxCloseTheListWithOrWithoutNPCs) {
  for (const int count : {0, 2}) {
    for (const bool escape : {true, false}) {
      // A fresh editor for each combination, so that no Tag from an earlier round can satisfy the
      // check below.
      NPCMap t;
      t.OpenWith(count);
      t.h.ctx->Kit.InstallKeyRouter();  // keys reach the forms as in the program
      bool closed = false;
      t.Show([&](frmNPCs& f) {
        f.activateWindow();
        QApplication::processEvents();
        if (escape)
          QTest::keyClick(f.findChild<QWidget*>("lvNPCsList"), Qt::Key_Escape);
        else
          f.close();
        closed = !f.Visible() && f.isHidden();
      });
      EXPECT_TRUE(closed) << count << " NPCs, " << (escape ? "Esc" : "close box");
      // Esc with NPCs accepts the row selected at opening, hence "1"; the close box, or Esc on an
      // empty list, leaves the Tag empty.
      EXPECT_EQ(t.h.ctx->Forms.Get<frmNPCs>().Tag, escape && count > 0 ? "1" : "") << count;
    }
  }
}

}  // namespace
}  // namespace velna::editor
