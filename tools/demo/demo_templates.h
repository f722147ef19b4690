#pragma once

namespace velna::demo {

class FolderWriter;

// The map editor's libraries: templete\마을 with a well yard and a cottage, npc\마을 with a
// villager and a slime, for the template and NPC tabs.
void WriteDemoTemplates(FolderWriter& out);

}  // namespace velna::demo
