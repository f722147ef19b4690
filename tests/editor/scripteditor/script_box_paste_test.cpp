// Pasting into the script box from a clipboard whose data, like another program's, is fetched
// while events run: the data or the box may change or go before the fetch returns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <string>

#include "editor/scripteditor/qt_script_box.h"
#include "tests/editor/scripteditor/script_box_fixture.h"

namespace velna::editor {
namespace {

using testing::PressPaste;

// Clipboard data that answers each ask only after a nested event loop has run, as the X11
// fetch waits for the owner's answer; `during` runs once inside the first of those loops.
// `listed` false: the list of formats comes back empty (a list the owner did not answer), the
// text itself comes when asked for.
class FetchedMime final : public QMimeData {
 public:
  FetchedMime(QString text, std::function<void()> during, bool listed = true)
      : text_(std::move(text)), during_(std::move(during)), listed_(listed) {}
  QStringList formats() const override {
    return Fetched(listed_ ? QStringList{QStringLiteral("text/plain")} : QStringList{});
  }
  bool hasFormat(const QString& mime) const override { return Fetched(mime.startsWith(QLatin1String("text/plain"))); }

 protected:
  QVariant retrieveData(const QString& mime, QMetaType) const override {
    return Fetched(mime.startsWith(QLatin1String("text/plain")) ? QVariant(text_) : QVariant());
  }

 private:
  // The answer is made before the loop: the data may be gone when it ends.
  template <class T>
  T Fetched(T answer) const {
    std::function<void()> during = std::move(during_);
    during_ = nullptr;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
      if (during) during();
      loop.quit();
    });
    loop.exec();
    return answer;
  }
  QString text_;
  mutable std::function<void()> during_;
  bool listed_;
};

QString Lines(int n) {
  QString s;
  for (int i = 0; i < n; ++i) s += QStringLiteral("MESSAGE \"줄 %1\"\r\n").arg(i);
  return s;
}

