/*
 * Offers script commands and functions in a tree and returns the key of the chosen one. BuildTree
 * joins fixed categories with the help pages found in the game's "helps" folder, taking a page's
 * key, parent and caption from its head. The result travels in Tag: Form_Activate clears it,
 * accepting fills it, and BrowseTriggerDialog reads it once the modal run is over. A cancelled
 * dialog therefore gives an empty string.
 */
#include "editor/scripteditor/frm_browse_trigger.h"

#include <QMouseEvent>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "editor/shell/editor_context.h"
#include "editor/shell/files/text_lines.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/windows/form_parts.h"
#include "editor/shell/windows/frm_main.h"
#include "platform/fs/bounded_read.h"
#include "platform/fs/files.h"
#include "platform/fs/game_names.h"

namespace velna::editor {

namespace {

struct Fixed {
  const char* key;
  const char* text;
  const char* parent;
};
// The order matters: a parent stands before its children, and the first three become nodes 1 to 3,
// which Form_Activate expands.
constexpr Fixed kFixedNodes[] = {
    {"@@@Top", "명령어 폴더", ""}, {"@@Trr", "트리거", "@@@Top"},  {"@@Func", "함수", "@@@Top"},
    {"$$Scr", "화면 효과", "@@Trr"}, {"$$Snd", "음향 효과", "@@Trr"}, {"$$Item", "아이템", "@@Trr"},
    {"$$Param", "파라미터", "@@Trr"}, {"$$Char", "캐릭터", "@@Trr"},  {"$$Cnt", "카운터", "@@Trr"},
    {"$$Prt", "출력", "@@Trr"},       {"$$Ste", "상점", "@@Trr"},     {"$$Sys", "시스템 트리거", "@@Trr"},
    {"**Char", "캐릭터", "@@Func"},   {"**Param", "파라미터", "@@Func"}, {"**Cnt", "카운터", "@@Func"},
    {"**Item", "아이템", "@@Func"},   {"**Sys", "시스템 함수", "@@Func"}};

// The key of a line: before the first blank, else before the first "(", else the whole line.
size_t KeyEnd(std::string_view line) {
  if (const size_t blank = line.find(' '); blank != std::string_view::npos) return blank;
  if (const size_t paren = line.find('('); paren != std::string_view::npos) return paren;
  return line.size();
}

// The children of these three keep the order in which they were added; those of other nodes are
// sorted by text.
bool Unsorted(std::string_view key) { return key == "@@@Top" || key == "@@Trr" || key == "@@Func"; }

}  // namespace

// Uses the second line for the key and the fourth for parent and caption: "$$Snd Play a sound"
// gives parent "$$Snd" and text "Play a sound". Fewer than four lines are refused.
bool ReadTriggerPage(const std::vector<std::string>& lines, TriggerPage& page) {
  if (lines.size() < 4) return false;
  page.Key = lines[1].substr(0, KeyEnd(lines[1]));
  const size_t end = KeyEnd(lines[3]);
  page.Parent = lines[3].substr(0, end);
  // Skips the one character that ended the key. A line that is all key gives an empty caption.
  page.Text = end < lines[3].size() ? lines[3].substr(end + 1) : std::string();
  return true;
}

frmBrowseTrigger::frmBrowseTrigger(EditorContext& ctx) : Form(ctx.Kit, "frmBrowseTrigger", Qt::Dialog), ctx_(ctx) {
  Caption("트리거 찾아보기");
  resize(360, 420);
  Label1.Caption("아래의 목록에서 원하시는 트리거나 함수를 찾아 보십시오.");
  AddLabel(this, Label1, {120, 90, 5100, 300});
  tree_ = AddTreeView(ctx.Kit, this, tvTriggers, {120, 420, 5100, 5100});
  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  AddButton(ctx.Kit, this, cmdAccept, {2460, 5700, 1300, 420});
  AddButton(ctx.Kit, this, cmdCancel, {3900, 5700, 1300, 420});
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  tvTriggers.DblClick = [this] { cmdAccept_Click(); };
  tvTriggers.NodeClick = [this](TreeView::Node& n) { tvTriggers_NodeClick(n); };
  BuildTree();
}

void frmBrowseTrigger::BuildTree() {
  tvTriggers.Clear();
  struct Entry {
    std::string key, text, parent;
    int16_t image;
  };
  std::vector<Entry> entries;
  std::set<std::string> keys;
  for (const Fixed& f : kFixedNodes) {
    entries.push_back({f.key, f.text, f.parent, kTriggerCategory});
    keys.insert(f.key);
  }
  std::vector<std::filesystem::path> pages;
  // Without a "helps" folder the tree shows just the fixed categories.
  if (const auto folder = ctx_.Game().Find("helps")) {
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields an empty range and does not
    // throw.
    for (const auto& e : std::filesystem::directory_iterator(*folder, ec)) {
      if (e.is_regular_file(ec) && fs::HasGameExtension(e.path().filename().string(), ".txt"))
        pages.push_back(e.path());
    }
  }
  // Directory order is unspecified. Sorting makes it repeatable which page wins a shared key and
  // which parents are already known.
  std::sort(pages.begin(), pages.end());
  for (const auto& path : pages) {
    // A page's key, category and caption are its first lines: its head holds them.
    const fs::FileBytes head = fs::ReadFileHead(path, 64 * 1024);
    if (!head.Ok()) continue;
    TriggerPage page;
    if (!ReadTriggerPage(SplitTextLines(head.Bytes), page)) continue;
    // The parent must be in the tree already; the first page with a key wins.
    if (page.Key.empty() || keys.count(page.Key) || !keys.count(page.Parent)) continue;
    // From here on later pages can hang below this one. As a parent must be known first, no cycle
    // can arise.
    keys.insert(page.Key);
    entries.push_back({page.Key, page.Text, page.Parent, kTriggerCommand});
  }
  // The fixed nodes keep their numbers 1 to 17; each one's commands follow, sorted by text.
  std::map<std::string, std::vector<const Entry*>> children;
  // The lists point into entries, so entries must not grow after this.
  for (const Entry& e : entries)
    if (e.image == kTriggerCommand) children[e.parent].push_back(&e);
  // The sort is stable: pages with the same caption stay in path order.
  for (auto& [parent, list] : children)
    if (!Unsorted(parent))
      std::stable_sort(list.begin(), list.end(), [](const Entry* a, const Entry* b) { return a->text < b->text; });
  auto place = [this](const Entry& e) {
    const int32_t i = tvTriggers.Add(e.parent, e.key, e.text, e.image);
    TreeView::Node& n = tvTriggers.Nodes(i);
    n.SelectedImage = e.image == kTriggerCategory ? kTriggerCategoryOpen : kTriggerCommand;
    n.Sorted = !Unsorted(e.key);
  };
  // Places a node before its children, since Add needs the parent's key in the tree.
  // children[parent] may insert an empty list during the recursion; std::map keeps references to
  // its other lists valid, so the outer loops go on.
  std::function<void(const std::string&)> add = [&](const std::string& parent) {
    for (const Entry* e : children[parent]) {
      place(*e);
      add(e->key);
    }
  };
  // All fixed nodes go in before the first command, or commands would take some of the numbers 1
  // to 17.
  for (const Fixed& f : kFixedNodes) place({f.key, f.text, f.parent, kTriggerCategory});
  for (const Fixed& f : kFixedNodes) add(f.key);
}

void frmBrowseTrigger::Form_Activate() {
  for (int32_t i = 1; i <= 3 && i <= tvTriggers.Count(); ++i) tvTriggers.SetExpanded(i, true);
  // Clears the choice of an earlier run, as the same form may be shown again.
  Tag.clear();
}

void frmBrowseTrigger::cmdAccept_Click() {
  const int32_t i = tvTriggers.SelectedIndex();
  // A category or no selection is no choice; the dialog stays open.
  if (i < 1 || tvTriggers.Nodes(i).Image != kTriggerCommand) return;
  Tag = tvTriggers.Nodes(i).Key;
  Hide();
}

// Tag is still empty from the activation, which tells the caller that nothing was chosen.
void frmBrowseTrigger::cmdCancel_Click() { Hide(); }

void frmBrowseTrigger::tvTriggers_NodeClick(TreeView::Node& node) {
  // A category gets an empty tooltip, which removes that of the command clicked before.
  ToolTipText = node.Image == kTriggerCommand ? "이름 : " + node.Key : std::string();
  if (tree_) tree_->setToolTip(QString::fromStdString(ToolTipText));
}

// Reads the help folder again, so pages added meanwhile appear. The rebuilt tree has to be
// expanded anew.
void frmBrowseTrigger::Form_BackgroundClick() {
  BuildTree();
  Form_Activate();
}

void frmBrowseTrigger::mousePressEvent(QMouseEvent* event) {
  Form::mousePressEvent(event);
  Kit().Run([this] { Form_BackgroundClick(); });
}

std::string BrowseTriggerDialog(EditorContext& ctx) {
  frmBrowseTrigger& f = ctx.Forms.Get<frmBrowseTrigger>();
  // If the dialog is already open, its Tag belongs to that earlier call, so this one returns
  // empty.
  if (ctx.Modal().ShowModal(f, &ctx.Forms.Get<frmMain>()) == ModalResult::AlreadyVisible) return {};
  return f.Tag;
}

}  // namespace velna::editor
