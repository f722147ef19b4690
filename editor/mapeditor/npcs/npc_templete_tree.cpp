/*
 * Runs the NPC tab's tree, in which selecting a node decides what CurrentNPC holds. Nodes 2 to 4
 * load from records kept in EditorState, and the nodes beyond the library folder are folders and
 * template files, a file being read from disk when it is clicked. Control meets in
 * tvNPC_NodeClick, which loads the record and then refreshes the panel, the edit commands and the
 * map. Toolbar, menus and double-click go through NPCToolBar_ButtonClick, and BindNPCPanel
 * connects the widgets to the handlers.
 */
#include "editor/mapeditor/npcs/npc_templete_tree.h"

#include <QAction>
#include <QTreeWidget>


#include "gamedata/database/movement_patterns.h"
#include "gamedata/templates/npc_templete_file.h"
#include "platform/ui/quoted_text.h"
#include "records/record_limits.h"
#include "editor/mapeditor/templates/label_edit_keys.h"
#include "editor/mapeditor/npcs/npc_record_editing.h"
#include "editor/mapeditor/templates/templete_names.h"
#include "editor/mapeditor/templates/templete_tree.h"
#include "editor/shell/edit_commands.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/forms/focus_watch.h"
#include "editor/shell/game_file_changes.h"
#include "platform/ui/message_box.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"

