#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/fs/game_folder.h"

namespace velna {

class clsDirectDraw;
class clsLayer5;
class DirectDrawObject;
namespace ui {
class MessageBoxService;
}

// The character sheets of a game as the editor holds them; the surfaces themselves are the
// host's CharImageSurfaces, by the same index.
struct CharacterSheets {
  std::vector<std::string> CharImageNames;  // listing order = character image index
  int16_t CharImageCount = 0;
  // 8 columns of 64 x 64 cells; cell i holds the first frame of sheet i.
  std::unique_ptr<clsDirectDraw> ThumbnailSheet;
  // The character picker's view of the thumbnail sheet, "챠 레이어".
  std::unique_ptr<clsLayer5> CharLayer;
  // Surfaces of sheets that a later load no longer found; characters may still point at them.
  std::vector<std::unique_ptr<clsDirectDraw>> RetiredSurfaces;

  CharacterSheets();
  ~CharacterSheets();
  CharacterSheets(CharacterSheets&&) noexcept;
  CharacterSheets& operator=(CharacterSheets&&) noexcept;
};

inline constexpr int32_t kThumbnailColumns = 8;

// Lists chars\*.bmp, loads every sheet into CharImageSurfaces with the colour key
// ColorKey, and builds the thumbnail sheet. A sheet that already has a surface is reloaded
// into that same object, since characters hold it. No sheet at all, or one of the wrong size,
// shows its box and ends the program (sys::ProgramEnd); the table, the names and the
// thumbnail sheet are then left as they were.
void LoadCharacterSheets(const fs::GameFolder& game, DirectDrawObject* DirectDraw,
                         uint32_t ColorKey, ui::MessageBoxService& boxes,
                         std::vector<std::unique_ptr<clsDirectDraw>>& CharImageSurfaces,
                         CharacterSheets& sheets);

}  // namespace velna
