/*
 * Runs the script box on a Qt text widget, translating between script offsets, where a line break
 * counts two and a character one, and Qt positions, where a break counts one and a character
 * beyond the BMP two. The translation rests on a cache of line starts and lengths: an edit first
 * patches it through BlocksChanged, then raises Change, so handlers read fresh offsets. Applying
 * colours also fires Qt's change signals, and colouring_ mutes both while that happens. Keys pass
 * through KeyDown and KeyPress before the widget acts on them, and handlers run inside Guarded.
 */
#include "editor/scripteditor/qt_script_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "editor/shell/forms/box_text_qt.h"
#include "platform/input/qt_key_table.h"
#include "platform/qt/event_guard.h"

namespace velna::editor {

namespace {

// Qt keeps a line break as one character, so a CR LF left as it is would not match the offsets
// counted here.
QString ToQtText(std::string_view text) {
  QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

// Selected text from a QTextCursor separates lines with U+2029, plain text with LF. The separators
// become LF first, so the second step turns both kinds into CR LF.
std::string FromQtText(QString s) {
  s.replace(QChar(0x2029), QChar('\n'));
  s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return s.toStdString();
}

// Characters (code points) in the first `units` UTF-16 units of a block's text.
int32_t CodePoints(const QString& s, qsizetype units) {
  int32_t n = 0;
  for (qsizetype i = 0; i < units && i < s.size(); ++i)
    if (!s[i].isLowSurrogate()) ++n;
  return n;
}

// The UTF-16 unit at which character `chars` of a block's text starts.
qsizetype UnitOf(const QString& s, int32_t chars) {
  qsizetype i = 0;
  // A surrogate pair is stepped over as one character: in a line of "a", an emoji and "b",
  // character 2 starts at unit 3.
  for (int32_t n = 0; n < chars && i < s.size(); ++n) i += s[i].isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
  return i;
}

QColor ToColor(uint32_t rgb) {
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
}

QTextCharFormat TypingFormat(bool bold) {
  QTextCharFormat f;
  f.setForeground(QColor(0, 0, 0));
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  return f;
}

// The bits add up, so Shift with Ctrl gives 3.
int16_t ShiftState(Qt::KeyboardModifiers m) {
  int16_t s = 0;
  if (m & Qt::ShiftModifier) s |= 1;
  if (m & Qt::ControlModifier) s |= 2;
  if (m & Qt::AltModifier) s |= 4;
  return s;
}

}  // namespace

int16_t QtKeyEventToVk(const QKeyEvent& e) {
  return static_cast<int16_t>(input::QtKeyToVk(e.key(), (e.modifiers() & Qt::KeypadModifier) != 0));
}

QtScriptBox::QtScriptBox(QWidget* parent, qt::EventGuard* guard) : QPlainTextEdit(parent), guard_(guard) {
  QFont font(QStringLiteral("돋움체"));
  font.setStyleHint(QFont::Monospace);
  font.setFamilies({QStringLiteral("돋움체"), QStringLiteral("DotumChe"), QStringLiteral("monospace")});
  font.setPointSizeF(9.75);
  setFont(font);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(false);
  QPalette p = palette();
  p.setColor(QPalette::Text, QColor(0, 0, 0));
  p.setColor(QPalette::Base, QColor(255, 255, 255));
  setPalette(p);
  // A format change reports contentsChange too, but leaves the line lengths alone, so the cache
  // can ignore it.
  connect(document(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
    if (!colouring_) BlocksChanged(position, removed, added);
  });
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!colouring_) RaiseChange();
  });
}

void QtScriptBox::Guarded(const std::function<void()>& f) { qt::RunGuarded(guard_, f); }

void QtScriptBox::RaiseChange() {
  if (Change) Guarded(Change);
}

