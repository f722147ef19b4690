// Value rows bound to their widgets: typing, keys in the box, and the bar's own moves.
#include "editor/database/value_row_qt.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "editor/database/value_row.h"

namespace velna::editor {
namespace {

TEST(ValueRowWidgets, TypingKeysAndTheBar) {
  int beeps = 0, stores = 0;
  ValueRows rows([&] { ++beeps; });
  rows.Add(1, {0, 50, 0});
  rows.Store = [&](int16_t) { ++stores; };
  QLineEdit text;
  QScrollBar bar(Qt::Horizontal);
  BindValueRow(rows, 1, text, &bar, nullptr);
  EXPECT_EQ(bar.minimum(), 0);
  EXPECT_EQ(bar.maximum(), 50);
  EXPECT_EQ(text.text(), "0");

  text.selectAll();
  // The keys arrive one by one: 7 is within the range, then 70 passes the maximum and is clamped
  // to 50, hence a single beep.
  QTest::keyClicks(&text, "70");
  EXPECT_EQ(rows.Value(1), 50);
  EXPECT_EQ(text.text(), "50");
  EXPECT_EQ(bar.value(), 50);
  EXPECT_EQ(beeps, 1);

  // Page Down goes straight to the minimum, and Right then adds one.
  QTest::keyClick(&text, Qt::Key_PageDown);
  EXPECT_EQ(rows.Value(1), 0);
  EXPECT_EQ(bar.value(), 0);
  QTest::keyClick(&text, Qt::Key_Right);
  EXPECT_EQ(text.text(), "1");

  // The typing and keys above may have stored already, so only the difference is checked.
  const int before = stores;
  bar.setValue(7);  // the user's move
  EXPECT_EQ(rows.Value(1), 7);
  EXPECT_EQ(text.text(), "7");
  EXPECT_EQ(stores, before + 1);
  // QScrollBar signals a change only when its value differs, so setting 7 again reaches no
  // handler.
  bar.setValue(7);
  EXPECT_EQ(stores, before + 1) << "no move, no change";
}

TEST(ValueRowWidgets, DottedRowIsReadOnly) {
  ValueRows rows([] {});
  rows.Add(0, {1000, 9999, 1000, ValueRowKind::Dotted});
  QLineEdit text;
  QScrollBar bar(Qt::Horizontal);
  BindValueRow(rows, 0, text, &bar, nullptr);
  EXPECT_TRUE(text.isReadOnly());
  EXPECT_EQ(text.text(), "1.00.0");
  // Read-only stops typing, but the keys still move the value: Page Up takes 1000 to 9999.
  QTest::keyClick(&text, Qt::Key_PageUp);
  EXPECT_EQ(text.text(), "9.99.9");
}

}  // namespace
}  // namespace velna::editor
