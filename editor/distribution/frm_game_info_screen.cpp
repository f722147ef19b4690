// The game information window's screen page: its widgets and the context menu at the pointer.
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QWidget>
#include <algorithm>

#include "editor/distribution/frm_game_info.h"
#include "editor/mapeditor/canvas/map_canvas.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/forms/window_fit.h"
#include "editor/shell/windows/form_parts.h"
#include "platform/qt/qt_picture_box.h"

namespace velna::editor {

namespace {

// The menu's items as Qt actions; the chosen item, or null when the menu was dismissed.
MenuItem* ShowMenuAt(QWidget& over, MenuItem& menu, float X, float Y) {
  QMenu popup(&over);
  std::vector<std::pair<QAction*, MenuItem*>> actions;
  for (auto& item : menu.Items) {
    if (!item->Visible()) continue;
    if (item->IsSeparator) {
      popup.addSeparator();
      continue;
    }
    QAction* a = popup.addAction(QString::fromStdString(item->Caption()));
    a->setEnabled(item->Enabled());
    a->setCheckable(item->Checked());
    a->setChecked(item->Checked());
    if (!item->Shortcut.empty()) a->setShortcut(QKeySequence(QString::fromStdString(item->Shortcut)));
    actions.emplace_back(a, item.get());
  }
  if (!actions.empty()) popup.setDefaultAction(actions.front().first);
  const QPoint at(static_cast<int>(X / ui::kTwipsPerPixel), static_cast<int>(Y / ui::kTwipsPerPixel));
  QAction* chosen = popup.exec(over.mapToGlobal(at));
  for (auto [a, item] : actions)
    if (a == chosen) return item;
  return nullptr;
}

}  // namespace

void frmGameInfo::MakeScreenPage(QWidget& p) {
  // The group tabs as wide and tall as the toolkit draws them; what lies below moves down by
  // as much, the two file buttons stay at the strip's right end.
  QTabBar* groups = AddTabStrip(ctx_.Kit, &p, Screen.tabScr, {60, 0, 9960, 330});
  const int taller = FitTabRowHeight(*groups);
  const int wider = std::max(0, groups->sizeHint().width() - groups->width());
  groups->resize(groups->width() + wider, groups->height());
  const QPoint by(wider, taller);
  AddLabel(&p, Screen.lblHint, {120, 400, 7000, 250})->move(QPoint(120 / 15, 400 / 15 + taller));
  QPushButton* load = AddButton(ctx_.Kit, &p, Screen.cmdScrLoad, {9150, 300, 420, 330});
  QPushButton* save = AddButton(ctx_.Kit, &p, Screen.cmdScrSave, {9600, 300, 420, 330});
  for (QPushButton* b : {load, save}) b->move(b->pos() + by);
  load->setIcon(p.style()->standardIcon(QStyle::SP_DialogOpenButton));
  save->setIcon(p.style()->standardIcon(QStyle::SP_DialogSaveButton));
  load->setToolTip(QStringLiteral("화면 설정 부르기"));
  save->setToolTip(QStringLiteral("현재 화면 설정 저장"));
  qt::QtPictureBox* box = AddPictureBox(ctx_.Kit, &p, "picPreview", {120, 660, 9600, 7200});
  box->move(box->x(), box->y() + taller);
  preview_box_ = box;
  Screen.picPreview = box;
  box->setMouseTracking(true);
  box->AddSink(&Screen);
  box->DblClick = [this] { Screen.picPreview_DblClick(); };
  box->Paint = [this] { Screen.PresentScreenPreview(); };
  Screen.PopupMenu = [box](MenuItem& menu, float X, float Y) { return ShowMenuAt(*box, menu, X, Y); };
  Screen.ShowPointer = [box](int16_t shape) {
    if (shape == kPointerSizeAll)
      box->setCursor(Qt::SizeAllCursor);
    else if (shape == kPointerHourglass)
      box->setCursor(Qt::WaitCursor);
    else
      box->unsetCursor();
  };
  Screen.ShowToolTip = [box](const std::string& tip) { box->setToolTip(QString::fromStdString(tip)); };
}

}  // namespace velna::editor
