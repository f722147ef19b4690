/*
 * Runs the template panel: fills a tree from the library folder, loads the clicked template into
 * the editor state, and makes, renames and deletes files and folders through the tree. The disk is
 * changed first and the node follows only on success, so the tree keeps matching the folder. A
 * folder node's key is its full path and a file node's key its bare name, and file paths are put
 * together from both. BindTempletePanel must run before the events and the scrolling line's timer
 * work.
 */
#include "editor/mapeditor/templates/templete_tree.h"

#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include <system_error>
#include <vector>

#include "gamedata/templates/templete_file.h"
#include "editor/mapeditor/templates/label_edit_keys.h"
#include "editor/mapeditor/templates/map_templates.h"
#include "editor/mapeditor/templates/templete_commands.h"
#include "editor/mapeditor/templates/templete_names.h"
#include "editor/shell/box_text_check.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/forms/focus_watch.h"
#include "editor/shell/game_file_changes.h"
#include "platform/ui/message_box.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/quoted_text.h"

namespace velna::editor {

namespace {

constexpr const char* kRenameTitle = "Velna Extra";
constexpr const char* kNewFolderName = "제목없음";

// Whether a change may touch `path`: an entry that the game folder's rule takes for its own.
bool InGame(EditorContext& ctx, const fs::Path& path) {
  // The reason goes to the log only; telling the user is left to the caller.
  const fs::GameChange entry = GameEntryAt(ctx, path);
  if (!entry) ctx.Log("not changed: " + entry.Why);
  return static_cast<bool>(entry);
}

}  // namespace

void EnableTempleteCommands(frmMain& m, bool enabled) {
  for (const char* key : {"tbrNew", "tbrCurrent"}) m.TempleteToolbar.EnableButton(key, enabled);
  m.mnuTempleteAttr->Enabled(enabled);
}

fs::Path TempleteLibraryPath(const EditorContext& ctx) { return ctx.FilePath(kTempleteLibrary); }

fs::Path TempleteNodeFile(EditorContext& ctx, int32_t node) {
  return LibraryNodeFile(ctx.Forms.Get<frmMain>().tvTempletes, node);
}

LibraryTree TempleteLibraryTree(EditorContext& ctx) {
  return {ctx.Forms.Get<frmMain>().tvTempletes, TempleteLibraryPath(ctx), kRootNode, kTempletePicture, ".tmp", kTempleteLibrary};
}

// Works in two passes: the folder nodes are made first and their indices kept, then the files are
// hung below them. t.folder_node must already be in the tree.
void AddLibraryFolders(const LibraryTree& t) {
  std::vector<int32_t> folders;
  for (const std::string& name : LibraryEntries(t.folder, std::filesystem::file_type::directory)) {
    const int32_t i = t.tree.AddUnder(t.folder_node, (t.folder / name).string(), name, kFolderPicture);
    t.tree.Nodes(i).SelectedImage = kOpenFolderPicture;
    folders.push_back(i);
  }
  // A node keeps its folder and its on-disk name, so same names in two folders both work.
  for (const int32_t f : folders) {
    // The folder's key is the path to list, while a file node gets just its file name as key and
    // the name without extension as label.
    const std::string folder = t.tree.Nodes(f).Key;
    for (const std::string& file : LibraryEntries(folder, std::filesystem::file_type::regular))
      if (HasExtensionNoCase(file, t.extension))
        t.tree.AddUnder(f, file, LibraryFileLabel(file, t.extension), t.file_picture);
  }
  for (const auto& n : t.tree.All())
    if (n.Image == kFolderPicture) t.tree.Nodes(n.Index).Sorted = true;
}

fs::Path LibraryNodeFile(TreeView& tree, int32_t node) {
  if (node < 1 || node > tree.Count()) return {};
  const TreeView::Node& n = tree.Nodes(node);
  // A node without a parent is the root, which stands for no file; like a bad index it gives an
  // empty path.
  if (n.Parent < 1) return {};
  return fs::Path(tree.Nodes(n.Parent).Key) / n.Key;
}

bool WriteLibraryFile(EditorContext& ctx, const fs::Path& file, const std::optional<std::vector<uint8_t>>& bytes,
                      std::string_view unheld, std::string_view failure) {
  // Bytes that could not be made are turned into a refused change here, so that this case and a
  // failed write share the log line and the box below.
  const fs::GameChange written = bytes ? WriteGameFileAt(ctx, file, *bytes)
                                       : fs::GameChange{file, file.string() + ": the record cannot be written" +
                                                                  (unheld.empty() ? "" : " (a text has no CP949 form)")};
  if (written) return true;
  ctx.Log("not written: " + written.Why);
  ctx.Boxes().Show(std::string(failure) + "\r\n\r\n" + GameFileName(ctx, file) +
                       (unheld.empty() ? std::string() : "\r\n\r\n" + NoCp949FormWords(unheld)),
                   ui::MsgIcon::Critical);
  return false;
}

bool AddLibraryFolder(EditorContext& ctx, const LibraryTree& t) {
  // A library the game folder's rule refused has no path: its folder is refused by name.
  if (!t.folder.empty() && FindCaseBlind(t.folder, kNewFolderName)) {
    ctx.Boxes().Show(std::string("이미 폴더가 있습니다 - \"") + kNewFolderName + "\"", ui::MsgIcon::Exclamation);
    return false;
  }
  const fs::Path P = t.folder / kNewFolderName;
  const std::string name = std::string(t.name) + "\\" + kNewFolderName;
  if (const fs::GameChange made = fs::MakeGameFolder(ctx.Game(), name); !made) {
    ctx.Log("not made: " + made.Why);
    // The name is the kit's own: the box says what kept the folder from being made.
    const auto link = ctx.Game().LinkLeadingOut(name);
    // A link that leads out of the game folder gets its own words; other causes get the general
    // ones.
    ctx.Boxes().Show(link ? fs::LinkOutWords(*link) : std::string("폴더를 만들지 못했습니다 : ") + kNewFolderName,
                     ui::MsgIcon::Exclamation);
    return false;
  }
  // The node is added only now that the folder exists, with the full path as key, as
  // AddLibraryFolders does it.
  const int32_t i = t.tree.AddUnder(t.folder_node, P.string(), kNewFolderName, kFolderPicture);
  t.tree.Nodes(i).SelectedImage = kOpenFolderPicture;
  // The new node is the last one, so the count is its index. It has to be selected before the
  // label edit starts, because the edit's handlers act on the selected node.
  t.tree.SelectedIndex(t.tree.Count());
  t.tree.StartLabelEdit();
  return true;
}

void DeleteLibraryFileNode(EditorContext& ctx, TreeView& tree, int32_t node, std::string_view failure) {
  const ui::MsgAnswer a =
      ctx.Boxes().Show("[" + ui::QuotedText(tree.Nodes(node).Text) + "]\r\n\r\n이 템플릿을 삭제하겠습니다. 계속하시겠습니까?",
                       ui::MsgIcon::Question, ui::MsgButtons::OkCancel);
  if (a != ui::MsgAnswer::Ok) return;
  const fs::Path file = LibraryNodeFile(tree, node);
  std::error_code ec;
  // The entry itself is looked at, so a link, a folder or a file already gone is not handed to the
  // removal but reported as a failure.
  const bool plain = std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::regular;
  const fs::GameChange removed = plain ? RemoveGameFileAt(ctx, file) : fs::GameChange{file, file.string() + ": no plain file"};
  if (removed) {
    // The node goes only after its file; on a failure it stays and still points to the file.
    tree.Remove(node);
    return;
  }
  ctx.Log("not removed: " + removed.Why);
  ctx.Boxes().Show(std::string(failure) + GameFileName(ctx, file), ui::MsgIcon::Critical);
}

void DeleteLibraryFolderNode(EditorContext& ctx, const LibraryTree& t, int32_t node) {
  // A copy, because the boxes at the end still need the label after child nodes were removed and
  // the rest renumbered.
  const TreeView::Node S = t.tree.Nodes(node);
  const ui::MsgAnswer a =
      ctx.Boxes().Show("[" + ui::QuotedText(S.Text) + "]\r\n\r\n폴더를 삭제하면 하위에 있는 템플릿이 모두 삭제됩니다.",
                       ui::MsgIcon::Question, ui::MsgButtons::OkCancel);
  if (a != ui::MsgAnswer::Ok) return;
  // Only a direct sub-folder of the library, by its own node.
  const fs::Path folder = t.folder / S.Text;
  // The tests run from left to right, and the folder is listed only if it hangs directly below the
  // library node, its key agrees with its label and the game folder's rule accepts it. If one
  // fails, nothing has been deleted yet.
  const auto files = S.Parent == t.folder_node && fs::Path(S.Key) == folder && InGame(ctx, folder)
                         ? LibraryFolderFiles(folder)
                         : std::nullopt;
  if (!files) {
    ctx.Boxes().Show("폴더를 삭제하지 못했습니다. 폴더 안에 다른 폴더나 링크가 있습니다 : " + S.Text,
                     ui::MsgIcon::Critical);
    return;
  }
  // Each file goes the road a template deleted alone goes: a read-only one stays, and with
  // it the folder.
  std::vector<fs::Path> kept, failed;
  for (const fs::Path& file : *files) {
    // Read-only files are sorted out before the removal, so that they get their own box instead of
    // counting as failures.
    if (fs::ReadOnlyFile(file)) {
      kept.push_back(file);
    } else if (const fs::GameChange removed = RemoveGameFileAt(ctx, file); !removed) {
      ctx.Log("not removed: " + removed.Why);
      failed.push_back(file);
    }
  }
  std::error_code ec;
  // The folder is tried only when no file was left behind. The call removes a directory only if it
  // is empty, so a file that turned up after the listing makes it fail and the folder stays.
  if (kept.empty() && failed.empty() && std::filesystem::remove(folder, ec) && !ec) {
    t.tree.Remove(node);
    return;
  }
  // The nodes of the files that went go with them (the last first: a removal renumbers those
  // after it).
  const std::vector<int32_t> children = t.tree.Children(node);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const int32_t child = *it;
    std::error_code gone_ec;
    // The disk decides, not the two lists: a child node goes only if its file is no longer found,
    // so a file that stayed keeps its node.
    if (std::filesystem::symlink_status(LibraryNodeFile(t.tree, child), gone_ec).type() ==
        std::filesystem::file_type::not_found)
      t.tree.Remove(child);
  }
  std::string list;
  for (const fs::Path& file : kept) list += "\r\n" + GameFileName(ctx, file);
  if (!kept.empty())
    ctx.Boxes().Show("[" + ui::QuotedText(S.Text) +
                         "]\r\n\r\n다음 파일은 읽기 전용이라 삭제하지 않았습니다. 폴더는 남겨 둡니다.\r\n" + list,
                     ui::MsgIcon::Exclamation);
  // An empty `kept` here means that either a file or the folder itself could not be removed. If
  // read-only files were the only obstacle, the box above has said so and this one is left out.
  if (!failed.empty() || kept.empty())
    ctx.Boxes().Show("폴더를 삭제하지 못했습니다 : " + S.Text, ui::MsgIcon::Critical);
}

