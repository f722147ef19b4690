// An editor left alone rests: once its main window is up, none of its picture boxes paints
// again while the clock runs and nothing changes.
#include <QApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/windows/frm_main.h"
#include "platform/qt/qt_picture_box.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

// Counts the paints of every picture box of a window, by the box's name.
class PaintCounter final : public QObject {
 public:
  explicit PaintCounter(QWidget& window) {
    // The box has no meta-object of its own: a cast picks the boxes out of the widgets.
    for (QWidget* w : window.findChildren<QWidget*>())
      if (dynamic_cast<qt::QtPictureBox*>(w)) w->installEventFilter(this);
  }
  std::string Painted() const {
    std::string out;
    for (const auto& [name, n] : paints) out += name + " " + std::to_string(n) + "\n";
    return out;
  }
  std::map<std::string, int> paints;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints[watched->objectName().toStdString()];
    return false;
  }
};

// Ten seconds of an editor nobody touches, in the editor's 55 ms turns.
void Idle(testing::EditorHarness& h) {
  for (int turn = 0; turn < 180; ++turn) {
    h.doubles.Clock.Advance(55);
    QApplication::processEvents();
  }
}

TEST(IdleMainWindow, NoPictureBoxPaintsAgainWhileNothingChanges) {
  testing::EditorHarness h;
  testing::WriteMap(h.dir, "town.map", "마을", 40, 30);
  h.Start();
  ASSERT_TRUE(OpenMapFile(*h.ctx, "town.map"));
  frmMain& f = h.Main();
  ASSERT_TRUE(f.isVisible());
  // The map canvas and the palette on the first tab; the NPC preview on the third.
  for (const int tab : {1, 3}) {
    SCOPED_TRACE("tab " + std::to_string(tab));
    f.TabStrip.UserSelect(tab);
    Idle(h);  // what the map's opening and the tab asked for is painted
    PaintCounter counter(f);
    // Uncovered: each box shown paints once, then rests.
    for (QWidget* w : f.findChildren<QWidget*>())
      if (dynamic_cast<qt::QtPictureBox*>(w)) w->update();
    Idle(h);
    EXPECT_EQ(counter.paints["picTiles"], 1);
    EXPECT_EQ(counter.paints["picMapChips"], tab == 1 ? 1 : 0);
    EXPECT_EQ(counter.paints["picDummyNPC"], tab == 3 ? 1 : 0);
    counter.paints.clear();
    Idle(h);
    EXPECT_EQ(counter.Painted(), "");
  }
}

}  // namespace
}  // namespace velna::editor
