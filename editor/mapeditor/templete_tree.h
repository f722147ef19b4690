#pragma once
#include <cstdint>
#include <string>

#include "platform/fs/files.h"

namespace velna::editor {

class EditorContext;
class frmMain;

// Pictures of the main window's image list that tell the tree nodes' kinds.
inline constexpr int16_t kOpenFolderPicture = 38;
inline constexpr int16_t kFolderPicture = 39;
inline constexpr int16_t kTempletePicture = 40;

// The template library: the folder "templete" of the editor's folder.
fs::Path TempleteLibraryPath(const EditorContext& ctx);
// The file of a template node: its folder's path and its own on-disk name.
fs::Path TempleteNodeFile(EditorContext& ctx, int32_t node);

// Rebuilds the tree from the library: the root, its direct sub-folders, the "*.tmp" files
// of each (any letter case). Files beside the folders and deeper folders are not shown.
void FillTemplateTree(EditorContext& ctx);
// A click on a node: sets the template commands and loads a template node's file into
// CurrentTemplete (unless a map-made template is current). A file that is not a whole
// template is refused with a box; CurrentTemplete stays.
void tvTempletes_NodeClick(EditorContext& ctx, int32_t node);
// Opening a folder closes the other folders and selects it.
void tvTempletes_Expand(EditorContext& ctx, int32_t node);
// In-place renaming of the selected node's file or folder.
void tvTempletes_BeforeLabelEdit(EditorContext& ctx, bool& Cancel);
void tvTempletes_AfterLabelEdit(EditorContext& ctx, bool& Cancel, std::string& NewString);
// A click in the tree or the tree losing the focus ends a label edit's key muting.
void tvTempletes_Click(EditorContext& ctx);
// The scrolling author/name line: one step of 50 twips to the left, entering again from
// the right once wholly out. Returns the new left edge.
int32_t ScrollTempleteLine(int32_t left, int32_t width, int32_t owner_width);
void Timer1_Timer(EditorContext& ctx);
// Hooks the tree's and the toolbar's events to these handlers and starts Timer1.
// Runs while the main window is being made: it is handed over.
void BindTempletePanel(EditorContext& ctx, frmMain& m);

}  // namespace velna::editor
