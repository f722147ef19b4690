/*
 * Scrolls the map by its two bars and five jump buttons, and keeps the navigator in step. Events
 * of both bars arrive through one shared sink and end in hsTiles_Scroll, which updates the
 * navigator window if it is showing. The buttons set a bar to its start or end, redraw the map and
 * hand the focus to the canvas. AddJumpButtons builds the buttons; BindMapScrolling, which needs
 * the bars to exist, connects both paths.
 */
#include "editor/shell/main_scrolling.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPolygon>
#include <QPushButton>

#include "editor/mapeditor/canvas/navigator.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/windows/form_parts.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_nav.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"

namespace velna::editor {

namespace {

// The map's bars tell the main window as they tell the view.
class MapScrollEvents final : public ui::ScrollBarEvents {
 public:
  explicit MapScrollEvents(EditorContext& ctx) : ctx_(ctx) {}
  // Change and Scroll end in the same call, so a value set by code and a dragged thumb are treated
  // alike.
  void Change() override { Scroll(); }
  void Scroll() override { hsTiles_Scroll(ctx_); }

 private:
  // Held by reference: the context must outlive the sink.
  EditorContext& ctx_;
};

void Redraw(EditorContext& ctx) { ctx.State.MapLayer().Refresh(false); }

void FocusCanvas(frmMain& main) {
  if (main.picTiles) main.picTiles->setFocus();
}

// Two arrow heads pointing `dx`, `dy` (one of them 0), or one diagonal arrow for both set.
QIcon ArrowIcon(int dx, int dy) {
  QPixmap pixmap(13, 12);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  if (dx != 0 && dy != 0) {
    p.drawPolygon(QPolygon({QPoint(11, 3), QPoint(11, 11), QPoint(3, 11)}));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(2, 2, 9, 9);
    return QIcon(pixmap);
  }
  for (int head = 0; head < 2; ++head) {
    // The second head is shifted 5 pixels behind the first. Pointing left, the tips lie at x = 1
    // and x = 6; pointing right, at 11 and 6.
    const int o = head * 5;
    QPolygon tri;
    if (dx < 0) tri = QPolygon({QPoint(1 + o, 6), QPoint(6 + o, 1), QPoint(6 + o, 11)});
    if (dx > 0) tri = QPolygon({QPoint(11 - o, 6), QPoint(6 - o, 1), QPoint(6 - o, 11)});
    if (dy < 0) tri = QPolygon({QPoint(6, 0 + o), QPoint(1, 5 + o), QPoint(11, 5 + o)});
    if (dy > 0) tri = QPolygon({QPoint(6, 11 - o), QPoint(1, 6 - o), QPoint(11, 6 - o)});
    p.drawPolygon(tri);
  }
  return QIcon(pixmap);
}

}  // namespace

void hsTiles_Scroll(EditorContext& ctx) {
  if (ctx.State.MapLayer().SkipScroll()) return;
  // The loaded test comes first, so Get is not called for a navigator that is not loaded.
  if (!ctx.Forms.IsLoaded<frmNav>() || !ctx.Forms.Get<frmNav>().Visible()) return;
  SyncNavigatorView(ctx);
}

void vsTiles_Scroll(EditorContext& ctx) { hsTiles_Scroll(ctx); }

void cmdWidth_Home_Click(EditorContext& ctx) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  main.hsTiles->Value(0);
  Redraw(ctx);
  FocusCanvas(main);
}

void cmdWidth_End_Click(EditorContext& ctx) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  // Max is read at the click, so the jump follows the bar's current range.
  main.hsTiles->Value(main.hsTiles->Max());
  Redraw(ctx);
  FocusCanvas(main);
}

void cmdHeight_Home_Click(EditorContext& ctx) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  main.vsTiles->Value(0);
  Redraw(ctx);
  FocusCanvas(main);
}

void cmdHeight_End_Click(EditorContext& ctx) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  main.vsTiles->Value(main.vsTiles->Max());
  Redraw(ctx);
  FocusCanvas(main);
}

// Both bars are set before the one redraw, which then shows the corner.
void cmdEnd_Click(EditorContext& ctx) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  main.hsTiles->Value(main.hsTiles->Max());
  main.vsTiles->Value(main.vsTiles->Max());
  FocusCanvas(main);
  Redraw(ctx);
}

void BindMapScrolling(EditorContext& ctx, frmMain& main) {
  // A QPointer turns null when its bar is destroyed, so the deleter below touches only bars that
  // still exist.
  QPointer<qt::QtScrollBar> h(main.hsTiles), v(main.vsTiles);
  // The sink leaves the bars when it goes, whichever ends first.
  main.MapScrollSink = std::shared_ptr<ui::ScrollBarEvents>(new MapScrollEvents(ctx), [h, v](ui::ScrollBarEvents* e) {
    if (h) h->RemoveSink(e);
    if (v) v->RemoveSink(e);
    delete e;
  });
  for (qt::QtScrollBar* bar : {main.hsTiles, main.vsTiles}) {
    // The bar gets a plain pointer; MapScrollSink owns the sink. Binding again releases the old
    // sink first, and its deleter takes it off the bars.
    bar->AddSink(main.MapScrollSink.get());
    // The bars never keep the keys: they go on to the canvas.
    bar->setFocusPolicy(Qt::NoFocus);
  }
  main.vsMapChips->setFocusPolicy(Qt::NoFocus);
  // The handlers capture the context by reference, so it must live as long as they can be called.
  main.cmdWidth_Home.Click = [&ctx] { cmdWidth_Home_Click(ctx); };
  main.cmdWidth_End.Click = [&ctx] { cmdWidth_End_Click(ctx); };
  main.cmdHeight_Home.Click = [&ctx] { cmdHeight_Home_Click(ctx); };
  main.cmdHeight_End.Click = [&ctx] { cmdHeight_End_Click(ctx); };
  main.cmdEnd.Click = [&ctx] { cmdEnd_Click(ctx); };
}

// The positions are the design's, in twips. LayoutMainWindow later replaces left and top but keeps
// width and height, so the sizes given here last and also decide how much the bars are shortened.
void frmMain::AddJumpButtons(FormKit& kit, QWidget* parent) {
  struct Jump {
    CommandButton* button;
    Twips at;
    int dx, dy;
    const char* tip;
  } const jumps[] = {
      {&cmdWidth_Home, {5280, 5955, 225, 240}, -1, 0, "맵 처음으로"},
      {&cmdWidth_End, {9090, 5940, 240, 255}, 1, 0, "맵 끝으로"},
      {&cmdHeight_Home, {9555, 1095, 240, 240}, 0, -1, "맵 처음으로"},
      {&cmdHeight_End, {9555, 5625, 240, 240}, 0, 1, "맵 끝으로"},
      {&cmdEnd, {9555, 5895, 240, 255}, 1, 1, "맵 끝으로"},
  };
  for (const Jump& j : jumps) {
    QPushButton* w = AddButton(kit, parent, *j.button, j.at);
    w->setIcon(ArrowIcon(j.dx, j.dy));
    w->setIconSize(QSize(13, 12));
    w->setToolTip(QString::fromUtf8(j.tip));
    // A click must not take the keyboard focus away from the canvas.
    w->setFocusPolicy(Qt::NoFocus);
  }
}

}  // namespace velna::editor