// Both ends are checked before the disk is touched, so a refused target leaves the source under
// its old name.
bool RenameLibraryEntry(EditorContext& ctx, const fs::Path& from, const fs::Path& to) {
  return InGame(ctx, from) && InGame(ctx, to) && RenameNoReplace(from, to);
}

bool RenameLibraryNode(EditorContext& ctx, const LibraryTree& t, int32_t node, const std::string& name,
                       std::string_view title) {
  const auto refuse = [&] {
    ctx.Boxes().Show("허락되지 않은 이름입니다 : " + ui::QuotedText(name), ui::MsgIcon::Exclamation);
    return false;
  };
  // The bare name is tested before the extension is added, which would hide a blank or dot at its
  // end: "a " would pass as "a .tmp".
  if (!IsAllowedLibraryName(name)) return refuse();
  TreeView::Node& n = t.tree.Nodes(node);
  if (n.Image == t.file_picture) {
    const fs::Path folder = t.tree.Nodes(n.Parent).Key;
    const std::string file = name + std::string(t.extension);
    // The extension counts towards the length limit: a name of 252 bytes passes the first test,
    // but with ".tmp" it has 256 and is refused.
    if (!IsAllowedLibraryName(file)) return refuse();
    // Looked up before renaming so that a taken name gets its own box; RenameNoReplace would
    // refuse an exact match, but not one that differs in letter case.
    if (FindCaseBlind(folder, file)) {
      ctx.Boxes().Show("이미 있는 템플릿입니다 - " + file, ui::MsgIcon::Critical, ui::MsgButtons::Ok, title);
      return false;
    }
    if (!RenameLibraryEntry(ctx, folder / n.Key, folder / file)) return refuse();
    // The key must follow the file at once, or the next load, rename or deletion would look for
    // the old name.
    n.Key = file;
  } else {
    if (FindCaseBlind(t.folder, name)) {
      ctx.Boxes().Show("이미 있는 폴더입니다 - " + ui::QuotedText(name), ui::MsgIcon::Critical, ui::MsgButtons::Ok, title);
      return false;
    }
    // Only a library sub-folder is renamed, by its own path.
    if (n.Parent != t.folder_node || !RenameLibraryEntry(ctx, n.Key, t.folder / name)) return refuse();
    // Only the folder's own key changes. Its files' paths are built from this key, so the child
    // nodes follow without being touched.
    n.Key = (t.folder / name).string();
  }
  return true;
}

