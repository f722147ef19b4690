/*
 * Reads game.inf back, changes one caption and one key, saves it, then exports full caption and
 * key sets from the same records. A failed read or save of game.inf ends the work before the sets
 * are written.
 */
#include "tools/demo/demo_settings_sets.h"

#include <memory>

#include "engine/keys/key_define.h"
#include "gamedata/settings/game_settings_file.h"
#include "gamedata/settings/settings_exports.h"
#include "tools/demo/folder_writer.h"

namespace velna::demo {

void WriteDemoSettingSets(FolderWriter& out) {
  auto captions = std::make_unique<SystemCaptionTable>();
  auto info = std::make_unique<GameInfoRecord>();
  const auto read = LoadGameSettings(out.Game(), *captions, *info);
  if (!read) return out.Fail("game.inf: " + read.message);
  (*captions)[kDemoChangedCaption] = kDemoCaptionText;
  SetKeyBinding(info->Keys, kDemoChangedKeyAction, kDemoChangedKeyCode);
  // Saved before the defaults are filled in, so they go into the sets but not into game.inf.
  if (auto saved = SaveGameSettings(out.Game(), *captions, *info); !saved)
    return out.Fail("game.inf: " + saved.message);

  // The sets hold what the window shows: every default filled in.
  FillEmptySysCaptions(*captions);
  FillDefaultKeys(info->Keys);
  out.Folder("datas");
  if (auto saved = SaveCaptionSet(out.Game(), "datas\\demo.cap", *captions); !saved) out.Fail(saved.message);
  if (auto saved = SaveKeySet(out.Game(), "datas\\demo.key", info->Keys); !saved) out.Fail(saved.message);
}

}  // namespace velna::demo
