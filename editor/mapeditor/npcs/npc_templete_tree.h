#pragma once
#include <string>
#include <string_view>

#include "platform/fs/files.h"

namespace velna::editor {

class EditorContext;
class frmMain;

inline constexpr int16_t kNPCPicture = 64;

// The NPC template library: the folder "npc" of the game folder (empty when the game folder's
// rule refuses it).
inline constexpr std::string_view kNPCLibrary = "npc";
fs::Path NPCLibraryPath(const EditorContext& ctx);

// Rebuilds the NPC tree: node 1 "캐릭터들", nodes 2 to 4 the new, edited and clipboard NPCs,
// node 5 the library folder, then its direct sub-folders and their "*.npc" files.
void FillNPCTree(EditorContext& ctx);
// Makes the selected node's NPC current (node 1 when none is selected). A template file
// that is missing or damaged is named in a box; the current NPC stays.
void tvNPC_NodeClick(EditorContext& ctx);
// The NPC toolbar's commands by key: "tbrNewNPC", "tbrNew", "tbrRefresh", "tbrNewFolder",
// "tbrDelete", "tbrAttr".
void NPCToolBar_ButtonClick(EditorContext& ctx, std::string_view Key);
void mnuNewNPC_Click(EditorContext& ctx);
void mnuNPCAttribute_Click(EditorContext& ctx);
void tvNPC_BeforeLabelEdit(EditorContext& ctx, bool& Cancel);
void tvNPC_AfterLabelEdit(EditorContext& ctx, bool& Cancel, std::string& NewString);
void tvNPC_DblClick(EditorContext& ctx);
// A click in the tree or the tree losing the focus ends a label edit's key muting.
void tvNPC_Click(EditorContext& ctx);
void tvNPC_LostFocus(EditorContext& ctx);
void tvNPC_Expand(EditorContext& ctx, int32_t node);
// Hooks the NPC tree's and toolbar's events to these handlers.
// Runs while the main window is being made: it is handed over.
void BindNPCPanel(EditorContext& ctx, frmMain& m);

}  // namespace velna::editor