void FillTemplateTree(EditorContext& ctx) {
  TreeView& tree = ctx.Forms.Get<frmMain>().tvTempletes;
  // After clearing, the root is the first node added and so gets index 1, which kRootNode stands
  // for. The folders are hung below that index, so the root must come first.
  tree.Clear();
  const fs::Path root = TempleteLibraryPath(ctx);
  tree.Add("", root.string(), GameFileName(ctx, root), kFolderPicture);
  tree.Nodes(kRootNode).SelectedImage = kOpenFolderPicture;
  AddLibraryFolders(TempleteLibraryTree(ctx));
  tree.SetExpanded(kRootNode, true);
}

void tvTempletes_NodeClick(EditorContext& ctx, int32_t node) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  TreeView& tree = m.tvTempletes;
  clsLayer5& map = s.MapLayer();
  if (node < 1 || node > tree.Count()) return;
  // Taken as a copy, so kind and parent are those of the clicked node even if the selection
  // changes below.
  const TreeView::Node n = tree.Nodes(node);
  const bool root = node == kRootNode;
  const bool templete = n.Image == kTempletePicture;
  // Both sides of the marked area must exceed 1: a map template with an area of 1 by 5 does not
  // count as map-made here, and a click may replace it.
  const bool map_made = s.CurrentTemplete.Kind == kMapTempleteKind && map.DragWidth() > 1 && map.DragHeight() > 1;
  Toolbar& bar = m.TempleteToolbar;
  bar.EnableButton("tbrDelete", !root);
  // Saving as new needs a folder to go to, so the root does not do, and a map-made template to
  // save. For a template node EnableTempleteCommands at the end switches the button on again.
  bar.EnableButton("tbrNew", !root && map_made);
  bar.EnableButton("tbrAttr", templete);
  if (!templete) {
    EnableTempleteCommands(m, false);
  } else {
    // A map-made template exists only in the editor state, so a click must not load a file over
    // it; the user gets a notice and a beep instead.
    if (map_made) {
      m.lblNotice.Caption("맵 템플릿이 선택되어 있습니다");
      ctx.Beep();
    } else {
      const fs::Path file = TempleteNodeFile(ctx, node);
      auto loaded = ReadTempleteFile(file);
      if (!loaded) {
        ctx.Boxes().Show("이 파일은 벨르나 템플릿이 아닙니다. : \r\n\r\n" + GameFileName(ctx, file), ui::MsgIcon::Critical);
        // The selection goes back to the folder, so that the refused file does not look chosen.
        tree.SelectedIndex(n.Parent);
        return;
      }
      // Moved in only after the whole file was read, so a bad file leaves the current template as
      // it was. The marked area then takes the template's size, and the map is redrawn at the end.
      s.CurrentTemplete = std::move(*loaded);
      map.DragWidth(static_cast<int16_t>(s.CurrentTemplete.Width));
      map.DragHeight(static_cast<int16_t>(s.CurrentTemplete.Height));
      m.lblNotice.Caption("템플릿을 선택했습니다");
      ShowTempleteInfo(ctx);
    }
    EnableTempleteCommands(m, true);
  }
  map.Refresh();
}

