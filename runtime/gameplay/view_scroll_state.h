#pragma once
#include <cstdint>
#include <vector>

namespace velna::runtime {

// Sides of the map view a docked window takes its cut from.
enum class ViewSide : uint8_t { Left, Right, Top, Bottom };

// The cut one docked window (named by its screen component) made.
struct ViewCut {
  int16_t Component = 0;
  ViewSide Side = ViewSide::Left;
  int16_t Amount = 0;
};

// The script's view scroll (saved with the game in this order, followed by
// MapEntryState::ViewScrollState) and the cuts of the docked windows. The cut of each side,
// the sum of its windows' cuts, is InterfaceState's ViewCut*.
struct ViewScrollValues {
  int32_t ScrollCentreX = 0;  // the point the view is centred on, map pixels
  int32_t ScrollCentreY = 0;
  int32_t Unused3 = 0;  // every smooth scroll sets these to -1; nothing reads them
  int32_t Unused4 = 0;
  int32_t ScrollTargetX = 0;  // where the smooth scroll goes
  int32_t ScrollTargetY = 0;
  int32_t ScrollStep = 0;  // pixels a frame
  std::vector<ViewCut> Cuts;
};

}  // namespace velna::runtime
