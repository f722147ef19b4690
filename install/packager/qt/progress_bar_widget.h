#pragma once
#include <QFrame>

#include "install/common/progress_model.h"

namespace velna::install {

// The progress bar "QBPB" over a model the dialog keeps: the filled part in the highlight
// colour, the rest in the window colour, the percentage in the middle in the colour of the
// other part, so the text inverts where the bar's edge crosses it. A sunken edge as the
// system's client edge. The bar is never resized.
class ProgressBarWidget : public QFrame {
 public:
  // Covers `rect` of the parent; the model starts at 0 over the width inside the edge.
  ProgressBarWidget(ProgressBarModel& model, const QRect& rect, QWidget* parent);
  ~ProgressBarWidget() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ProgressBarModel& model_;
};

}  // namespace velna::install
