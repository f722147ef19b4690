/*
 * Carries out the template toolbar's commands: refilling the library tree, saving the current
 * template under a name, adding a folder, deleting a node and editing a template's texts.
 * TempleteToolbar_ButtonClick first sees to it that the tree is filled and a node selected, then
 * picks the handler by key; the handlers read the selected node without checking the index, so
 * they rely on that. A node's picture tells a folder from a template. Saving and editing work on a
 * copy, which becomes CurrentTemplete only once its file is written.
 */
#include "editor/mapeditor/templates/templete_commands.h"


#include "gamedata/templates/templete_file.h"
#include "editor/mapeditor/templates/frm_templete.h"
#include "editor/mapeditor/templates/map_templates.h"
#include "editor/mapeditor/templates/templete_info.h"
#include "editor/mapeditor/templates/templete_names.h"
#include "editor/mapeditor/templates/templete_tree.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/game_file_changes.h"
#include "platform/ui/message_box.h"
#include "editor/shell/windows/frm_main.h"
#include "platform/sys/local_time.h"
#include "platform/ui/quoted_text.h"

namespace velna::editor {

namespace {

constexpr int32_t kTempleteRoot = 1;

bool IsFolder(const TreeView::Node& n) { return n.Image == kFolderPicture; }

std::string Stamp(EditorContext& ctx) { return TempleteDateText(ctx.Services.LocalTime->Now()); }

void FillSizeAndDate(frmTemplete& f, const TempleteRecord& t) {
  f.lblSize.Caption("[너비] " + std::to_string(t.Width) + "   [높이] " + std::to_string(t.Height));
  f.lblDate.Caption("최종수정일 : " + t.LastModified);
}

bool ShowNameDialogue(EditorContext& ctx, frmTemplete& f) {
  // The form is reused, so an "AAA" from the last time is cleared first; otherwise a dialogue
  // closed without setting Tag would count as accepted.
  f.Tag = "CCC";
  ctx.Modal().ShowModal(f, &ctx.Forms.Get<frmMain>());
  return f.Tag == "AAA";
}

// Writes a template file whole, replacing the old one only once the new one is complete.
bool WriteTemplete(EditorContext& ctx, const fs::Path& file, const TempleteRecord& t) {
  std::string unheld;
  const auto bytes = EncodeTempleteFile(t, &unheld);
  return WriteLibraryFile(ctx, file, bytes, unheld, "템플릿 파일을 쓰지 못했습니다. 이전 파일은 그대로 있습니다 : ");
}

void AddTemplete(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  TreeView& tree = m.tvTempletes;
  const int32_t sel = tree.SelectedIndex();
  if (sel == kTempleteRoot) {
    ctx.Boxes().Show("이 폴더의 아래에 탬플릿을 만들 수 없습니다.", ui::MsgIcon::Exclamation);
    return;
  }
  // A stale button: nothing to save.
  if (s.CurrentTemplete.Kind.empty() || s.CurrentTemplete.Width < 1 || s.CurrentTemplete.Height < 1) {
    m.lblNotice.Caption("현재 템플릿이 없습니다");
    ctx.Beep();
    return;
  }
  const TreeView::Node S = tree.Nodes(sel);
  // With a template selected, the new one goes into the same folder as its sibling.
  const int32_t folder_node = IsFolder(S) ? sel : S.Parent;
  if (folder_node <= kTempleteRoot) return;
  const fs::Path F = tree.Nodes(folder_node).Key;
  frmTemplete& f = ctx.Forms.Get<frmTemplete>();
  FillSizeAndDate(f, s.CurrentTemplete);
  f.txtAuthor.Text("");
  f.txtName.Text("");
  f.txtDesc.Text("");
  // Called by hand because emptying a box that is already empty may raise no change event; this
  // makes sure OK starts disabled and the caption carries no old name.
  f.txtName_Change();
  f.NameEditable(true);
  if (!ShowNameDialogue(ctx, f)) return;
  const std::string N = f.txtName.Text();
  const std::string file_name = N + ".tmp";
  // Both forms must pass, since the bare name becomes the node's text and the one with its
  // extension becomes the file name.
  if (!IsAllowedLibraryName(N) || !IsAllowedLibraryName(file_name)) {
    ctx.Boxes().Show("허락되지 않은 이름입니다 : " + ui::QuotedText(N), ui::MsgIcon::Exclamation);
    return;
  }
  // The search ignores case: typing "tree" finds "Tree.tmp". That file is then overwritten under
  // its own spelling, and no second node is added for it.
  const auto existing = FindCaseBlind(F, file_name);
  if (existing) {
    const ui::MsgAnswer a =
        ctx.Boxes().Show("[" + ui::QuotedText(N) + "]\r\n이 템플릿은 이미 존재합니다.\r\n\r\n덮어 쓰겠습니다. 좋습니까?",
                         ui::MsgIcon::Question, ui::MsgButtons::YesNo);
    if (a != ui::MsgAnswer::Yes) return;
  }
  // The copy keeps CurrentTemplete as it was if the write fails.
  TempleteRecord t = s.CurrentTemplete;
  t.Kind = std::string(kNormalTempleteKind);
  t.Author = f.txtAuthor.Text();
  t.Description = f.txtDesc.Text();
  t.LastModified = Stamp(ctx);
  if (!WriteTemplete(ctx, existing ? *existing : F / file_name, t)) return;
  s.CurrentTemplete = std::move(t);
  if (!existing) tree.AddUnder(folder_node, file_name, N, kTempletePicture);
  // The flag is cleared first so that SetExpanded meets a closed node even when the folder was
  // open before the new node came in.
  tree.Nodes(folder_node).Expanded = false;
  tree.SetExpanded(folder_node, true);
}

void AddTempleteFolder(EditorContext& ctx) {
  const LibraryTree t = TempleteLibraryTree(ctx);
  if (AddLibraryFolder(ctx, t)) tvTempletes_NodeClick(ctx, t.tree.SelectedIndex());
}

void DeleteTempleteNode(EditorContext& ctx) {
  const LibraryTree t = TempleteLibraryTree(ctx);
  TreeView& tree = t.tree;
  const int32_t sel = tree.SelectedIndex();
  if (sel == kTempleteRoot) {
    ctx.Boxes().Show("이 폴더는 삭제할 수 없습니다.", ui::MsgIcon::Exclamation);
    return;
  }
  const TreeView::Node S = tree.Nodes(sel);
  // Templates and folders directly below the root can be deleted; for another kind of node nothing
  // is removed.
  if (S.Image == kTempletePicture)
    DeleteLibraryFileNode(ctx, tree, sel, "템플릿을 삭제하지 못했습니다 : ");
  else if (IsFolder(S) && S.Parent == kTempleteRoot)
    DeleteLibraryFolderNode(ctx, t, sel);
  // A deletion can leave nothing selected (index 0). The root is then chosen, so that the click
  // handler below has a real node to work with.
  if (tree.SelectedIndex() == 0) tree.SelectedIndex(kTempleteRoot);
  tvTempletes_NodeClick(ctx, tree.SelectedIndex());
}

void TempleteAttributes(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  TreeView& tree = m.tvTempletes;
  const int32_t sel = tree.SelectedIndex();
  // A copy, because the text is used again after the modal dialogue has run.
  const TreeView::Node S = tree.Nodes(sel);
  if (S.Image != kTempletePicture) {
    m.lblNotice.Caption("폴더는 등록정보가 없습니다");
    ctx.Beep();
    return;
  }
  const fs::Path file = TempleteNodeFile(ctx, sel);
  // The file is read before the dialogue opens, so one that cannot be read is refused before
  // anything has been typed.
  auto own = ReadTempleteFile(file);
  if (!own) {
    ctx.Boxes().Show("이 파일은 벨르나 템플릿이 아닙니다. : \r\n\r\n" + GameFileName(ctx, file), ui::MsgIcon::Critical);
    return;
  }
  // A template made on the map or the palette is current: the click did not load this file,
  // so only the file's own texts change.
  const TempleteRecord& cur = s.CurrentTemplete;
  const bool current_is_file = cur.Kind != kMapTempleteKind && cur.Kind != kChipTempleteKind && !cur.Kind.empty();
  // With a file's template current, its cells are what gets written, so a renumbering or mirroring
  // accepted in frmTempleteInfo reaches the file here. Otherwise the file's own cells go back
  // unchanged.
  TempleteRecord t = current_is_file ? cur : *own;
  frmTemplete& f = ctx.Forms.Get<frmTemplete>();
  FillSizeAndDate(f, t);
  f.txtAuthor.Text(t.Author);
  f.txtName.Text(S.Text);
  f.txtDesc.Text(t.Description);
  // The name is shown but locked: the texts are written back to the same path, and neither file
  // nor node is renamed.
  f.NameEditable(false);
  f.Caption("템플릿 정보 - " + S.Text);
  // Caption and button are set outright, because giving the box a text it already holds may raise
  // no change event.
  f.cmdAccept.Enabled(!S.Text.empty());
  if (!ShowNameDialogue(ctx, f)) return;
  t.Kind = S.Text;
  t.Author = f.txtAuthor.Text();
  t.Description = f.txtDesc.Text();
  t.LastModified = Stamp(ctx);
  if (!WriteTemplete(ctx, file, t)) return;
  if (current_is_file) s.CurrentTemplete = std::move(t);
}

}  // namespace

void TempleteToolbar_ButtonClick(EditorContext& ctx, std::string_view Key) {
  frmMain& m = ctx.Forms.Get<frmMain>();
  TreeView& tree = m.tvTempletes;
  // The order matters: node 1 can be selected only after the tree has been filled.
  if (tree.Count() == 0) FillTemplateTree(ctx);
  if (tree.SelectedIndex() == 0) tree.SelectedIndex(kTempleteRoot);
  // A library folder that cannot be made is only logged, and the command still runs. A key that
  // matches none of those below does nothing beyond this preparation.
  if (const fs::GameChange made = fs::MakeGameFolder(ctx.Game(), kTempleteLibrary); !made) ctx.Log("not made: " + made.Why);
  if (Key == "tbrRefresh")
    FillTemplateTree(ctx);
  else if (Key == "tbrNew")
    AddTemplete(ctx);
  else if (Key == "tbrNewFolder")
    AddTempleteFolder(ctx);
  else if (Key == "tbrDelete")
    DeleteTempleteNode(ctx);
  else if (Key == "tbrCurrent")
    mnuTempleteAttr_Click(ctx);
  else if (Key == "tbrAttr")
    TempleteAttributes(ctx);
}

}  // namespace velna::editor
