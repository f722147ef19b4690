/*
 * Walks the visible widgets of a window and gathers, as strings, the faults in how they are laid
 * out. LayoutFaults lets posted layout requests run and then calls Walk, which goes down the
 * widget tree: each control is held against its container and its own caption, and then the
 * siblings against each other. EveryPageFaults reaches the same check through WalkPages, which
 * clicks through the tab strips and calls LayoutFaults once for each combination of pages. The
 * fault list is passed by reference through the helpers and only ever appended to. Geometry is
 * compared in the coordinates of the common parent, so rectangles taken from inside a control are
 * translated first.
 */
#include "tests/editor/forms/form_layout_check.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include <algorithm>
#include <set>

namespace velna::editor::testing {

namespace {

// Rounding twips to pixels leaves controls that adjoin in the design a pixel or two on each
// other; the windows' own layouts also start some controls a few pixels left of their container.
constexpr int kSlack = 3;

// Climbs from the control to the window and puts each name in front of the last, so an edit in a
// frame reads "frmX/fraY/txtZ". A widget without an object name gives its class name, and a label
// or button its text too, so that the fault can still be traced to a control.
std::string Path(const QWidget& w, const QWidget& window) {
  std::string path;
  for (const QWidget* p = &w; p && p != &window; p = p->parentWidget()) {
    std::string name = p->objectName().toStdString();
    if (name.empty()) {
      name = p->metaObject()->className();
      if (const auto* l = qobject_cast<const QLabel*>(p)) name += " \"" + l->text().toStdString() + "\"";
      if (const auto* b = qobject_cast<const QAbstractButton*>(p)) name += " \"" + b->text().toStdString() + "\"";
    }
    path = path.empty() ? name : name + "/" + path;
  }
  return window.objectName().toStdString() + "/" + path;
}

// Widgets whose children are the toolkit's own parts, not the form's controls.
bool IsLeaf(const QWidget& w) {
  // Walk does not go below these. Labels and scroll areas are QFrames as well, so IsContainer also
  // asks here before it takes a frame for a holder of controls.
  return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QComboBox*>(&w) ||
         qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QAbstractScrollArea*>(&w) ||
         qobject_cast<const QTabBar*>(&w) || qobject_cast<const QToolBar*>(&w) ||
         qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QAbstractSlider*>(&w) ||
         qobject_cast<const QMenuBar*>(&w) || qobject_cast<const QLabel*>(&w);
}

// A control that holds others on purpose: what lies wholly inside it is no overlap.
bool IsContainer(const QWidget& w) {
  // A QStackedWidget is a QFrame that normally draws no frame, so the shape test below would miss
  // it; it has to be named here.
  if (qobject_cast<const QGroupBox*>(&w) || qobject_cast<const QTabWidget*>(&w) ||
      qobject_cast<const QStackedWidget*>(&w))
    return true;
  const auto* frame = qobject_cast<const QFrame*>(&w);
  return frame && !qobject_cast<const QLabel*>(&w) && !IsLeaf(w) && frame->frameShape() != QFrame::NoFrame;
}

// Text as drawn: a label without a buddy draws its "&" as it stands.
QString Shown(const QString& text, bool mnemonic) {
  if (!mnemonic) return text;
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Skips the marker and keeps the character after it: "A&B" gives "AB" and "A&&B" gives "A&B".
    // An "&" at the very end has nothing to mark and stays.
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// True for an "&" followed by anything but another "&". A pair is stepped over whole, so "A&&B"
// gives false, and an "&" in last place is not counted.
bool HasMnemonic(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return true;
    ++i;
  }
  return false;
}

// Width of the widest line, since a caption with line breaks needs only as much room as its
// longest one.
int TextWidth(const QFontMetrics& fm, const QString& text) {
  int width = 0;
  for (const QString& line : text.split(u'\n')) width = std::max(width, fm.horizontalAdvance(line));
  return width;
}

// Direct children in the parent's child order, which is also their stacking order. Child windows
// are left out because they do not lie in this one. Visibility is asked relative to the window, so
// controls on unchosen pages drop out while a window that was never shown can still be checked.
std::vector<QWidget*> Controls(QWidget& parent, const QWidget& window) {
  std::vector<QWidget*> out;
  for (QObject* o : parent.children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w && !w->isWindow() && w->isVisibleTo(&window) && w->objectName() != "qt_scrollarea_viewport")
      out.push_back(w);
  }
  return out;
}

void CheckLabel(const QLabel& l, const QWidget& window, std::vector<std::string>& faults) {
  const QString text = l.text();
  // Font metrics measure plain characters, so markup would be measured with its tags; such labels
  // are passed over.
  if (text.isEmpty() || l.textFormat() == Qt::RichText || Qt::mightBeRichText(text)) return;
  const bool mnemonic = l.buddy() != nullptr;
  if (!mnemonic && HasMnemonic(text)) faults.push_back(Path(l, window) + ": shows \"&\"");
  const QRect room = l.contentsRect();
  const QFontMetrics fm(l.font());
  // A wrapped label has no fixed line width. It is judged by the height its text needs at the
  // present width, and the one-line tests below do not apply.
  if (l.wordWrap()) {
    if (l.heightForWidth(l.width()) > l.height() + 1) faults.push_back(Path(l, window) + ": caption cut (lines)");
    return;
  }
  // An automatic indent is negative and counts as 0. A 100 pixel text with margin 2 needs 104:
  // room for 103 passes by the one pixel of tolerance, 102 is a fault.
  if (TextWidth(fm, Shown(text, mnemonic)) + 2 * l.margin() + std::max(0, l.indent()) > room.width() + 1)
    faults.push_back(Path(l, window) + ": caption cut (width)");
  if (fm.height() * static_cast<int>(text.count(u'\n') + 1) > room.height() + kSlack)
    faults.push_back(Path(l, window) + ": caption cut (height)");
}

// Buttons always treat "&" as a mnemonic, so it is taken out before measuring. A button with a
// picture and no text has no caption to cut.
void CheckButton(const QAbstractButton& b, const QWidget& window, std::vector<std::string>& faults) {
  const QString text = Shown(b.text(), true);
  if (text.isEmpty()) return;
  const QFontMetrics fm(b.font());
  int need = TextWidth(fm, text);
  if (qobject_cast<const QCheckBox*>(&b) || qobject_cast<const QRadioButton*>(&b)) {
    // The style's size hint already counts the box or circle and its gap, which the text width
    // alone would leave out.
    need = b.sizeHint().width();
  } else {
    need += 6;  // the button's frame and a little room
    // With a 40 pixel caption and a 16 pixel icon the need is 40 + 6 + 16 + 4 = 66, so a button 65
    // wide passes and one 64 wide does not.
    if (!b.icon().isNull()) need += b.iconSize().width() + 4;
  }
  if (need > b.width() + 1) faults.push_back(Path(b, window) + ": caption cut (width)");
  if (fm.height() > b.height() + kSlack) faults.push_back(Path(b, window) + ": caption cut (height)");
}

void CheckTabBar(const QTabBar& bar, const QWidget& window, std::vector<std::string>& faults) {
  const QFontMetrics fm(bar.font());
  for (int i = 0; i < bar.count(); ++i) {
    const QRect r = bar.tabRect(i);
    // QRect::right() is the last pixel inside the rectangle, so a tab may stick out of the bar by
    // one pixel. Its text needs 8 pixels more than its own width.
    if (r.right() >= bar.width() + 1 || TextWidth(fm, Shown(bar.tabText(i), true)) + 8 > r.width())
      faults.push_back(Path(bar, window) + ": tab \"" + bar.tabText(i).toStdString() + "\" cut");
  }
}

void CheckToolbar(const QToolBar& bar, const QWidget& window, std::vector<std::string>& faults) {
  // Qt gives the toolbar's extension button this object name and shows it when the actions do not
  // all fit.
  if (const auto* more = bar.findChild<QToolButton*>("qt_toolbar_ext_button"); more && more->isVisibleTo(&window))
    faults.push_back(Path(bar, window) + ": buttons in the overflow");
  for (QAction* a : bar.actions()) {
    if (!a->isVisible() || a->isSeparator()) continue;
    QWidget* button = bar.widgetForAction(a);
    const std::string name = Path(bar, window) + "/" + a->objectName().toStdString();
    // A button can count as visible and still lie outside the bar, so its rectangle is tested too.
    // The continue keeps a missing button from being reported a second time for its picture.
    if (!button || !button->isVisibleTo(&window) || !bar.rect().contains(button->geometry())) {
      faults.push_back(name + ": button not shown");
      continue;
    }
    // Only tool buttons need a picture; another widget placed in the bar through an action does
    // not.
    if (qobject_cast<QToolButton*>(button) && a->icon().isNull()) faults.push_back(name + ": button without picture");
  }
}

void CheckOne(QWidget& w, const QWidget& window, std::vector<std::string>& faults) {
  if (auto* l = qobject_cast<QLabel*>(&w)) CheckLabel(*l, window, faults);
  if (auto* b = qobject_cast<QAbstractButton*>(&w)) CheckButton(*b, window, faults);
  if (auto* t = qobject_cast<QTabBar*>(&w)) CheckTabBar(*t, window, faults);
  if (auto* t = qobject_cast<QToolBar*>(&w)) CheckToolbar(*t, window, faults);
  // The title is drawn into the box's top edge, so it needs 16 pixels beyond its text for the edge
  // on both sides.
  if (auto* g = qobject_cast<QGroupBox*>(&w); g && !g->title().isEmpty()) {
    const QFontMetrics fm(g->font());
    if (TextWidth(fm, Shown(g->title(), true)) + 16 > g->width())
      faults.push_back(Path(w, window) + ": caption cut (width)");
  }
}

// The parts of a sibling that others must leave free: a tab strip's headers, else all of it.
std::vector<QRect> Occupied(const QWidget& w) {
  // The empty stretch beside the last tab is free for other controls. The tab rectangles are
  // relative to the bar and are moved into its parent's coordinates to compare with siblings.
  if (const auto* bar = qobject_cast<const QTabBar*>(&w)) {
    std::vector<QRect> tabs;
    for (int i = 0; i < bar->count(); ++i) tabs.push_back(bar->tabRect(i).translated(w.pos()));
    return tabs;
  }
  return {w.geometry()};
}

// The common part must exceed the slack both ways. If one control covers x 0 to 99 and the next
// starts at 97, they share 3 columns and pass; starting at 96 they share 4 and, if they also share
// more than 3 rows, overlap.
bool Overlap(const QRect& a, const QRect& b) {
  const QRect common = a.intersected(b);
  return common.width() > kSlack && common.height() > kSlack;
}

// A control set in an untitled frame's caption place, over its top edge and stacked above
// it (so the frame's rule neither crosses it nor takes its clicks), on none of its controls.
bool InCaptionPlace(QWidget& frame, const QWidget& control, const QWidget& window) {
  if (!IsContainer(frame)) return false;
  if (const auto* g = qobject_cast<const QGroupBox*>(&frame); g && !g->title().isEmpty()) return false;
  const QRect f = frame.geometry(), c = control.geometry();
  // The control must cross the frame's top edge, starting at or above it and ending below it, and
  // stay between the frame's left and right sides.
  if (c.top() > f.top() || c.bottom() <= f.top() || c.left() < f.left() || c.right() > f.right()) return false;
  const QObjectList& order = frame.parentWidget()->children();
  // Later children are stacked above earlier ones, so the control must come after the frame among
  // the parent's children.
  if (order.indexOf(&control) < order.indexOf(&frame)) return false;
  for (const QWidget* inner : Controls(frame, window))
    if (Overlap(inner->geometry().translated(f.topLeft()), c)) return false;
  return true;
}

void CheckSiblings(const std::vector<QWidget*>& controls, const QWidget& window, std::vector<std::string>& faults) {
  // Each pair is looked at once. Controls may lie over a frame as its siblings instead of its
  // children, so lying inside a container, give or take the slack, is accepted. The container's
  // own children are not compared with such a control here, except through InCaptionPlace.
  for (size_t i = 0; i < controls.size(); ++i) {
    for (size_t j = i + 1; j < controls.size(); ++j) {
      QWidget& a = *controls[i];
      QWidget& b = *controls[j];
      if (InCaptionPlace(a, b, window) || InCaptionPlace(b, a, window)) continue;
      if (IsContainer(a) && a.geometry().adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(b.geometry())) continue;
      if (IsContainer(b) && b.geometry().adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(a.geometry())) continue;
      bool hit = false;
      // Tab strips have several rectangles; collecting the result in one flag gives one fault for
      // the pair however many of them touch.
      for (const QRect& ra : Occupied(a))
        for (const QRect& rb : Occupied(b)) hit = hit || Overlap(ra, rb);
      if (hit) faults.push_back(Path(a, window) + " and " + Path(b, window) + " overlap");
    }
  }
}

void Walk(QWidget& parent, const QWidget& window, const std::vector<std::string>& tickers,
          std::vector<std::string>& faults) {
  const std::vector<QWidget*> controls = Controls(parent, window);
  const QRect room = parent.rect().adjusted(-kSlack, -kSlack, kSlack, kSlack);
  for (QWidget* w : controls) {
    const bool ticker = std::find(tickers.begin(), tickers.end(), w->objectName().toStdString()) != tickers.end();
    // A ticker is excused from this test only; its caption and its overlap with siblings are still
    // checked.
    if (!ticker && !room.contains(w->geometry())) faults.push_back(Path(*w, window) + ": runs past its container");
    CheckOne(*w, window, faults);
    if (!IsLeaf(*w)) Walk(*w, window, tickers, faults);
  }
  CheckSiblings(controls, window, faults);
}

// Clicks through the pages of the first visible strip not chosen yet, then through the strips
// each page shows; the faults of each combination of pages once all are chosen.
void WalkPages(QWidget& window, const std::vector<std::string>& tickers, std::set<QTabBar*>& chosen,
               const std::string& where, std::vector<std::string>& faults) {
  // Tab rectangles are right only after pending layout requests have run, and the clicks below aim
  // at their centres.
  QCoreApplication::sendPostedEvents(nullptr, 0);
  for (QTabBar* bar : window.findChildren<QTabBar*>()) {
    // Strips in the chosen set are already being stepped through by a caller further up, so the
    // recursion moves on to the next one. Two strips side by side with 2 and 3 tabs give 2 x 3 = 6
    // checks.
    if (chosen.count(bar) || !bar->isVisibleTo(&window) || bar->count() == 0) continue;
    chosen.insert(bar);
    const int start = bar->currentIndex();
    for (int i = 0; i < bar->count(); ++i) {
      const std::string tab = where + "tab \"" + bar->tabText(i).toStdString() + "\": ";
      if (!bar->isTabEnabled(i)) continue;
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
      QCoreApplication::sendPostedEvents(nullptr, 0);
      // The click may be swallowed, for instance by a control lying in the way or a handler that
      // moves back. The page is then not on show, so checking it under this tab's name would
      // mislead.
      if (bar->currentIndex() != i) {
        faults.push_back(tab + "a click on it does not choose it");
        continue;
      }
      WalkPages(window, tickers, chosen, tab, faults);
    }
    if (bar->currentIndex() != start) QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(start).center());
    // Taken out again so that a strip that stays visible under several tabs of an outer strip is
    // walked under each of them. The return leaves the other strips to the recursion, which has
    // already covered them.
    chosen.erase(bar);
    return;
  }
  // Reached only when no visible strip is left to choose. The prefix has grown by one tab per
  // level, so a fault names the whole combination.
  for (const std::string& f : LayoutFaults(window, tickers)) faults.push_back(where + f);
}

}  // namespace

std::vector<std::string> LayoutFaults(QWidget& window, const std::vector<std::string>& tickers) {
  // The toolbars and tab strips lay themselves out on posted requests.
  QCoreApplication::sendPostedEvents(nullptr, 0);
  std::vector<std::string> faults;
  // The window is both the root of the walk and the widget that visibility and paths are measured
  // against; its own rectangle bounds the outermost controls.
  Walk(window, window, tickers, faults);
  return faults;
}

std::vector<std::string> EveryPageFaults(QWidget& window, const std::vector<std::string>& tickers) {
  std::vector<std::string> faults;
  // Holds only the strips on the current path of the recursion and is empty again when the walk
  // returns.
  std::set<QTabBar*> chosen;
  WalkPages(window, tickers, chosen, "", faults);
  return faults;
}

}  // namespace velna::editor::testing
