// The scroll bar widget as the views' scroll bar, and the texts the dialogues are given.
#include <gtest/gtest.h>

#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_message_boxes.h"
#include "platform/qt/qt_scroll_bar.h"

namespace velna::qt {
namespace {

// Tallies the two notifications separately, so a value that is set can be told from one moving
// under a held thumb.
struct Counter final : ui::ScrollBarEvents {
  void Change() override { ++changes; }
  void Scroll() override { ++scrolls; }
  int changes = 0, scrolls = 0;
};

TEST(QtScrollBar, CodeAndUserMovesRaiseChangeAndScroll) {
  QtScrollBar bar(Qt::Horizontal);
  Counter c;
  bar.AddSink(&c);
  // Raising the limit first leaves room for 40; the two calls together raise a single Change.
  bar.Max(100);
  bar.Value(40);
  EXPECT_EQ(bar.value(), 40) << "the widget shows the value set by code";
  EXPECT_EQ(bar.maximum(), 100);
  EXPECT_EQ(c.changes, 1);
  bar.Value(40);
  EXPECT_EQ(c.changes, 1) << "the same value is no change";
  bar.setValue(55);  // a step by the user
  EXPECT_EQ(bar.Value(), 55);
  EXPECT_EQ(c.changes, 2);
  bar.setSliderDown(true);
  bar.setValue(60);  // dragging the thumb
  EXPECT_EQ(c.scrolls, 1);
  bar.setSliderDown(false);  // let go
  EXPECT_EQ(bar.Value(), 60);
  // Two changes came before the drag, so by the release the move to 60 must have raised at least
  // one more.
  EXPECT_GE(c.changes, 3);
  bar.Max(-20);
  EXPECT_EQ(bar.Max(), 0) << "a picture larger than its map scrolls nowhere";
  EXPECT_EQ(bar.value(), 0);
  EXPECT_EQ(bar.SmallChange(), 1);
  EXPECT_EQ(bar.LargeChange(), 1);
  // The counter is destroyed before the bar, being declared after it, so it is unhooked first.
  bar.RemoveSink(&c);
}

TEST(QtDialogTexts, FiltersAndLineBreaks) {
  EXPECT_EQ(QtNameFilter("비트맵|*.bmp|모든 파일|*.*"), QString("비트맵 (*.bmp);;모든 파일 (*.*)"));
  // The label already shows its pattern, so it isn't appended again.
  EXPECT_EQ(QtNameFilter("Pictures (*.bmp;*.gif)|*.bmp;*.gif"), QString("Pictures (*.bmp;*.gif)"));
  EXPECT_EQ(QtNameFilter(""), QString());
  // A CR LF pair becomes one break, and so does a lone CR.
  EXPECT_EQ(BoxText("a\r\n\r\nb\rc"), QString("a\n\nb\nc"));
}

}  // namespace
}  // namespace velna::qt
