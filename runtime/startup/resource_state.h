#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/delegate/delegate_file.h"
#include "platform/fs/game_folder.h"
#include "platform/gfx/font.h"
#include "records/key_binding_record.h"

namespace velna::runtime {

inline constexpr size_t kStatusPanelOffsetCount = 7;

// What LoadGameResources loads from the game folder besides the tables of GameState: the
// character sheets' names (their surfaces are the engine host's CharImageSurfaces), the
// pictures of the screen and its windows, the companion sheet views, the representative
// stat sets, and the key table of the game. Surfaces that exist are reloaded in place on
// the next load, so whatever holds them keeps a valid object.
struct ResourceState {
  // The runtime's own folder: the game folder as start-up found it. A joined game moves
  // GamePath, not this; delegate.dat and intrface.bmp are always read from here.
  fs::Path ProgramFolder;
  // The program file this runtime runs from; empty: the executable of this process.
  fs::Path ProgramFile;

  // Character sheets, listing order = sheet number.
  std::vector<std::string> CharImageNames;
  int16_t CharImageCount = 0;
  // Surfaces of sheets a later load no longer found; a character may still draw from one.
  std::vector<std::unique_ptr<clsDirectDraw>> RetiredCharImages;

  // The game window's font (the font the labels and the back buffer take).
  gfx::FontSpec WindowFont;

  std::unique_ptr<clsDirectDraw> SelectionSkin;
  std::unique_ptr<clsDirectDraw> StatusSkin;
  std::unique_ptr<clsDirectDraw> MaskSkin;
  std::unique_ptr<clsDirectDraw> MessageMaskSkin;  // mask.bmp with black transparent
  std::unique_ptr<clsDirectDraw> MapCharMarkSurface;
  std::unique_ptr<clsDirectDraw> MenuSkinA;
  std::unique_ptr<clsDirectDraw> MenuSkinB;
  std::unique_ptr<clsDirectDraw> ChatSurface;
  std::unique_ptr<clsDirectDraw> CharInfoSkin;
  std::unique_ptr<clsDirectDraw> InfoPanelSurface;
  std::unique_ptr<clsDirectDraw> SkillsSkin;
  std::unique_ptr<clsDirectDraw> InventorySkin;
  std::unique_ptr<clsDirectDraw> InventoryWindowSurface;
  std::unique_ptr<clsDirectDraw> ItemIcons;
  std::unique_ptr<clsDirectDraw> ItemInfoSkin;
  std::unique_ptr<clsDirectDraw> ItemInfoSurface;
  std::unique_ptr<clsDirectDraw> ConvMsgSkin;
  std::unique_ptr<clsDirectDraw> DescriptSkin;
  std::unique_ptr<clsDirectDraw> MainSkin;
  std::unique_ptr<clsDirectDraw> RadiusSurface;
  std::unique_ptr<clsDirectDraw> CursorSurface;
  std::unique_ptr<clsDirectDraw> FaceSkin;

  // Companion views of the map view: skill images, faces and item pictures, 64-pixel tiles.
  std::unique_ptr<clsLayer5> SkillImageLayer;
  std::unique_ptr<clsLayer5> FaceLayer;
  std::unique_ptr<clsLayer5> ItemImageLayer;

  DelegateTable Delegates;  // representative NPC stat sets, from the program folder

  // Left edges of the status panel's pictures: 64 x index.
  std::array<int16_t, kStatusPanelOffsetCount> StatusPanelOffsets{};
  std::string InventoryPromptA;  // caption 1
  std::string InventoryPromptB;  // caption 0
  std::string StorePrompt;       // caption 2
  std::string SellPrompt;        // caption 3

  // The key of each game action: the game's bindings with unset entries 0 to 40 defaulted.
  std::array<int16_t, KeyBindingRecord::kEntries> KeyCodes{};
};

}  // namespace velna::runtime
