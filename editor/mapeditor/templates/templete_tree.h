#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/files.h"

namespace velna::editor {

class EditorContext;
class frmMain;
class TreeView;

// Pictures of the main window's image list that tell the tree nodes' kinds.
inline constexpr int16_t kOpenFolderPicture = 38;
inline constexpr int16_t kFolderPicture = 39;
inline constexpr int16_t kTempletePicture = 40;

// The template commands that need a current template: "tbrNew", "tbrCurrent" and the menu's.
void EnableTempleteCommands(frmMain& m, bool enabled);

// The template library: the folder "templete" of the editor's folder (empty when the game
// folder's rule refuses it).
inline constexpr std::string_view kTempleteLibrary = "templete";
fs::Path TempleteLibraryPath(const EditorContext& ctx);
// The file of a template node: its folder's path and its own on-disk name.
fs::Path TempleteNodeFile(EditorContext& ctx, int32_t node);

// The root node of a library tree.
inline constexpr int32_t kRootNode = 1;

// A library tree, template or NPC: the library folder's node holds its sub-folders, each
// holding its files. The pieces below serve both.
struct LibraryTree {
  TreeView& tree;
  fs::Path folder;
  int32_t folder_node;
  int16_t file_picture;
  std::string_view extension;  // of the files, with its dot
  std::string_view name;       // the library's folder in the game folder
};
LibraryTree TempleteLibraryTree(EditorContext& ctx);
// Adds the library's sub-folders below its node, each with its files (any letter case of
// the extension); folders show their children sorted. Deeper folders are not shown.
void AddLibraryFolders(const LibraryTree& t);
// The file of a file node: its folder node's path and its own on-disk name.
fs::Path LibraryNodeFile(TreeView& tree, int32_t node);
// Writes a library file whole from its `bytes` (nullopt: they could not be made, `unheld` the
// text code page 949 cannot hold when that was why). A failure keeps the old file and shows
// `failure` with the file's name and, for such a text, the text.
bool WriteLibraryFile(EditorContext& ctx, const fs::Path& file, const std::optional<std::vector<uint8_t>>& bytes,
                      std::string_view unheld, std::string_view failure);
// Makes the library's folder "제목없음" and its node, selected and being renamed. False
// (after a box) when the folder is there already or cannot be made.
bool AddLibraryFolder(EditorContext& ctx, const LibraryTree& t);
// Asks, then deletes a file node's plain file and the node; `failure` opens the box of a
// failure.
void DeleteLibraryFileNode(EditorContext& ctx, TreeView& tree, int32_t node, std::string_view failure);
// Asks, then deletes a library sub-folder with its files and its node. A read-only file is
// refused as it is when deleted alone: it stays, named in a box, and so do the folder and
// their nodes; the other files go.
void DeleteLibraryFolderNode(EditorContext& ctx, const LibraryTree& t, int32_t node);
// Renames an entry of a library without replacing one, both paths on the game folder's road
// (GameEntryAt): false, the log saying why, when one is refused or the rename fails.
bool RenameLibraryEntry(EditorContext& ctx, const fs::Path& from, const fs::Path& to);
// Renames a node's file or sub-folder after its label was edited to `name`. False, after a
// box, when refused; the box of a name already taken has `title` (empty: the program's).
bool RenameLibraryNode(EditorContext& ctx, const LibraryTree& t, int32_t node, const std::string& name,
                       std::string_view title);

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
void tvTempletes_LostFocus(EditorContext& ctx);
// The scrolling author/name line: one step of 50 twips to the left, entering again from
// the right once wholly out. Returns the new left edge.
int32_t ScrollTempleteLine(int32_t left, int32_t width, int32_t owner_width);
// One step of the line; stops Timer1 once the line reads whole or is gone.
void Timer1_Timer(EditorContext& ctx);
// Timer1 runs exactly while the line scrolls: frmMain::FitTempleteLine says so each time it
// fits the line (another template, the box laid out or resized, the line emptied).
void RunTempleteLineTimer(frmMain& m, bool scrolls);
// The main window was minimised or came back: the line's timer stops or runs again.
void TempleteLineWindowStateChanged(frmMain& m);
// Hooks the tree's and the toolbar's events to these handlers and makes Timer1, stopped.
// Runs while the main window is being made: it is handed over.
void BindTempletePanel(EditorContext& ctx, frmMain& m);

}  // namespace velna::editor
