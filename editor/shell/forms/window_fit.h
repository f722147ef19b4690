#pragma once

class QTabBar;
class QWidget;

namespace velna::editor {

// Before a window shows: a tab strip too narrow for its tabs' captions grows to hold them
// (the toolkit's captions are wider than the design's), and the window grows, never shrinks,
// until every control it shows lies inside it with a margin as wide as the design's.
void FitWindowToControls(QWidget& window);

// The property a window sets true when its resize handler places every control from its
// size: it is never fitted, since its controls follow its edges.
inline constexpr const char* kPlacesControlsItself = "placesControlsItself";

// A tab strip as tall as the toolkit draws its tabs (taller than the design's row); returns
// by how many pixels it grew, so the controls below it can make room.
int FitTabRowHeight(QTabBar& bar);

}  // namespace velna::editor
