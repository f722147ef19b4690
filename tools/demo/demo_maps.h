#pragma once
#include "tools/demo/folder_writer.h"

namespace velna::demo {

// The demo's maps: the town (start), the field east of it and the cave behind the field,
// with NPCs of every movement type, locations that lead from map to map, and events.
void WriteDemoMaps(FolderWriter& out);

}  // namespace velna::demo