TEST(ScriptBoxPaste, AnotherProgramsTextGoesInWholeWhateverRunsWhileItIsFetched) {
  struct Case {
    const char* name;
    // What runs mid-fetch: given the clipboard, may replace its data (which frees the old).
    std::function<void(QClipboard&)> during;
    bool listed;
    const char* clipboard_after;  // the clipboard's text once the paste is done
  };
  const Case cases[] = {
      {"nothing", [](QClipboard&) {}, true, nullptr},
      {"no format listed", [](QClipboard&) {}, false, nullptr},
      {"the clipboard's data replaced", [](QClipboard& c) { c.setText(QStringLiteral("새 내용")); }, true, "새 내용"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QClipboard& clipboard = *QApplication::clipboard();
    QtScriptBox box(nullptr, nullptr);
    box.SetText("' 시작\r\n");
    box.SelStart(box.Length());
    int changes = 0;
    box.Change = [&] { ++changes; };
    const QString text = Lines(400);
    clipboard.setMimeData(new FetchedMime(text, [&] { c.during(clipboard); }, c.listed));
    PressPaste(box);
    EXPECT_EQ(box.Text(), "' 시작\r\n" + text.toStdString());
    EXPECT_EQ(box.LineCount(), 402);
    EXPECT_EQ(box.SelStart(), box.Length());
    EXPECT_GT(changes, 0);
    // Pasted text is typing: black, not bold.
    EXPECT_EQ(box.ColourAt(box.Length() - 4), 0u);
    EXPECT_FALSE(box.BoldAt(box.Length() - 4));
    if (c.clipboard_after) {
      EXPECT_EQ(clipboard.text(), QString::fromUtf8(c.clipboard_after));
    }
    clipboard.clear();
  }
}

TEST(ScriptBoxPaste, ABoxThatGoesWhileTheTextIsFetchedTakesNothing) {
  QClipboard& clipboard = *QApplication::clipboard();
  auto* box = new QtScriptBox(nullptr, nullptr);
  QPointer<QtScriptBox> watch(box);
  box->SetText("x");
  clipboard.setMimeData(new FetchedMime(Lines(400), [&] { delete watch.data(); }));
  PressPaste(*box);
  EXPECT_TRUE(watch.isNull());
  clipboard.clear();
}

TEST(ScriptBoxPaste, TheBoxesMenuAndDropsPasteTheSameWay) {
  QtScriptBox box(nullptr, nullptr);
  box.SetText("ab");
  box.SelStart(1);
  // Data with no format at all: nothing goes in.
  QApplication::clipboard()->setMimeData(new QMimeData);
  box.paste();
  EXPECT_EQ(box.Text(), "ab");
  auto* held = new QMimeData;
  held->setText(QStringLiteral("1\r\n2"));
  held->setHtml(QStringLiteral("<b>굵게</b>"));
  QApplication::clipboard()->setMimeData(held);
  box.paste();
  // The text, not the markup: one line break per CR LF.
  EXPECT_EQ(box.Text(), "a1\r\n2b");
  EXPECT_FALSE(box.BoldAt(1));
  QApplication::clipboard()->clear();
}

// Clipboard data holding `bytes` under the plain-text format, as an owner answering with
// anything it likes would.
QMimeData* ClipboardBytes(const QByteArray& bytes) {
  auto* data = new QMimeData;
  data->setData(QStringLiteral("text/plain"), bytes);
  return data;
}

// Only what a script line can hold goes in: control characters but tab and the line ends go,
// so do the byte-order mark, zero-width and replacement characters and the noncharacters; a code
// point no character is assigned yet stays (a later font may draw it); every line end is one
// break.
TEST(ScriptBoxPaste, OnlyWhatAScriptLineCanHoldGoesIn) {
  struct Case {
    const char* name;
    QByteArray clipboard;  // UTF-8 or not
    const char* inserted;
  };
  const Case cases[] = {
      {"a NUL", QByteArray("before\0after", 12), "beforeafter"},
      {"BEL and ESC", QByteArray("a\x07" "b\x1b[31mc"), "ab[31mc"},
      {"C1 next line", QByteArray("x\xc2\x85y"), "xy"},
      {"byte-order mark and zero-width space", QByteArray("\xef\xbb\xbfx\xe2\x80\x8by"), "xy"},
      {"line and paragraph separators", QByteArray("1\xe2\x80\xa8" "2\xe2\x80\xa9" "3"), "1\r\n2\r\n3"},
      {"CR, LF and CR LF", QByteArray("a\rb\nc\r\nd"), "a\r\nb\r\nc\r\nd"},
      {"tab and Korean", QByteArray("\t가나 MESSAGE"), "\t가나 MESSAGE"},
      {"binary data", QByteArray("\x00\xff\xfeMZ\x90\x00\x80", 8), "MZ"},
      {"noncharacters", QByteArray("a\xef\xbf\xbe" "b\xef\xb7\x90" "c"), "abc"},
      {"unassigned code points", QByteArray("a\xcd\xb8" "b\xf3\xa0\x82\x80" "c"), "a\xcd\xb8" "b\xf3\xa0\x82\x80" "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QtScriptBox box(nullptr, nullptr);
    box.SetText("[]");
    box.SelStart(1);
    QApplication::clipboard()->setMimeData(ClipboardBytes(c.clipboard));
    PressPaste(box);
    EXPECT_EQ(box.Text(), std::string("[") + c.inserted + "]");
    EXPECT_EQ(box.SelStart(), box.Length() - 1);
    QApplication::clipboard()->clear();
  }
  // Nothing a line can hold: no change at all.
  QtScriptBox box(nullptr, nullptr);
  box.SetText("x");
  int changes = 0;
  box.Change = [&] { ++changes; };
  QApplication::clipboard()->setMimeData(ClipboardBytes(QByteArray("\0\0\x01\xef\xbb\xbf", 6)));
  PressPaste(box);
  EXPECT_EQ(box.Text(), "x");
  EXPECT_EQ(changes, 0);
  QApplication::clipboard()->clear();
}

// A read-only box takes nothing, by the key, its menu or a drop.
TEST(ScriptBoxPaste, AReadOnlyBoxTakesNothing) {
  QtScriptBox box(nullptr, nullptr);
  box.SetText("ab");
  box.SelStart(1);
  box.setReadOnly(true);
  auto* held = new QMimeData;
  held->setText(QStringLiteral("붙임"));
  QApplication::clipboard()->setMimeData(held);
  PressPaste(box);
  EXPECT_EQ(box.Text(), "ab");
  box.paste();
  EXPECT_EQ(box.Text(), "ab");
  QApplication::clipboard()->clear();
}

// Pasted right after a coloured, bold keyword, the text is typing: black and not bold.
TEST(ScriptBoxPaste, PastedTextDoesNotTakeTheKeywordsFormat) {
  QtScriptBox box(nullptr, nullptr);
  box.SetText("IF X");
  box.SetColour(0, 2, 0xFF0000, true);
  box.SelStart(2);
  auto* held = new QMimeData;
  held->setText(QStringLiteral("abc"));
  QApplication::clipboard()->setMimeData(held);
  PressPaste(box);
  ASSERT_EQ(box.Text(), "IFabc X");
  EXPECT_EQ(box.ColourAt(1), 0xFF0000u);
  EXPECT_TRUE(box.BoldAt(1));
  for (int32_t i = 2; i < 5; ++i) {
    EXPECT_EQ(box.ColourAt(i), 0u) << i;
    EXPECT_FALSE(box.BoldAt(i)) << i;
  }
  QApplication::clipboard()->clear();
}

}  // namespace
}  // namespace velna::editor
