/*
 * Paints the bar as two rectangles, done and rest, and draws the same centred label once clipped
 * to each, so a digit cut by the edge lines up in both colours. It holds no progress itself:
 * whoever changes the model has to call update.
 */
#include "install/packager/qt/progress_bar_widget.h"

#include <QPainter>

namespace velna::install {

ProgressBarWidget::ProgressBarWidget(ProgressBarModel& model, const QRect& rect, QWidget* parent)
    : QFrame(parent), model_(model) {
  setObjectName("QBPB");
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  // Every pixel is painted: nothing need be erased first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(rect);
  // Needs the frame style and geometry set first: a rect 300 wide with a 2 pixel edge leaves 296.
  ProgressBarInit(&model_, contentsRect().width());
}

ProgressBarWidget::~ProgressBarWidget() { model_.exists = false; }

void ProgressBarWidget::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QRect area = contentsRect();
  const int filled = ProgressBarFilledWidth(&model_);
  const QRect done(area.left(), area.top(), filled, area.height());
  // Starts where done ends, without gap or overlap: of 296 pixels with 74 filled, 222 remain.
  const QRect rest(area.left() + filled, area.top(), area.width() - filled, area.height());
  const QPalette& colours = palette();
  painter.fillRect(done, colours.color(QPalette::Highlight));
  painter.fillRect(rest, colours.color(QPalette::Base));
  char text[8];
  ProgressBarText(&model_, text);
  const QString label = QString::fromLatin1(text);
  painter.setClipRect(done);
  painter.setPen(colours.color(QPalette::HighlightedText));
  painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, label);
  painter.setClipRect(rest);
  painter.setPen(colours.color(QPalette::Highlight));
  painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, label);
}

}  // namespace velna::install