// Patches the cache after an edit by replacing the entries of the touched lines. A cache that is
// already stale, or numbers that do not fit it, leave the work to the full count in Starts.
void QtScriptBox::BlocksChanged(int position, int /*removed*/, int added) {
  // Only the blocks the edit touched are counted again; the others keep their lengths.
  if (starts_dirty_ || lengths_.empty()) {
    starts_dirty_ = true;
    return;
  }
  QTextDocument* doc = document();
  const int now = doc->blockCount();
  const int delta = now - static_cast<int>(lengths_.size());
  const int first = doc->findBlock(position).blockNumber();
  QTextBlock end_block = doc->findBlock(position + added);
  const int last = end_block.isValid() ? end_block.blockNumber() : now - 1;
  const int old_last = last - delta;
  if (first < 0 || last < first || old_last < first - 1 || old_last >= static_cast<int>(lengths_.size())) {
    starts_dirty_ = true;
    return;
  }
  std::vector<int32_t> fresh;
  for (QTextBlock b = doc->findBlockByNumber(first); b.isValid() && b.blockNumber() <= last; b = b.next()) {
    const QString t = b.text();
    fresh.push_back(CodePoints(t, t.size()));
  }
  lengths_.erase(lengths_.begin() + first, lengths_.begin() + old_last + 1);
  lengths_.insert(lengths_.begin() + first, fresh.begin(), fresh.end());
  starts_.resize(lengths_.size());
  // Lines before the edit keep their starts; from the first touched line on, each start follows
  // from the line before it, plus two for the break.
  for (size_t i = static_cast<size_t>(first); i < lengths_.size(); ++i)
    starts_[i] = i == 0 ? 0 : starts_[i - 1] + lengths_[i - 1] + 2;
}

// Recounts every line if the cache is stale and refreshes starts_ and lengths_ together, so call
// this before reading either. Lines "ab", "" and "c" give starts 0, 4, 6 and lengths 2, 0, 1.
const std::vector<int32_t>& QtScriptBox::Starts() const {
  if (!starts_dirty_) return starts_;
  starts_.clear();
  lengths_.clear();
  int32_t at = 0;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    const QString t = b.text();
    const int32_t n = CodePoints(t, t.size());
    starts_.push_back(at);
    lengths_.push_back(n);
    at += n + 2;
  }
  // Keeps at least one entry, since Length reads the last one unconditionally.
  if (starts_.empty()) {
    starts_.push_back(0);
    lengths_.push_back(0);
  }
  starts_dirty_ = false;
  return starts_;
}

int32_t QtScriptBox::BlockOfChar(int32_t offset) const {
  const auto& s = Starts();
  const auto it = std::upper_bound(s.begin(), s.end(), offset);
  return static_cast<int32_t>(std::max<std::ptrdiff_t>(0, it - s.begin() - 1));
}

int QtScriptBox::ToQt(int32_t offset) const {
  offset = std::clamp(offset, 0, Length());
  const int32_t b = BlockOfChar(offset);
  // An offset between CR and LF has no Qt position of its own and falls back to the end of the
  // line.
  const int32_t col = std::min(offset - starts_[static_cast<size_t>(b)], lengths_[static_cast<size_t>(b)]);
  const QTextBlock block = document()->findBlockByNumber(b);
  return block.position() + static_cast<int>(UnitOf(block.text(), col));
}

int32_t QtScriptBox::FromQt(int position) const {
  const QTextBlock block = document()->findBlock(position);
  const auto& s = Starts();
  const auto b = static_cast<size_t>(std::max(0, block.blockNumber()));
  if (b >= s.size()) return Length();
  return s[b] + CodePoints(block.text(), position - block.position());
}

std::string QtScriptBox::Text() const { return FromQtText(toPlainText()); }

void QtScriptBox::SetText(std::string_view text) {
  setPlainText(ToQtText(text));
  // While colouring is on, BlocksChanged is not called, so the cache is marked stale by hand.
  starts_dirty_ = true;
  setCurrentCharFormat(TypingFormat(false));
}

int32_t QtScriptBox::Length() const {
  const auto& s = Starts();
  return s.back() + lengths_.back();
}

int32_t QtScriptBox::SelStart() const { return FromQt(textCursor().selectionStart()); }

void QtScriptBox::SelStart(int32_t offset) {
  QTextCursor c = textCursor();
  c.setPosition(ToQt(offset));
  setTextCursor(c);
}

int32_t QtScriptBox::SelLength() const {
  const QTextCursor c = textCursor();
  // Taken as a difference of script offsets, so a selected line break counts two.
  return FromQt(c.selectionEnd()) - FromQt(c.selectionStart());
}

void QtScriptBox::SelLength(int32_t length) {
  const int32_t start = SelStart();
  QTextCursor c = textCursor();
  // The first call drops the old selection and sets the anchor; the second moves the caret and
  // keeps that anchor.
  c.setPosition(ToQt(start));
  c.setPosition(ToQt(start + std::max(length, 0)), QTextCursor::KeepAnchor);
  setTextCursor(c);
}

std::string QtScriptBox::SelText() const { return FromQtText(textCursor().selectedText()); }

