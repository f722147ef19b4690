/*
 * Shows the template library as a tree and keeps tree, disk and current template in step.
 * FillTemplateTree gives a folder node its full path as Key and a template node its bare file
 * name, and TempleteNodeFile joins the two into a path. A click decodes that file into
 * CurrentTemplete and sizes the map layer's drag area to it. A label edit renames on disk first
 * and changes the Key afterwards, so the Keys must match the disk at every moment.
 * BindTempletePanel has to run before any of these handlers gets an event.
 */
#include "editor/mapeditor/templete_tree.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "editor/mapeditor/area_format/templete_file.h"
#include "editor/mapeditor/label_edit_keys.h"
#include "editor/mapeditor/map_templates.h"
#include "editor/mapeditor/templete_commands.h"
#include "editor/mapeditor/templete_names.h"
#include "editor/shell/editor_context.h"
#include "platform/ui/message_box.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"

namespace velna::editor {

namespace {

// Nodes are numbered from 1, and FillTemplateTree adds the library folder first after Clear, so it
// gets this number.
constexpr int32_t kRootNode = 1;
constexpr int32_t kTwipsPerPixel = 15;
constexpr const char* kRenameTitle = "Velna Extra";

// A key the toolbar does not have is passed over, so callers need not check.
void EnableButton(Toolbar& bar, const char* key, bool on) {
  if (ToolbarButton* b = bar.Button(key)) b->Enabled(on);
}

}  // namespace

fs::Path TempleteLibraryPath(const EditorContext& ctx) { return ctx.FilePath("templete"); }

// Gives an empty path for a number outside the tree and for a node without a parent, such as the
// root.
fs::Path TempleteNodeFile(EditorContext& ctx, int32_t node) {
  TreeView& tree = ctx.Forms.Get<frmMain>().tvTempletes;
  if (node < 1 || node > tree.Count()) return {};
  const TreeView::Node& n = tree.Nodes(node);
  if (n.Parent < 1) return {};
  return fs::Path(tree.Nodes(n.Parent).Key) / n.Key;
}

void FillTemplateTree(EditorContext& ctx) {
  TreeView& tree = ctx.Forms.Get<frmMain>().tvTempletes;
  tree.Clear();
  const fs::Path lib = TempleteLibraryPath(ctx);
  const std::string root_key = lib.string();
  tree.Add("", root_key, root_key, kFolderPicture);
  tree.Nodes(kRootNode).SelectedImage = kOpenFolderPicture;
  // The folder nodes' numbers are kept so that the second pass visits folders alone, not the
  // templates it is adding.
  std::vector<int32_t> folders;
  for (const std::string& name : LibraryEntries(lib, std::filesystem::file_type::directory)) {
    const int32_t i = tree.AddUnder(kRootNode, (lib / name).string(), name, kFolderPicture);
    tree.Nodes(i).SelectedImage = kOpenFolderPicture;
    folders.push_back(i);
  }
  // A node keeps its folder and its on-disk name, so same names in two folders both work.
  for (const int32_t f : folders) {
    const std::string folder = tree.Nodes(f).Key;
    for (const std::string& file : LibraryEntries(folder, std::filesystem::file_type::regular))
      if (HasExtensionNoCase(file, ".tmp")) tree.AddUnder(f, file, file.substr(0, file.size() - 4), kTempletePicture);
  }
  // Image is what marks a folder here. Sorting is switched on once the nodes are in, the root
  // included.
  for (const auto& n : tree.All())
    if (n.Image == kFolderPicture) tree.Nodes(n.Index).Sorted = true;
  tree.SetExpanded(kRootNode, true);
}

void tvTempletes_NodeClick(EditorContext& ctx, int32_t node) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  TreeView& tree = m.tvTempletes;
  clsLayer5& map = s.MapLayer();
  if (node < 1 || node > tree.Count()) return;
  // Taken by value, so n.Parent is still the clicked node's after the message box below.
  const TreeView::Node n = tree.Nodes(node);
  const bool root = node == kRootNode;
  const bool templete = n.Image == kTempletePicture;
  // A drag area one cell wide or high does not count: 1 x 5 leaves map_made false, 2 x 2 makes it
  // true.
  const bool map_made = s.CurrentTemplete.Kind == kMapTempleteKind && map.DragWidth() > 1 && map.DragHeight() > 1;
  Toolbar& bar = m.TempleteToolbar;
  EnableButton(bar, "tbrDelete", !root);
  // Both branches below set this button again. The value survives just when loading fails, and is
  // false there because map_made is false.
  EnableButton(bar, "tbrNew", !root && map_made);
  EnableButton(bar, "tbrAttr", templete);
  if (!templete) {
    EnableButton(bar, "tbrNew", false);
    EnableButton(bar, "tbrCurrent", false);
    m.mnuTempleteAttr->Enabled(false);
  } else {
    if (map_made) {
      m.lblNotice.Caption("맵 템플릿이 선택되어 있습니다");
      ctx.Beep();
    } else {
      const fs::Path file = TempleteNodeFile(ctx, node);
      const auto bytes = fs::ReadWholeFile(file);
      // An unreadable file and one that cannot be decoded both end as nullopt and share the same
      // box.
      auto loaded = bytes ? DecodeTempleteFile(*bytes) : std::nullopt;
      if (!loaded) {
        ctx.Boxes().Show("이 파일은 벨르나 템플릿이 아닙니다. : \r\n\r\n" + file.string(), ui::MsgIcon::Critical);
        // The selection falls back to the folder, so the refused file does not stay selected.
        // CurrentTemplete and the drag size have not been touched yet.
        tree.SelectedIndex(n.Parent);
        return;
      }
      s.CurrentTemplete = std::move(*loaded);
      // The map layer's drag area takes the size of the template just loaded, so this must follow
      // the move above.
      map.DragWidth(static_cast<int16_t>(s.CurrentTemplete.Width));
      map.DragHeight(static_cast<int16_t>(s.CurrentTemplete.Height));
      m.lblNotice.Caption("템플릿을 선택했습니다");
      ShowTempleteInfo(ctx);
    }
    EnableButton(bar, "tbrNew", true);
    EnableButton(bar, "tbrCurrent", true);
    m.mnuTempleteAttr->Enabled(true);
  }
  map.Refresh();
}