namespace velna::editor {

namespace {

// These numbers follow the order in which FillNPCTree adds the nodes, so a change there must be
// made here too. A number above the last one is a folder or a file of the library.
constexpr int32_t kNewNode = 2;
constexpr int32_t kEditedNode = 3;
constexpr int32_t kClipboardNode = 4;
constexpr int32_t kLibraryNode = 5;
constexpr const char* kNewFileName = "새NPC.npc";
// One NPC record: its texts at their longest and a movement pattern as a pattern file holds.
constexpr uint64_t kMaxNPCTempleteBytes =
    NPCRecord::kMinBytes + 16 * records::kMaxStringBytes + uint64_t{kMaxPatternLines} * 512;

// NPCIndex alone tells whether a record holds an NPC; the other fields may still carry old values.
bool Empty(const NPCRecord& r) { return r.NPCIndex == kNoNPC; }

// Nodes count from 1 and All() from 0, so node must be at least 1. The picture is tested as well
// because folders share the range past the library node.
bool IsTemplateFile(const TreeView& tree, int32_t node) {
  const auto& n = tree.All()[static_cast<size_t>(node - 1)];
  return node > kLibraryNode && n.Image == kNPCPicture;
}

LibraryTree NPCLibraryTree(EditorContext& ctx) {
  return {ctx.Forms.Get<frmMain>().tvNPC, NPCLibraryPath(ctx), kLibraryNode, kNPCPicture, ".npc", kNPCLibrary};
}

// Writes the record whole; a failed write keeps the old file and says so.
bool WriteNPC(EditorContext& ctx, const fs::Path& file, const NPCRecord& r) {
  std::string unheld;
  const auto bytes = EncodeNPCTemplete(r, &unheld);
  return WriteLibraryFile(ctx, file, bytes, unheld, "NPC 템플릿 파일을 쓰지 못했습니다. 이전 파일은 그대로 있습니다 : ");
}

void Finish(EditorContext& ctx) {
  ctx.Calls.ActivateCurrentNPC(ctx);
  UpdateEditCommands(ctx);
  ctx.State.MapLayer().Refresh();
}

void NewNPC(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  // Starting from the last new record keeps the fields that InitNewNPCRecord does not set. Work is
  // done on a copy, so a cancelled dialogue leaves the stored record alone.
  NPCRecord r = s.NewNPCRecord;
  InitNewNPCRecord(ctx, r);
  if (ctx.Calls.EditNPCRecord(ctx, r, 0, 0) == 0) return;
  // The index must differ from kNoNPC before the click below: tvNPC_NodeClick calls NewNPC for an
  // empty new record and would open the dialogue again.
  r.NPCIndex = -1;
  s.NewNPCRecord = r;
  m.tvNPC.SelectedIndex(kNewNode);
  tvNPC_NodeClick(ctx);
}

void NewTemplete(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  TreeView& tree = m.tvNPC;
  const int32_t sel = tree.SelectedIndex();
  if (sel == kRootNode) {
    ctx.Boxes().Show("이 폴더의 아래에 탬플릿을 만들 수 없습니다.", ui::MsgIcon::Exclamation);
    return;
  }
  // Stale buttons: a fixed node, the library itself, or nothing to save.
  if (sel <= kLibraryNode || Empty(s.CurrentNPC)) {
    ctx.Beep();
    return;
  }
  const bool npc_node = tree.Nodes(sel).Image == kNPCPicture;
  // A new file goes beside a selected file, or inside a selected folder.
  const int32_t folder = npc_node ? tree.Nodes(sel).Parent : sel;
  const fs::Path F = tree.Nodes(folder).Key;
  if (FindCaseBlind(F, kNewFileName)) {
    ctx.Boxes().Show(std::string(npc_node ? "이미 이 폴더에 NPC 템플릿이 있습니다 - " : "이미 NPC 템플릿이 있습니다 - ") +
                         kNewFileName,
                     ui::MsgIcon::Exclamation);
    return;
  }
  NPCRecord r = s.CurrentNPC;
  r.Name = "새NPC";
  // The file is written first, so a failed write leaves the tree and CurrentNPC as they were.
  if (!WriteNPC(ctx, F / kNewFileName, r)) return;
  s.CurrentNPC.Name = r.Name;
  const int32_t i = tree.AddUnder(folder, kNewFileName, "새NPC", kNPCPicture);
  if (!npc_node) tree.SetExpanded(folder, true);
  tree.SelectedIndex(i);
  // The label edit opens at once so the author can replace the fixed name, which would block the
  // next new template in this folder.
  tree.StartLabelEdit();
  ctx.Calls.ActivateCurrentNPC(ctx);
}

void NewFolder(EditorContext& ctx) {
  if (AddLibraryFolder(ctx, NPCLibraryTree(ctx))) tvNPC_NodeClick(ctx);
}

void Delete(EditorContext& ctx) {
  const LibraryTree t = NPCLibraryTree(ctx);
  TreeView& tree = t.tree;
  const int32_t sel = tree.SelectedIndex();
  if (sel == kRootNode) {
    ctx.Boxes().Show("이 폴더는 삭제할 수 없습니다.", ui::MsgIcon::Exclamation);
    return;
  }
  if (sel <= kLibraryNode)
    ctx.Beep();
  else if (tree.Nodes(sel).Image == kFolderPicture)
    DeleteLibraryFolderNode(ctx, t, sel);
  else if (IsTemplateFile(tree, sel))
    DeleteLibraryFileNode(ctx, tree, sel, "NPC 템플릿을 삭제하지 못했습니다 : ");
  // Deleting can leave no node selected; the root then takes over, and the click below brings the
  // toolbar and the panel in line with the selection.
  if (tree.SelectedIndex() == 0) tree.SelectedIndex(kRootNode);
  tvNPC_NodeClick(ctx);
}

void Attributes(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  TreeView& tree = m.tvNPC;
  const int32_t sel = tree.SelectedIndex();
  if (Empty(s.CurrentNPC)) return;
  // Only an NPC node has a record to edit.
  if (sel < 1 || sel > tree.Count() || tree.Nodes(sel).Image != kNPCPicture) {
    ctx.Beep();
    return;
  }
  NPCRecord r = s.CurrentNPC;
  if (ctx.Calls.EditNPCRecord(ctx, r, 0, 0) == 0) return;
  s.CurrentNPC = r;
  // Each fixed node has its own record in EditorState, and the next click on the node loads from
  // there, so the edit must be stored in both places.
  if (sel == kNewNode) {
    s.NewNPCRecord = r;
  } else if (sel == kEditedNode) {
    s.EditedNPCRecord = r;
  } else if (sel == kClipboardNode) {
    s.NPCClipboard = r;
  } else {
    TreeView::Node& n = tree.Nodes(sel);
    const fs::Path folder = tree.Nodes(n.Parent).Key;
    // The contents go to the file under its old name first, and only a successful write goes on to
    // rename it. If the new name is refused below, the edit is still saved and the node keeps its
    // old text.
    if (WriteNPC(ctx, folder / n.Key, r) && r.Name != n.Text) {
      // The record's name names the file, when the file system and the folder allow it.
      const std::string file = r.Name + ".npc";
      if (!IsAllowedLibraryName(r.Name) || !IsAllowedLibraryName(file)) {
        ctx.Boxes().Show("허락되지 않은 이름입니다 : " + ui::QuotedText(r.Name), ui::MsgIcon::Exclamation);
      } else if (const auto other = FindCaseBlind(folder, file); other && other->filename() != n.Key) {
        // Only a different file gets here. Changing just the letter case, such as Guard to guard,
        // finds this node's own file and goes on to the rename.
        ctx.Boxes().Show("이미 있는 템플릿입니다 - " + file, ui::MsgIcon::Critical);
      } else if (!RenameLibraryEntry(ctx, folder / n.Key, folder / file) && !other) {
        ctx.Boxes().Show("허락되지 않은 이름입니다 : " + ui::QuotedText(r.Name), ui::MsgIcon::Exclamation);
      } else {
        n.Text = r.Name;
        n.Key = other ? other->filename().string() : file;
        tree.SelectedIndex(sel);
      }
    }
  }
  ctx.Calls.ActivateCurrentNPC(ctx);
}

}  // namespace

fs::Path NPCLibraryPath(const EditorContext& ctx) { return ctx.FilePath(kNPCLibrary); }

void FillNPCTree(EditorContext& ctx) {
  TreeView& tree = ctx.Forms.Get<frmMain>().tvNPC;
  tree.Clear();
  tree.Add("", "", "캐릭터들", kFolderPicture);
  tree.Nodes(kRootNode).SelectedImage = kOpenFolderPicture;
  for (const char* text : {"새로 만든 NPC", "지금 편집한 NPC", "클립보드에 저장된 NPC"})
    tree.AddUnder(kRootNode, "", text, kNPCPicture);
  const fs::Path lib = NPCLibraryPath(ctx);
  // A folder's Key is its path, while a file's Key is only its file name; Attributes joins the
  // parent's Key with the file's to reach the template.
  tree.AddUnder(kRootNode, lib.string(), GameFileName(ctx, lib), kFolderPicture);
  tree.Nodes(kLibraryNode).SelectedImage = kOpenFolderPicture;
  AddLibraryFolders(NPCLibraryTree(ctx));
  for (const auto& n : tree.All())
    if (n.Image == kNPCPicture) tree.Nodes(n.Index).SelectedImage = kNPCPicture;
  tree.SetExpanded(kRootNode, true);
}

void tvNPC_NodeClick(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  TreeView& tree = m.tvNPC;
  if (tree.Count() == 0) return;
  if (tree.SelectedIndex() < 1) tree.SelectedIndex(kRootNode);
  const int32_t node = tree.SelectedIndex();
  const TreeView::Node n = tree.Nodes(node);
  Toolbar& bar = m.NPCToolBar;
  bar.EnableButton("tbrDelete", node >= kLibraryNode);
  // A new template is saved from CurrentNPC, so this button also needs one that is not empty.
  bar.EnableButton("tbrNew", node >= kLibraryNode && !Empty(s.CurrentNPC));
  const bool npc = n.Image == kNPCPicture;
  bar.EnableButton("tbrAttr", npc);
  m.mnuNPCAttribute->Caption(npc ? "이 NPC『" + n.Text + "』등록 정보 편집(&A)..." : std::string("NPC가 아닙니다"));
  m.mnuNPCAttribute->Enabled(npc);
  if (!npc) {
    // CurrentNPC is kept when a folder is clicked, which lets NewTemplete save it there; what is
    // cleared here is the drag size.
    s.MapLayer().DragWidth(0);
    s.MapLayer().DragHeight(0);
  } else if (node == kNewNode) {
    if (Empty(s.NewNPCRecord)) NewNPC(ctx);
    if (!Empty(s.NewNPCRecord)) s.CurrentNPC = s.NewNPCRecord;
  } else if (node == kEditedNode || node == kClipboardNode) {
    const NPCRecord& r = node == kEditedNode ? s.EditedNPCRecord : s.NPCClipboard;
    if (!Empty(r))
      s.CurrentNPC = r;
    else
      s.CurrentNPC.NPCIndex = kNoNPC;
  } else if (IsTemplateFile(tree, node) && n.Parent > kLibraryNode) {
    const fs::Path file = LibraryNodeFile(tree, node);
    // A template holds one record: a file past the largest one is no template, whatever
    // its start reads as (it is named in its own box).
    bool missing = false;
    const auto bytes = ReadEditorFile(ctx, file, kMaxNPCTempleteBytes, &missing);
    std::optional<NPCRecord> rec;
    if (bytes) rec = DecodeNPCTemplete(*bytes);
    if (!rec) {
      // Having bytes at this point means the read worked but the record did not decode. With
      // neither bytes nor missing, no box is shown here. In each case CurrentNPC keeps the
      // previous NPC.
      if (bytes || missing)
        ctx.Boxes().Show("NPC 템플릿 파일을 읽을 수 없습니다 : \r\n\r\n" + GameFileName(ctx, file), ui::MsgIcon::Critical);
      return;
    }
    s.CurrentNPC = std::move(*rec);
    // The node's text wins over the name stored in the record, so the NPC is called what the tree
    // shows.
    s.CurrentNPC.Name = n.Text;
  }
  Finish(ctx);
}

void NPCToolBar_ButtonClick(EditorContext& ctx, std::string_view Key) {
  frmMain& m = ctx.Forms.Get<frmMain>();
  TreeView& tree = m.tvNPC;
  if (tree.Count() == 0) FillNPCTree(ctx);
  if (tree.SelectedIndex() == 0) tree.SelectedIndex(kRootNode);
  if (const fs::GameChange made = fs::MakeGameFolder(ctx.Game(), kNPCLibrary); !made) ctx.Log("not made: " + made.Why);
  if (Key == "tbrNewNPC")
    NewNPC(ctx);
  else if (Key == "tbrNew")
    NewTemplete(ctx);
  else if (Key == "tbrRefresh")
    FillNPCTree(ctx);
  else if (Key == "tbrNewFolder")
    NewFolder(ctx);
  else if (Key == "tbrDelete")
    Delete(ctx);
  else if (Key == "tbrAttr")
    Attributes(ctx);
}

void mnuNewNPC_Click(EditorContext& ctx) { NPCToolBar_ButtonClick(ctx, "tbrNewNPC"); }
void mnuNPCAttribute_Click(EditorContext& ctx) { NPCToolBar_ButtonClick(ctx, "tbrAttr"); }

void tvNPC_BeforeLabelEdit(EditorContext& ctx, bool& Cancel) {
  frmMain& m = ctx.Forms.Get<frmMain>();
  if (m.tvNPC.SelectedIndex() <= kLibraryNode) {
    m.lblNotice.Caption("고칠 수 없는 캐릭터입니다");
    ctx.Beep();
    Cancel = true;
    return;
  }
  // The flag is cleared by AfterLabelEdit and also by a click in the tree or loss of focus, so an
  // edit that ends another way does not leave it set.
  SetLabelEditActive(ctx, true);
}

void tvNPC_AfterLabelEdit(EditorContext& ctx, bool& Cancel, std::string& NewString) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  TreeView& tree = m.tvNPC;
  SetLabelEditActive(ctx, false);
  const int32_t node = tree.SelectedIndex();
  if (node <= kLibraryNode || node > tree.Count()) {
    Cancel = true;
    return;
  }
  if (NewString.empty()) {
    Cancel = true;
    m.lblNotice.Caption("입력 내용이 없습니다");
    ctx.Beep();
    return;
  }
  // Leaving the name as it was renames nothing (the existence check would find the file itself).
  if (NewString == tree.Nodes(node).Text) return;
  if (!RenameLibraryNode(ctx, NPCLibraryTree(ctx), node, NewString, {})) {
    Cancel = true;
    return;
  }
  if (tree.Nodes(node).Image == kNPCPicture) s.CurrentNPC.Name = NewString;
  ctx.Calls.ActivateCurrentNPC(ctx);
}