std::string QtScriptBox::TextRange(int32_t Start, int32_t Length) const {
  QTextCursor c(document());
  c.setPosition(ToQt(Start));
  c.setPosition(ToQt(Start + std::max(Length, 0)), QTextCursor::KeepAnchor);
  return FromQtText(c.selectedText());
}

void QtScriptBox::ReplaceSelection(std::string_view text) {
  QTextCursor c = textCursor();
  c.insertText(ToQtText(text), TypingFormat(false));
  // textCursor() hands out a copy, so the widget's caret moves only when the copy is set back.
  setTextCursor(c);
}

void QtScriptBox::SetColour(int32_t start, int32_t length, uint32_t colour, bool bold) {
  const int a = ToQt(start);
  const int b = ToQt(start + std::max(length, 0));
  // A range can shrink to nothing, for example one that covers just the CR of a break.
  if (b <= a) return;
  QTextCharFormat f;
  f.setForeground(ToColor(colour));
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  // The earlier value is put back rather than false, because between Hide and Show the flag must
  // stay set.
  const bool was = colouring_;
  colouring_ = true;
  if (batch_ > 0) {
    batch_cursor_.setPosition(a);
    batch_cursor_.setPosition(b, QTextCursor::KeepAnchor);
    batch_cursor_.mergeCharFormat(f);
  } else {
    QTextCursor c(document());
    // Joining the previous edit block lets one undo take back the typing and its colouring
    // together.
    c.joinPreviousEditBlock();
    c.setPosition(a);
    c.setPosition(b, QTextCursor::KeepAnchor);
    c.mergeCharFormat(f);
    c.endEditBlock();
  }
  colouring_ = was;
}

void QtScriptBox::TypingBold(bool bold) { setCurrentCharFormat(TypingFormat(bold)); }

int32_t QtScriptBox::LineCount() const { return document()->blockCount(); }

int32_t QtScriptBox::LineOf(int32_t offset) const { return BlockOfChar(std::clamp(offset, 0, Length())); }

// Position counts from 1, and 0 means the first line. LineStart is an offset from 0, while LineEnd
// is the position from 1 of the line's CR, or of the last character in the last line: "ab" and "c"
// give 0 and 3, then 4 and 5.
std::string QtScriptBox::LineBounds(int32_t Position, int32_t& LineEnd, int32_t& LineStart,
                                    int32_t& FirstNonBlank) const {
  const auto& s = Starts();
  Position = std::clamp(Position, 0, Length());
  int32_t b = 0;
  if (Position > 0) {
    // The character at Position (from 1): in a line, its CR (that line) or its LF (the next).
    const int32_t c = Position - 1;
    b = BlockOfChar(c);
    if (c == s[static_cast<size_t>(b)] + lengths_[static_cast<size_t>(b)] + 1) ++b;
  }
  const auto i = static_cast<size_t>(b);
  LineStart = s[i];
  const bool last = i + 1 == s.size();
  LineEnd = last ? s[i] + lengths_[i] : s[i] + lengths_[i] + 1;
  const QString text = document()->findBlockByNumber(b).text();
  // Only spaces count as blank. A line of nothing but spaces yields the offset just behind them.
  int32_t blanks = 0;
  while (blanks < text.size() && text[blanks] == QChar(' ')) ++blanks;
  FirstNonBlank = LineStart + blanks;
  return text.toStdString();
}

void QtScriptBox::Hide() {
  // Calls may nest; the outermost one alone opens the batch that SetColour writes into.
  if (batch_++ > 0) return;
  setUpdatesEnabled(false);
  colouring_ = true;
  batch_cursor_ = QTextCursor(document());
  batch_cursor_.joinPreviousEditBlock();
}

void QtScriptBox::Show() {
  // A Show without a Hide does nothing, and an inner one only counts down.
  if (batch_ == 0 || --batch_ > 0) return;
  // Closing the edit block is what sends the pending change signals, so it must come before
  // colouring_ is cleared; otherwise colouring would raise Change.
  batch_cursor_.endEditBlock();
  batch_cursor_ = QTextCursor();
  colouring_ = false;
  setUpdatesEnabled(true);
}

void QtScriptBox::SetFocus() {
  setFocus();
  ensureCursorVisible();
}