// If the node is the root, no child equals it, so all template folders are closed.
void tvTempletes_Expand(EditorContext& ctx, int32_t node) {
  TreeView& tree = ctx.Forms.Get<frmMain>().tvTempletes;
  if (node < 1 || node > tree.Count()) return;
  // One template folder open at a time.
  for (int32_t child : tree.Children(kRootNode))
    if (child != node) tree.Nodes(child).Expanded = false;
  tree.SetExpanded(node, true);
  tree.SelectedIndex(node);
}

void tvTempletes_BeforeLabelEdit(EditorContext& ctx, bool& Cancel) {
  frmMain& m = ctx.Forms.Get<frmMain>();
  if (m.tvTempletes.SelectedIndex() == kRootNode) {
    m.lblNotice.Caption("고칠 수 없는 폴더입니다");
    ctx.Beep();
    Cancel = true;
    return;
  }
  // Stays on until AfterLabelEdit or a click in the tree switches it off.
  SetLabelEditActive(ctx, true);
}

void tvTempletes_AfterLabelEdit(EditorContext& ctx, bool& Cancel, std::string& NewString) {
  frmMain& m = ctx.Forms.Get<frmMain>();
  TreeView& tree = m.tvTempletes;
  // Comes before the checks, so that no early return leaves the muting on.
  SetLabelEditActive(ctx, false);
  const int32_t node = tree.SelectedIndex();
  // An empty name, the root or a missing selection cancels without a box.
  if (NewString.empty() || node <= kRootNode || node > tree.Count()) {
    Cancel = true;
    return;
  }
  // Serves both a forbidden name and a rename that failed on disk; the user sees the same text.
  const auto refuse = [&] {
    Cancel = true;
    ctx.Boxes().Show("허락되지 않은 이름입니다 : " + NewString, ui::MsgIcon::Exclamation);
  };
  if (!IsAllowedLibraryName(NewString)) return refuse();
  TreeView::Node& n = tree.Nodes(node);
  if (n.Image == kTempletePicture) {
    const fs::Path folder = tree.Nodes(n.Parent).Key;
    const std::string file = NewString + ".tmp";
    // The disk gets the name with the extension added, so that form has to pass the check too.
    if (!IsAllowedLibraryName(file)) return refuse();
    // Names that differ only in letter case count as taken.
    if (FindCaseBlind(folder, file)) {
      Cancel = true;
      ctx.Boxes().Show("이미 있는 템플릿입니다 - " + file, ui::MsgIcon::Critical, ui::MsgButtons::Ok, kRenameTitle);
      return;
    }
    // The disk goes first. If the rename fails, Key still names the existing file.
    if (!RenameNoReplace(folder / n.Key, folder / file)) return refuse();
    n.Key = file;
  } else {
    const fs::Path lib = TempleteLibraryPath(ctx);
    if (FindCaseBlind(lib, NewString)) {
      Cancel = true;
      ctx.Boxes().Show("이미 있는 폴더입니다 - " + NewString, ui::MsgIcon::Critical, ui::MsgButtons::Ok, kRenameTitle);
      return;
    }
    // Only a template folder (a child of the root) is renamed, by its own path.
    if (n.Parent != kRootNode || !RenameNoReplace(n.Key, lib / NewString)) return refuse();
    // The templates below hold bare file names and find their folder through this Key, so their
    // paths follow the rename without any change to them.
    n.Key = (lib / NewString).string();
  }
}

