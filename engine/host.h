#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "records/location_record.h"

namespace velna {

class clsDirectDraw;
class clsLayer5;
class clsCharacters;
class DirectDrawObject;
class RandomSource;
namespace ui {
class MessageBoxService;
}
namespace sys {
class Clock;
}

// What the engine reads from its program "by name". Each program builds one; each test
// builds its own, so two runtimes can live in one process.
struct Host {
  DirectDrawObject* DirectDraw = nullptr;  // passed to every surface creation
  uint32_t ColorKey = 0;                  // pixel value of pure green on the primary surface
  bool FullScreen = false;
  std::vector<std::unique_ptr<clsCharacters>> Characters;
  clsLayer5* MapLayer = nullptr;
  std::vector<std::unique_ptr<clsDirectDraw>> CharImageSurfaces;
  clsLayer5* SkillImageLayer = nullptr;
  std::vector<LocationRecord> Locations;
  clsDirectDraw* PrimarySurface = nullptr;
  // The interface marks (intrface.bmp) every view draws from, held once for all of them, and
  // the file they were loaded from.
  std::shared_ptr<clsDirectDraw> InterfaceSheet;
  std::string InterfaceSheetFile;

  // Called after a cell of layer 1, 2 or 3 is set (never for the view "템플릿").
  std::function<void(uint8_t layer, int16_t x, int16_t y, bool skip_refresh, int32_t reserved)>
      OnLayerCellChanged;
  std::function<void()> RefreshDebugHook;

  // Injected services.
  ui::MessageBoxService* MessageBoxes = nullptr;
  sys::Clock* Clock = nullptr;
  RandomSource* Random = nullptr;
};

}  // namespace velna