void tvTempletes_Expand(EditorContext& ctx, int32_t node) {
  TreeView& tree = ctx.Forms.Get<frmMain>().tvTempletes;
  if (node < 1 || node > tree.Count()) return;
  // One template folder open at a time.
  for (int32_t child : tree.Children(kRootNode))
    if (child != node) tree.Nodes(child).Expanded = false;
  // The node is opened only after its siblings were closed, and selected last, so that the
  // toolbar's commands and a label edit act on the opened folder.
  tree.SetExpanded(node, true);
  tree.SelectedIndex(node);
}

void tvTempletes_BeforeLabelEdit(EditorContext& ctx, bool& Cancel) {
  frmMain& m = ctx.Forms.Get<frmMain>();
  // The root stands for the library folder itself. Cancelling here returns before the key muting
  // is switched on, so there is nothing to undo.
  if (m.tvTempletes.SelectedIndex() == kRootNode) {
    m.lblNotice.Caption("고칠 수 없는 폴더입니다");
    ctx.Beep();
    Cancel = true;
    return;
  }
  SetLabelEditActive(ctx, true);
}

void tvTempletes_AfterLabelEdit(EditorContext& ctx, bool& Cancel, std::string& NewString) {
  frmMain& m = ctx.Forms.Get<frmMain>();
  TreeView& tree = m.tvTempletes;
  // Muting ends before the checks, so that none of the early returns below can leave the keys
  // muted.
  SetLabelEditActive(ctx, false);
  const int32_t node = tree.SelectedIndex();
  if (NewString.empty() || node <= kRootNode || node > tree.Count()) {
    // Cancel makes the tree drop the typed text and keep the old label, in step with the name on
    // disk.
    Cancel = true;
    return;
  }
  // Leaving the name as it was renames nothing (the existence check would find the file itself).
  if (NewString == tree.Nodes(node).Text) return;
  if (!RenameLibraryNode(ctx, TempleteLibraryTree(ctx), node, NewString, kRenameTitle)) Cancel = true;
}

