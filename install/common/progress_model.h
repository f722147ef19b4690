#pragma once
#include <stdint.h>

namespace velna::install {

// The progress bar "QBPB" without its window: the fraction done and the width it is drawn
// over. Each program holds one in its own state; the window (or terminal) draws from it.
struct ProgressBarModel {
  bool exists;
  int32_t width;    // of the client area, in pixels; taken once when the bar is made
  double fraction;  // 0..1
};

void ProgressBarInit(ProgressBarModel* bar, int32_t width);
// fraction := done / total, held to 0..1 (a total of 0 counts as nothing done). Nothing
// happens when the bar does not exist.
void ProgressBarSetFraction(ProgressBarModel* bar, uint32_t done, uint32_t total);
// Moves the bar back one pixel of its width; 0 when it is already empty or does not exist.
int ProgressBarStepBack(ProgressBarModel* bar);
// Pixels filled from the left: trunc(width × fraction).
int32_t ProgressBarFilledWidth(const ProgressBarModel* bar);
// The text in the middle, "%d%%" of trunc(fraction × 100); `out` holds 8.
const char* ProgressBarText(const ProgressBarModel* bar, char* out);

}  // namespace velna::install
