#pragma once
#include <cstdint>
#include <memory>

namespace velna {
class clsDirectDraw;
class clsLayer5;
}  // namespace velna

namespace velna::editor {

// The navigator's whole state: the map it shows, the size of its image, the view frame and
// the five surfaces it composes. Sizes are pixels of the image unless said otherwise. The
// record is copied as one value (the position picker keeps a copy while it borrows the
// navigator); a copy shares the surfaces until the next rebuild makes new ones.
struct NavigatorState {
  clsLayer5* NavSourceLayer = nullptr;
  int32_t NavUnitX = 1;       // image width, at least 1
  int32_t NavUnitY = 1;       // image height, at least 1
  int32_t NavMapWidth = 0;    // map width in map pixels (tiles x 32)
  int32_t NavMapHeight = 0;   // map height in map pixels
  int32_t NavAvailWidth = 0;  // what the window offers the image
  int32_t NavAvailHeight = 0;
  int32_t NavViewWidth = 0;  // the view frame
  int32_t NavViewHeight = 0;
  int32_t NavViewX = 0;
  int32_t NavViewY = 0;
  std::shared_ptr<clsDirectDraw> NavComposite;   // what the window shows
  std::shared_ptr<clsDirectDraw> NavBackground;  // NPC markers
  std::shared_ptr<clsDirectDraw> NavLayer1;      // floor
  std::shared_ptr<clsDirectDraw> NavLayer2;      // objects
  std::shared_ptr<clsDirectDraw> NavLayer3;      // ceiling
  bool NavShowViewport = false;  // the markers are composed in
  int16_t NavMarkSize = 1;
  int16_t NavCellSize = 1;
};

}  // namespace velna::editor