void tvTempletes_Click(EditorContext& ctx) { SetLabelEditActive(ctx, false); }
void tvTempletes_LostFocus(EditorContext& ctx) { SetLabelEditActive(ctx, false); }

int32_t ScrollTempleteLine(int32_t left, int32_t width, int32_t owner_width) {
  left -= 50;
  // With a width of 300, a line at -250 moves to -300 and stays, its right edge just at 0; the
  // next step puts that edge at -50, so the line starts again at owner_width.
  return left + width < 0 ? owner_width : left;
}

void Timer1_Timer(EditorContext& ctx) {
  frmMain& m = ctx.Forms.Get<frmMain>();
  if (!m.picTempleteOwner) return;
  // The label is looked up by its object name on every tick, so it may be absent; the timer then
  // stops.
  auto* label = m.picTempleteOwner->findChild<QLabel*>("lblDesc");
  // A line that reads whole in its box, or none, stands still: the timer has nothing to do.
  if (!label || label->wordWrap() || label->text().isEmpty()) {
    RunTempleteLineTimer(m, false);
    return;
  }
  // The label's own position is the only state of the scrolling: it is read in pixels, stepped in
  // twips and written back in pixels.
  const int32_t left = ScrollTempleteLine(label->x() * ui::kTwipsPerPixel, label->width() * ui::kTwipsPerPixel,
                                          m.picTempleteOwner->width() * ui::kTwipsPerPixel);
  label->move(left / ui::kTwipsPerPixel, label->y());
}

