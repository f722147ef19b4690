/*
 * Shows the navigator picture in a small tool window and turns mouse drags in it into scrolling of
 * the main view. The shared state is ctx_.State.Navigator: the mouse handlers move its view
 * origin, and the navigator functions clamp, scroll, draw and present it. Resizes are gathered
 * into one queued rebuild. While the position picker borrows the window, placement, closing, keys
 * and focus behave differently, which is why so many handlers ask PositionPickerShowing first.
 */
#include "editor/shell/windows/frm_nav.h"

#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>

#include <cmath>

#include "editor/mapeditor/canvas/navigator.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/window_positions.h"
#include "editor/shell/windows/form_parts.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_view_windows.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/ui/picture_box.h"

namespace velna::editor {

namespace {


// The picture box reports the pointer in twips, while the navigator's view origin and size are in
// pixels.
float ToPixels(float twips) { return twips / static_cast<float>(ui::kTwipsPerPixel); }

}  // namespace

frmNav::frmNav(EditorContext& ctx) : Form(ctx.Kit, "frmNav", Qt::Tool), ctx_(ctx) {
  Caption("맵 전체 보기");
  resize(200, 160);
  KeyPreview = true;
  picNav = AddPictureBox(ctx.Kit, this, "picNav", {0, 0, 3000, 2400});
  picNav->BackColor = 0;
  // The window registers itself as the mouse sink; the destructor has to take it out again.
  picNav->AddSink(this);
  picNav->Paint = [this] { picNav_Paint(); };
  status_ = new QStatusBar(this);
  status_->setObjectName("StatusBar1");
  status_->setSizeGripEnabled(false);
  for (QLabel*& l : panels_) {
    l = new QLabel(status_);
    status_->addWidget(l, 1);
  }
  // Panels count from 1 in the status bar model and from 0 in the label array.
  StatusBar1.Changed = [this] {
    panels_[0]->setText(QString::fromStdString(StatusBar1.Panel(1)));
    panels_[1]->setText(QString::fromStdString(StatusBar1.Panel(2)));
  };
  LayOutStatusBar();
}

// The Changed handler writes to labels through this window, so it is dropped before they go; the
// picture box likewise must not keep a sink that no longer exists.
frmNav::~frmNav() {
  StatusBar1.Changed = nullptr;
  if (picNav) picNav->RemoveSink(this);
}

int32_t frmNav::ScaleWidth() const { return width(); }
int32_t frmNav::ScaleHeight() const { return height(); }
int32_t frmNav::StatusBarHeight() const { return status_->height(); }

void frmNav::LayOutStatusBar() {
  const int h = std::max(status_->sizeHint().height(), 1);
  status_->setGeometry(0, std::max(height() - h, 0), width(), h);
}

// Example: in a 200 by 160 window with a 20 pixel bar, a 100 by 80 image goes to left 100 - 50 =
// 50 and top 80 - 50 = 30, leaving 30 pixels above it and 30 between it and the bar. An image
// larger than the space is pinned to 0 and not centred.
void frmNav::PlacePicture(int32_t w, int32_t h) {
  LayOutStatusBar();
  int left = ScaleWidth() / 2 - w / 2;
  int top = ScaleHeight() / 2 - (StatusBarHeight() + h) / 2;
  if (left <= 0) left = 0;
  if (top <= 0) top = 0;
  picNav->setGeometry(left, top, std::max(w, 1), std::max(h, 1));
}

void frmNav::Form_Resize() {
  LayOutStatusBar();
  // A resize that restoring the place or showing the window caused only clears the mark.
  if (Tag == "D" || Tag == "SHOWING") {
    Tag.clear();
    return;
  }
  // A user's drag resizes many times a turn: the image is rebuilt once, for the last size.
  if (rebuild_queued_) return;
  rebuild_queued_ = true;
  QMetaObject::invokeMethod(
      this, [this] { Kit().Run([this] { RebuildAfterResize(); }); }, Qt::QueuedConnection);
}

void frmNav::RebuildAfterResize() {
  // Cleared before the early return and the rebuild, so a later resize can always queue another
  // one.
  rebuild_queued_ = false;
  if (!ctx_.State.Navigator.NavSourceLayer) return;
  ctx_.Hourglass(true);
  RebuildNavigator(ctx_, false);
  SyncNavigatorView(ctx_);
  ClampNavigatorOrigin(ctx_);
  picNav_Paint();
  ctx_.Hourglass(false);
}

// Space, Enter and Esc dismiss the window, but only while the picker is using it.
void frmNav::Form_KeyDown(int16_t& KeyCode, int16_t /*Shift*/) {
  if ((KeyCode == 32 || KeyCode == 13 || KeyCode == 27) && PositionPickerShowing(ctx_)) Hide();
}

void frmNav::Form_Unload(bool& /*Cancel*/) {
  // While the position picker borrows the window, closing it does not switch the menu off.
  if (!PositionPickerShowing(ctx_)) ctx_.Forms.Get<frmMain>().mnuNav->Checked(false);
}

void frmNav::BackToMainWindow() {
  if (PositionPickerShowing(ctx_)) return;
  frmMain& main = ctx_.Forms.Get<frmMain>();
  main.activateWindow();
  main.setFocus();
}

void frmNav::Form_MouseUp(int16_t /*Button*/) { BackToMainWindow(); }

void frmNav::mouseReleaseEvent(QMouseEvent* event) {
  Form::mouseReleaseEvent(event);
  Kit().Run([this] { Form_MouseUp(ui::kLeftButton); });
}

void frmNav::showEvent(QShowEvent* event) {
  // Placed before the desktop maps it; the position picker places the window itself.
  if (FirstPlacePending && !PositionPickerShowing(ctx_)) {
    // Cleared first, so the window is placed once and later showings keep the user's position.
    FirstPlacePending = false;
    PlaceNavigatorInMainCorner(ctx_);
  }
  Form::showEvent(event);
}

void frmNav::picNav_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
  if (Button != ui::kLeftButton) return;
  Dragging = true;
  // A press counts as a first move, so a plain click already scrolls the view.
  picNav_MouseMove(Button, Shift, X, Y);
}

void frmNav::picNav_MouseMove(int16_t /*Button*/, int16_t /*Shift*/, float X, float Y) {
  if (!Dragging) return;
  NavigatorState& n = ctx_.State.Navigator;
  if (!n.NavSourceLayer) return;
  // The frame is centred on the pointer.
  n.NavViewX = static_cast<int32_t>(std::lrint(ToPixels(X) - n.NavViewWidth / 2.0));
  n.NavViewY = static_cast<int32_t>(std::lrint(ToPixels(Y) - n.NavViewHeight / 2.0));
  ClampNavigatorOrigin(ctx_);
  NavigatorScrollTo(ctx_);
  DrawNavigatorViewport(ctx_);
  picNav_Paint();
}

void frmNav::picNav_MouseUp(int16_t Button, int16_t /*Shift*/, float /*X*/, float /*Y*/) {
  // Releasing another button does not end a drag.
  if (Button != ui::kLeftButton) return;
  Dragging = false;
  BackToMainWindow();
}

void frmNav::picNav_Paint() { PresentNavigator(ctx_); }

}  // namespace velna::editor
