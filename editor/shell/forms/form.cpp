#include "editor/shell/forms/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindow>

#include <algorithm>

#include "editor/shell/forms/form_kit.h"
#include "editor/shell/forms/label_mnemonics.h"
#include "editor/shell/forms/window_fit.h"
#include "platform/qt/qt_window_place.h"
#include "platform/ui/picture_box.h"

namespace velna::editor {

namespace {

int32_t ToTwips(int pixels) { return pixels * ui::kTwipsPerPixel; }
int ToPixels(int32_t twips) { return twips / ui::kTwipsPerPixel; }

}  // namespace

Form::Form(FormKit& kit, std::string name, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), kit_(&kit), name_(std::move(name)) {
  setObjectName(QString::fromStdString(name_));
}

Form::~Form() { kit_->FormGone(*this); }

std::string Form::Caption() const { return windowTitle().toStdString(); }
void Form::Caption(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

void Form::Load() {
  if (loaded_) return;
  loaded_ = true;
  reported_size_ = size();
  Form_Load();
}

void Form::Show(Form* owner) {
  Load();
  visible_ = true;
  if (owner && owner != this) {
    winId();
    owner->winId();
    if (windowHandle() && owner->windowHandle()) windowHandle()->setTransientParent(owner->windowHandle());
  }
  show();
  // A window that comes up while a modal box is open (a tool window put back) stays under the
  // box: the box is raised over it and keeps the keyboard.
  if (windowModality() == Qt::NonModal) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this) {
      modal->raise();
      modal->activateWindow();
    }
  }
}

void Form::Hide() {
  if (!visible_ && isHidden()) return;
  visible_ = false;
  hide();
  kit_->FormHidden(*this);
}

// The place of the window's inside, as the size is: read and set the same way, so a place
// stored and restored stays where it was whatever frame the desktop draws around it.
int32_t Form::Left() const { return ToTwips(geometry().x()); }
int32_t Form::Top() const { return ToTwips(geometry().y()); }
int32_t Form::Width() const { return ToTwips(width()); }
int32_t Form::Height() const { return ToTwips(height()); }
void Form::Left(int32_t twips) { setGeometry(QRect(QPoint(ToPixels(twips), geometry().y()), size())); }
void Form::Top(int32_t twips) { setGeometry(QRect(QPoint(geometry().x(), ToPixels(twips)), size())); }
void Form::Width(int32_t twips) {
  resize(std::max(1, ToPixels(twips)), height());
  RaiseResize();
}

void Form::Height(int32_t twips) {
  resize(width(), std::max(1, ToPixels(twips)));
  RaiseResize();
}

void Form::RaiseResize() {
  if (!loaded_ || size() == reported_size_) return;
  reported_size_ = size();
  kit_->Run([this] { Form_Resize(); });
}

int16_t Form::WindowState() const {
  if (windowState() & Qt::WindowMinimized) return 1;
  if (windowState() & Qt::WindowMaximized) return 2;
  return 0;
}

void Form::WindowState(int16_t state) {
  Qt::WindowStates s = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (state == 1) s |= Qt::WindowMinimized;
  if (state == 2) s |= Qt::WindowMaximized;
  setWindowState(s);
}

void Form::CentreOn(const QWidget& owner) { move(qt::CentredOver(owner, size())); }

void Form::NormalRect(int32_t& left, int32_t& top, int32_t& width, int32_t& height) const {
  const QRect r = WindowState() == 0 ? geometry() : normalGeometry();
  left = ToTwips(r.x());
  top = ToTwips(r.y());
  width = ToTwips(r.width());
  height = ToTwips(r.height());
}

bool Form::Unload(int16_t UnloadMode) {
  bool cancel = false;
  Form_QueryUnload(cancel, UnloadMode);
  if (cancel) return false;
  Form_Unload(cancel);
  if (cancel) return false;
  Hide();
  return true;
}

bool Form::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) kit_->FormActivated(*this);
  if (e->type() == QEvent::Show) {
    GiveLabelsTheirControls(*this);
    // A window with a layout of its own (the main window), or one whose Form_Resize places
    // every control from its size (marked kPlacesControlsItself), sizes itself: growing it to
    // hold controls that follow its edges would grow it at every showing.
    if (!layout() && !property(kPlacesControlsItself).toBool()) FitWindowToControls(*this);
  }
  return QWidget::event(e);
}

void Form::closeEvent(QCloseEvent* e) {
  bool unloaded = false;
  kit_->Run([&] { unloaded = Unload(vbFormControlMenu); });
  // An unload that ended the program closes the window too.
  if (unloaded || kit_->EndPending())
    e->accept();
  else
    e->ignore();
}

void Form::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  RaiseResize();
}

}  // namespace velna::editor