void tvTempletes_Click(EditorContext& ctx) { SetLabelEditActive(ctx, false); }

// With width 120, a left of -70 becomes -120: the sum is 0 and the line stays. From -100 it
// becomes -150, the sum is -30, and owner_width is returned.
int32_t ScrollTempleteLine(int32_t left, int32_t width, int32_t owner_width) {
  left -= 50;
  return left + width < 0 ? owner_width : left;
}

void Timer1_Timer(EditorContext& ctx) {
  frmMain& m = ctx.Forms.Get<frmMain>();
  if (!m.picTempleteOwner) return;
  auto* label = m.picTempleteOwner->findChild<QLabel*>("lblDesc");
  if (!label) return;
  // The position is read back from whole pixels at each tick, so fractions are lost: x 10 is 150
  // twips, less 50 is 100, and 100 / 15 puts the label at 6.
  const int32_t left = ScrollTempleteLine(label->x() * kTwipsPerPixel, label->width() * kTwipsPerPixel,
                                          m.picTempleteOwner->width() * kTwipsPerPixel);
  label->move(left / kTwipsPerPixel, label->y());
}

// The handlers hold ctx by reference, so it must outlive the window. They look the main window up
// when an event comes, not here.
void BindTempletePanel(EditorContext& ctx, frmMain& m) {
  TreeView& tree = m.tvTempletes;
  tree.NodeClick = [&ctx](TreeView::Node& n) {
    // Ends the key muting before the node's file is loaded.
    tvTempletes_Click(ctx);
    tvTempletes_NodeClick(ctx, n.Index);
  };
  tree.Expand = [&ctx](TreeView::Node& n) { tvTempletes_Expand(ctx, n.Index); };
  tree.BeforeLabelEdit = [&ctx](bool& Cancel) { tvTempletes_BeforeLabelEdit(ctx, Cancel); };
  tree.AfterLabelEdit = [&ctx](bool& Cancel, std::string& NewString) {
    tvTempletes_AfterLabelEdit(ctx, Cancel, NewString);
  };
  m.TempleteToolbar.ButtonClick = [&ctx](ToolbarButton& b) { TempleteToolbar_ButtonClick(ctx, b.Key); };
  if (m.picTempleteOwner) {
    // The panel owns the timer and deletes it with itself, which also ends the ticks.
    auto* timer = new QTimer(m.picTempleteOwner);
    timer->setObjectName("Timer1");
    QObject::connect(timer, &QTimer::timeout, timer, [&ctx] { Timer1_Timer(ctx); });
    timer->start(200);
  }
}

}  // namespace velna::editor
