/*
 * Builds the whole demo game in one folder, from pictures and sounds to database, maps and editor
 * files. A single FolderWriter passes through all the steps and gathers both the files written and
 * the errors, which become the result at the end. A step that fails does not stop the ones after
 * it. The steps are mostly independent, but the arena reads back the item table, so the database
 * has to come before it.
 */
#include "tools/demo/demo_game.h"

#include <filesystem>
#include <system_error>

#include "tools/demo/character_art.h"
#include "tools/demo/demo_palette.h"
#include "tools/demo/demo_area.h"
#include "tools/demo/demo_templates.h"
#include "tools/demo/demo_database.h"
#include "tools/demo/demo_editor_files.h"
#include "tools/demo/demo_script_pages.h"
#include "tools/demo/demo_fight.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/demo_screen.h"
#include "tools/demo/demo_screen_layout.h"
#include "tools/demo/demo_settings.h"
#include "tools/demo/demo_shop.h"
#include "tools/demo/demo_settings_sets.h"
#include "tools/demo/demo_show.h"
#include "tools/demo/demo_sounds.h"
#include "tools/demo/folder_writer.h"
#include "tools/demo/item_art.h"
#include "tools/demo/picture_art.h"
#include "tools/demo/skin_art.h"
#include "tools/demo/tile_art.h"

namespace velna::demo {
namespace {

void WritePictures(FolderWriter& out) {
  // One font system serves all the skins below that take it.
  gfx::FontSystem fonts;
  out.Put("mapchips.bmp", MakeTileSheet());
  for (const CharacterLook& look : DemoCharacterLooks()) {
    out.Put("chars\\" + look.file, MakeCharacterSheet(look));
  }
  out.Put("faces.bmp", MakeFaces());
  out.Put("faceskin.bmp", MakeFaceSkin());
  out.Put("itemimgs.bmp", MakeItemImages());
  out.Put("itemicon.bmp", MakeItemIcons());
  out.Put("skillimg.bmp", MakeSkillImages());
  out.Put("intrface.bmp", MakeInterface());
  out.Put("radius.bmp", MakeShadeSheet());
  out.Put("cursor.bmp", MakeCursors());
  out.Put("mask.bmp", MakeMask());
  out.Put("status.bmp", MakeStatusSheet());

  out.Put("skins\\selction.bmp", MakeSelectionSkin());
  out.Put("skins\\menua.bmp", MakeMenuSkin(fonts, false));
  out.Put("skins\\menub.bmp", MakeMenuSkin(fonts, true));
  out.Put("skins\\charinfo.bmp", MakeCharInfoSkin(fonts));
  out.Put("skins\\Skills.bmp", MakeSkillsSkin(fonts));
  out.Put("skins\\invntry.bmp", MakeInventorySkin(fonts));
  out.Put("skins\\iteminfo.bmp", MakeItemInfoSkin(fonts));
  out.Put("skins\\msg.bmp", MakePanelSkin(600, 120, demo::Cube(0, 0, 1)));
  out.Put("skins\\desc.bmp", MakePanelSkin(400, 100, demo::Cube(0, 0, 1)));
  out.Put("skins\\main.bmp", MakeMainSkin());
}

}  // namespace

DemoGameResult MakeDemoGame(const fs::Path& folder, const DemoGameOptions& options) {
  DemoGameResult result;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // A folder that already exists is no error here, so the demo can be made again in the same
  // place. On failure nothing has been written yet, and the result holds just this message.
  if (ec) {
    result.Errors.push_back(folder.string() + ": the folder cannot be made");
    return result;
  }
  FolderWriter out(folder);
  for (const char* sub : {"maps", "chars", "sounds", "skins", "pals", "vscenes", "saves"}) out.Folder(sub);
  WritePictures(out);
  WriteDemoWeatherPictures(out);
  WriteDemoSounds(out);
  WriteDemoShowFiles(out);
  // Must stay ahead of WriteDemoArena, which loads items.dat to turn the knight's drops from names
  // into item numbers; without the file it records an error and the drop list is empty.
  WriteDemoDatabase(out);
  WriteDemoSettings(out);
  WriteDemoSettingSets(out);
  WriteDemoScreenLayout(out);
  WriteDemoMaps(out, options.Introduction);
  WriteDemoArena(out);
  WriteDemoMarket(out);
  WriteDemoEditorFiles(out);
  WriteDemoScriptPages(out);
  WriteDemoAreaFile(out);
  WriteDemoTemplates(out);
  // Read after the last step, since any of them may still add to the writer's lists.
  result.Errors = out.Errors();
  result.Files = out.FilesWritten();
  return result;
}

}  // namespace velna::demo
