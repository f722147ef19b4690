/*
 * Fills a screen component table with the program defaults, then overrides entries 21 and 1 and
 * saves it; the overrides follow the loop so the defaults cannot replace them.
 */
#include "tools/demo/demo_screen_layout.h"

#include <memory>

#include "engine/helpers/screen_layout_defaults.h"
#include "gamedata/settings/screen_layout_file.h"
#include "tools/demo/folder_writer.h"

namespace velna::demo {

void WriteDemoScreenLayout(FolderWriter& out) {
  auto table = std::make_unique<ScreenComponentTable>();
  for (size_t i = 0; i < table->size(); ++i) {
    ScreenComponentRecord& c = (*table)[i];
    // Only a component that has defaults is marked as edited; the others keep InUse as
    // constructed.
    if (InitScreenLayoutDefaults(static_cast<int16_t>(i), c)) c.InUse = -1;
  }
  (*table)[21].Container = kDemoInventoryDock;
  ScreenComponentRecord& label = (*table)[1];
  label.X = kDemoLabelX;
  label.Y = kDemoLabelY;
  label.Align = 1;
  out.Folder("datas");
  if (auto saved = SaveScreenLayout(out.Game(), kDemoScreenLayoutFile, *table); !saved) out.Fail(saved.message);
}

}  // namespace velna::demo
