#include "install/common/progress_model.h"

#include <stdio.h>

namespace velna::install {
namespace {

double Clamp01(double x) {
  // NaN fails both tests and ends at 0.
  if (x >= 1.0) return 1.0;
  return x > 0.0 ? x : 0.0;
}

}  // namespace

void ProgressBarInit(ProgressBarModel* bar, int32_t width) {
  bar->exists = true;
  bar->width = width > 0 ? width : 0;
  bar->fraction = 0.0;
}

void ProgressBarSetFraction(ProgressBarModel* bar, uint32_t done, uint32_t total) {
  if (bar == nullptr || !bar->exists) return;
  bar->fraction =
      total == 0 ? 0.0 : Clamp01(static_cast<double>(done) / static_cast<double>(total));
}

int ProgressBarStepBack(ProgressBarModel* bar) {
  if (bar == nullptr || !bar->exists) return 0;
  double x = bar->width * Clamp01(bar->fraction);
  // Whole pixels stay whole: without this, rounding in the division below can leave a sliver
  // that costs one more step.
  const double nearest = static_cast<double>(static_cast<int64_t>(x + 0.5));
  if (x - nearest < 1e-6 && nearest - x < 1e-6) x = nearest;
  if (x <= 0.0) return 0;
  bar->fraction = x - 1.0 < 0.0 ? 0.0 : (x - 1.0) / bar->width;
  return 1;
}

int32_t ProgressBarFilledWidth(const ProgressBarModel* bar) {
  return static_cast<int32_t>(bar->width * Clamp01(bar->fraction));
}

const char* ProgressBarText(const ProgressBarModel* bar, char* out) {
  snprintf(out, 8, "%d%%", static_cast<int>(Clamp01(bar->fraction) * 100.0));
  return out;
}

}  // namespace velna::install