void BindTempletePanel(EditorContext& ctx, frmMain& m) {
  TreeView& tree = m.tvTempletes;
  // The handlers hold `ctx` by reference, so it must outlive the window. Muting is ended before
  // the click is handled, whatever node was hit.
  tree.NodeClick = [&ctx](TreeView::Node& n) {
    tvTempletes_Click(ctx);
    tvTempletes_NodeClick(ctx, n.Index);
  };
  tree.Expand = [&ctx](TreeView::Node& n) { tvTempletes_Expand(ctx, n.Index); };
  tree.BeforeLabelEdit = [&ctx](bool& Cancel) { tvTempletes_BeforeLabelEdit(ctx, Cancel); };
  tree.AfterLabelEdit = [&ctx](bool& Cancel, std::string& NewString) {
    tvTempletes_AfterLabelEdit(ctx, Cancel, NewString);
  };
  m.TempleteToolbar.ButtonClick = [&ctx](ToolbarButton& b) { TempleteToolbar_ButtonClick(ctx, b.Key); };
  if (auto* widget = m.findChild<QTreeWidget*>("tvTempletes"))
    WatchFocus(*widget, &ctx.Kit, {}, [&ctx] { tvTempletes_LostFocus(ctx); });
  if (m.picTempleteOwner) {
    // Owned by the panel's box, so it goes when the box goes. RunTempleteLineTimer finds it there
    // by the name "Timer1", so both places must use the same name.
    auto* timer = new QTimer(m.picTempleteOwner);
    timer->setObjectName("Timer1");
    QObject::connect(timer, &QTimer::timeout, timer, [&ctx] { Timer1_Timer(ctx); });
    // Started by a line too long for its box: a line that stands still wakes nobody.
    timer->setInterval(200);
  }
}

void RunTempleteLineTimer(frmMain& m, bool scrolls) {
  auto* timer = m.picTempleteOwner ? m.picTempleteOwner->findChild<QTimer*>("Timer1") : nullptr;
  if (!timer) return;
  // Kept for the window's return from its minimised state, when nobody sees the line move.
  timer->setProperty("scrolls", scrolls);
  // While minimised the timer stands still although the line is to scroll. A running timer is left
  // alone, because starting it again would begin its interval anew and delay the next step.
  if (!scrolls || m.isMinimized())
    timer->stop();
  else if (!timer->isActive())
    timer->start();
}

void TempleteLineWindowStateChanged(frmMain& m) {
  auto* timer = m.picTempleteOwner ? m.picTempleteOwner->findChild<QTimer*>("Timer1") : nullptr;
  // Hands the remembered wish back unchanged; RunTempleteLineTimer weighs it against the window's
  // present state. Before a line was first fitted the property is unset and reads as false, so the
  // timer stays stopped.
  if (timer) RunTempleteLineTimer(m, timer->property("scrolls").toBool());
}

}  // namespace velna::editor