void tvNPC_DblClick(EditorContext& ctx) {
  const ToolbarButton* attr = ctx.Forms.Get<frmMain>().NPCToolBar.Button("tbrAttr");
  // tvNPC_NodeClick enables this button only for NPC nodes, so a double-click on a folder opens no
  // dialogue.
  if (attr && attr->Enabled()) NPCToolBar_ButtonClick(ctx, "tbrAttr");
}

void tvNPC_Expand(EditorContext& ctx, int32_t node) {
  TreeView& tree = ctx.Forms.Get<frmMain>().tvNPC;
  if (node < 1 || node > tree.Count()) return;
  // Only folders directly under the library close one another; opening a deeper folder leaves the
  // rest as they are.
  if (tree.Nodes(node).Parent == kLibraryNode)
    for (int32_t child : tree.Children(kLibraryNode))
      if (child != node) tree.Nodes(child).Expanded = false;
  tree.SetExpanded(node, true);
  tree.SelectedIndex(node);
}

void tvNPC_Click(EditorContext& ctx) { SetLabelEditActive(ctx, false); }
void tvNPC_LostFocus(EditorContext& ctx) { SetLabelEditActive(ctx, false); }

void BindNPCPanel(EditorContext& ctx, frmMain& m) {
  TreeView& tree = m.tvNPC;
  // The handlers hold ctx by reference, so it must outlive the controls of m.
  tree.NodeClick = [&ctx](TreeView::Node&) {
    tvNPC_Click(ctx);
    ctx.Calls.tvNPC_NodeClick(ctx);
  };
  if (auto* widget = m.findChild<QTreeWidget*>("tvNPC"))
    WatchFocus(*widget, &ctx.Kit, {}, [&ctx] { tvNPC_LostFocus(ctx); });
  tree.Expand = [&ctx](TreeView::Node& n) { tvNPC_Expand(ctx, n.Index); };
  tree.DblClick = [&ctx] { tvNPC_DblClick(ctx); };
  tree.BeforeLabelEdit = [&ctx](bool& Cancel) { tvNPC_BeforeLabelEdit(ctx, Cancel); };
  tree.AfterLabelEdit = [&ctx](bool& Cancel, std::string& NewString) { tvNPC_AfterLabelEdit(ctx, Cancel, NewString); };
  m.NPCToolBar.ButtonClick = [&ctx](ToolbarButton& b) { NPCToolBar_ButtonClick(ctx, b.Key); };
  // The new-NPC button has no tooltip; its face names the command.
  if (auto* button = m.findChild<QAction*>("tbrNewNPC")) button->setText(QString::fromUtf8("새 NPC 편집"));
}

}  // namespace velna::editor