uint32_t QtScriptBox::ColourAt(int32_t offset) const {
  // A line break holds no colour here.
  const int32_t b = BlockOfChar(offset);
  if (offset - starts_[static_cast<size_t>(b)] >= lengths_[static_cast<size_t>(b)]) return 0;
  QTextCursor c(document());
  // A cursor's charFormat describes the character in front of it, so the cursor goes one past the
  // character asked for.
  c.setPosition(ToQt(offset + 1));
  const QColor col = c.charFormat().foreground().color();
  return static_cast<uint32_t>(col.red()) | (static_cast<uint32_t>(col.green()) << 8) |
         (static_cast<uint32_t>(col.blue()) << 16);
}

bool QtScriptBox::BoldAt(int32_t offset) const {
  QTextCursor c(document());
  c.setPosition(ToQt(offset + 1));
  return c.charFormat().fontWeight() >= QFont::Bold;
}

void QtScriptBox::keyPressEvent(QKeyEvent* e) {
  int16_t code = QtKeyEventToVk(*e);
  const int16_t shift = ShiftState(e->modifiers());
  // The handler gets the code by reference, and a 0 coming back ends the event before any
  // character is worked out.
  if (code != 0 && KeyDown) {
    Guarded([&] { KeyDown(code, shift); });
    if (code == 0) {
      e->accept();
      return;
    }
  }
  // Tab, Enter and Backspace get their codes explicitly; other keys count if their text starts
  // with a printable character. Whatever leaves ch at 0, such as an arrow key, skips KeyPress.
  int32_t ch = 0;
  const int key = e->key();
  if (key == Qt::Key_Tab) ch = 9;
  else if (key == Qt::Key_Return || key == Qt::Key_Enter) ch = 13;
  else if (key == Qt::Key_Backspace) ch = 8;
  else if (!e->text().isEmpty() && e->text()[0].isPrint()) ch = static_cast<int32_t>(e->text().toUcs4().value(0));
  if (ch != 0) {
    const int32_t typed = ch;
    if (KeyPress) Guarded([&] { KeyPress(ch); });
    if (ch == 0) {
      e->accept();
      return;
    }
    // Without this, text typed beside a coloured word would take on that word's colour.
    setCurrentCharFormat(TypingFormat(false));
    // The event still holds the original character, so a replaced one is inserted here and the
    // widget never sees the key.
    if (ch != typed) {
      const char32_t c = static_cast<char32_t>(ch);
      insertPlainText(QString::fromUcs4(&c, 1));
      return;
    }
  }
  if (e == QKeySequence::Paste) {
    e->accept();
    PasteFrom(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
    return;  // the box may be gone
  }
  QPlainTextEdit::keyPressEvent(e);
}

void QtScriptBox::insertFromMimeData(const QMimeData* source) { PasteFrom(source); }

void QtScriptBox::PasteFrom(const QMimeData* source) {
  if (isReadOnly()) return;
  // Only what a script line can hold: another program may answer with anything under a
  // text format, binary data too.
  const std::u32string taken = PastedBoxText(*this, source, BoxLines::Script);
  if (taken.empty()) return;  // the box may be gone
  QTextCursor c = textCursor();
  // Read before the insertion, which removes the selection. The length is measured in script
  // offsets afterwards, so two pasted lines of one character each report 4.
  const int32_t start = FromQt(c.selectionStart());
  c.insertText(QString::fromStdU32String(taken), TypingFormat(false));
  setTextCursor(c);
  ensureCursorVisible();
  if (Pasted) {
    const int32_t length = SelStart() - start;
    Guarded([&] { Pasted(start, length); });
  }
}

void QtScriptBox::keyReleaseEvent(QKeyEvent* e) {
  QPlainTextEdit::keyReleaseEvent(e);
  // A held key repeats its press only.
  if (e->isAutoRepeat()) return;
  const int16_t code = QtKeyEventToVk(*e);
  if (KeyUp) Guarded([&] { KeyUp(code, ShiftState(e->modifiers())); });
}

void QtScriptBox::mouseReleaseEvent(QMouseEvent* e) {
  // The widget goes first, so that MouseUp finds the caret and selection already settled.
  QPlainTextEdit::mouseReleaseEvent(e);
  if (MouseUp) Guarded(MouseUp);
}

// Composed text gets the typing format as keyed text does. A composition still in progress has an
// empty commit string and raises no KeyUp.
void QtScriptBox::inputMethodEvent(QInputMethodEvent* e) {
  setCurrentCharFormat(TypingFormat(false));
  QPlainTextEdit::inputMethodEvent(e);
  // A committed character is typing: its line is described as a key's is.
  if (!e->commitString().isEmpty() && KeyUp) Guarded([&] { KeyUp(229, 0); });
}

}  // namespace velna::editor
