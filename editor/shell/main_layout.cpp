/*
 * Arranges the main window's controls when its size changes. frmMain_Form_Resize reads the
 * widgets' pixel rectangles into a MainWindowGeometry in twips, lets LayoutMainWindow work out the
 * new ones from numbers alone, and writes back those that changed. Controls() ties widget names to
 * fields for both directions. Then the two views are rebuilt for their new size with the scroll
 * positions put back, and the navigator and the template box follow.
 */
#include "editor/shell/main_layout.h"

#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "editor/mapeditor/canvas/navigator.h"
#include "editor/mapeditor/templates/map_templates.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/main_tabs.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_nav.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/ui/picture_box.h"

namespace velna::editor {

namespace {

using Opt = std::optional<int32_t>;

// One move: the values not given stay.
void Move(TwipsRect& r, Opt left, Opt top, Opt width, Opt height) {
  // A negative size drops the whole move, left and top included, and later moves then work from
  // the old rectangle. Zero passes.
  if ((width && *width < 0) || (height && *height < 0)) return;
  if (left) r.Left = *left;
  if (top) r.Top = *top;
  if (width) r.Width = *width;
  if (height) r.Height = *height;
}

// The controls the layout moves, by the names the window gives their widgets.
std::vector<std::pair<const char*, TwipsRect MainWindowGeometry::*>> Controls() {
  using G = MainWindowGeometry;
  // A field without a row here would be neither filled from its widget nor written back to it.
  return {{"Toolbar", &G::Toolbar},
          {"Toolbar2", &G::Toolbar2},
          {"TabStrip", &G::TabStrip},
          {"picMapChips", &G::picMapChips},
          {"vsMapChips", &G::vsMapChips},
          {"MapChipToolbar", &G::MapChipToolbar},
          {"tvTempletes", &G::tvTempletes},
          {"TempleteToolbar", &G::TempleteToolbar},
          {"NPCToolBar", &G::NPCToolBar},
          {"tvNPC", &G::tvNPC},
          {"freContainer", &G::freContainer},
          {"picTiles", &G::picTiles},
          {"vsTiles", &G::vsTiles},
          {"hsTiles", &G::hsTiles},
          {"cmdWidth_Home", &G::cmdWidth_Home},
          {"cmdWidth_End", &G::cmdWidth_End},
          {"cmdHeight_Home", &G::cmdHeight_Home},
          {"cmdHeight_End", &G::cmdHeight_End},
          {"cmdEnd", &G::cmdEnd},
          {"picTempleteOwner", &G::picTempleteOwner},
          {"lblDesc", &G::lblDesc},
          {"lblTempleteName", &G::lblTempleteName}};
}

// x() and y() count from the parent widget, so each rectangle is in its own parent's coordinates.
TwipsRect Read(const QWidget& w) {
  return {w.x() * ui::kTwipsPerPixel, w.y() * ui::kTwipsPerPixel, w.width() * ui::kTwipsPerPixel, w.height() * ui::kTwipsPerPixel};
}

// The notice sits in the tab strip's header row right of the tabs, never over them.
void PlaceNotice(frmMain& main) {
  QWidget* client = main.Client();
  auto* tabs = client->findChild<QTabBar*>("TabStrip");
  auto* notice = client->findChild<QWidget*>("lblNotice");
  if (!tabs || !notice || tabs->count() == 0) return;
  // tabRect() counts from the tab bar's own corner; adding the bar's position gives its parent's
  // coordinates.
  const QRect last = tabs->tabRect(tabs->count() - 1).translated(tabs->pos());
  // With the last tab ending at 180 and the notice at 150, the notice starts at 186. It runs to
  // the strip's right edge and keeps a width of 1 when the tabs leave no room.
  const int left = std::max(notice->x(), last.right() + 6);
  notice->setGeometry(left, last.top(), std::max(1, tabs->geometry().right() - left), last.height());
}

}  // namespace

void LayoutMainWindow(MainWindowGeometry& g, int32_t SW, int32_t SH) {
  // B is the bottom of the second toolbar row and P the width of the chip picture with its bar;
  // the left side is built on these two.
  const int32_t B = g.Toolbar2.Top + g.Toolbar2.Height;
  const int32_t P = g.picMapChips.Width + g.vsMapChips.Width;
  // Taller toolbar rows than the design's shorten the strip: it keeps the design's overhang.
  Move(g.TabStrip, -30, B + 30, P + 80, SH - 800 - std::max(0, B - 795));
  // Top and height add up to SH - 20 whatever the toolbars measure. With SH 9000, B 795 and a
  // toolbar of 400, the top is 1535 and the height 7445, ending at 8980.
  Move(g.picMapChips, 0, B + g.MapChipToolbar.Height + 340, g.picMapChips.Width,
       SH - (B + g.MapChipToolbar.Height + 360));
  // Copies the top and height just given to picMapChips, so it has to follow that move.
  Move(g.vsMapChips, g.picMapChips.Width, g.picMapChips.Top, g.vsMapChips.Width, g.picMapChips.Height);
  Move(g.MapChipToolbar, 0, B + 350, P, {});
  Move(g.tvTempletes, 0, B + g.TempleteToolbar.Height + 330, P + 20, g.picMapChips.Height + 30);
  Move(g.TempleteToolbar, 0, B + 350, P, {});
  Move(g.NPCToolBar, 0, B + 350, P, {});
  // The height leaves room for freContainer, which the next move hangs under the tree, so that it
  // ends at the window's bottom edge.
  Move(g.tvNPC, -10, B + g.TempleteToolbar.Height + 330, g.tvTempletes.Width,
       SH - (g.tvTempletes.Top + g.freContainer.Height));
  Move(g.freContainer, 0, g.tvNPC.Top + g.tvNPC.Height, P + 10, {});
  // Taller tabs push the panels down: the toolbars stay clear of the headers they belong to.
  if (const int32_t extra = g.TabRowHeight - 320; extra > 0) {
    // A header row of 380 gives an extra of 60. A TabRowHeight of 0 gives -320, which skips the
    // block.
    for (TwipsRect* r : {&g.MapChipToolbar, &g.TempleteToolbar, &g.NPCToolBar}) r->Top += extra;
    for (TwipsRect* r : {&g.picMapChips, &g.vsMapChips, &g.tvTempletes, &g.tvNPC}) {
      // A panel no taller than the shift stays as it is, since its height would fall to zero or
      // below. The others gain at the top what they lose in height, so their bottom edges, and
      // freContainer under the tree, stay put.
      if (r->Height <= extra) continue;
      r->Top += extra;
      r->Height -= extra;
    }
  }
  // 300 twips stay free on the right for the 255 wide bar. Top plus height comes to SH -
  // hsTiles.Height, so the horizontal bar fits exactly beneath.
  Move(g.picTiles, g.TabStrip.Width, B + 30, SW - g.TabStrip.Width - 300, SH - B - g.hsTiles.Height - 30);
  // Both bars are shortened by the buttons at their two ends. The buttons are placed after them,
  // because the End buttons sit where the bars stop.
  Move(g.vsTiles, g.picTiles.Left + g.picTiles.Width, g.picTiles.Top + g.cmdHeight_Home.Height, 255,
       g.picTiles.Height - g.cmdHeight_Home.Height - g.cmdHeight_End.Height);
  Move(g.hsTiles, g.picTiles.Left + g.cmdWidth_Home.Width, g.picTiles.Top + g.picTiles.Height,
       g.picTiles.Width - g.cmdWidth_Home.Width - g.cmdWidth_End.Width, {});
  Move(g.cmdWidth_Home, g.picTiles.Left, g.hsTiles.Top + 10, {}, {});
  Move(g.cmdWidth_End, g.hsTiles.Left + g.hsTiles.Width, g.hsTiles.Top + 5, {}, {});
  Move(g.cmdHeight_Home, g.picTiles.Left + g.picTiles.Width + 10, g.picTiles.Top, {}, {});
  Move(g.cmdHeight_End, g.picTiles.Left + g.picTiles.Width + 10, g.vsTiles.Top + g.vsTiles.Height, {}, {});
  Move(g.cmdEnd, g.cmdWidth_End.Left + g.cmdWidth_End.Width, g.cmdHeight_End.Top + g.cmdHeight_End.Height, {}, {});
  // Right of both toolbar rows (the second grows to hold its buttons and the layer list).
  const int32_t rows_right = std::max(g.Toolbar.Left + g.Toolbar.Width, g.Toolbar2.Left + g.Toolbar2.Width);
  // With the toolbar at left 0 this width reaches exactly to SW.
  Move(g.picTempleteOwner, rows_right + 50, g.Toolbar.Top + 50, SW - (rows_right + 50 - g.Toolbar.Left),
       2 * g.Toolbar.Height - 70);
  Move(g.lblDesc, 100, 400, g.picTempleteOwner.Width - 300, {});
  Move(g.lblTempleteName, 100, 100, g.picTempleteOwner.Width - 300, {});
}

void frmMain_Form_Resize(EditorContext& ctx) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  EditorState& s = ctx.State;
  QWidget* client = main.Client();
  MainWindowGeometry g;
  std::vector<std::pair<QWidget*, TwipsRect MainWindowGeometry::*>> widgets;
  for (const auto& [name, member] : Controls()) {
    QWidget* w = client->findChild<QWidget*>(name);
    // A widget that is not found is skipped here and so is not in the list written back below.
    if (!w) continue;
    g.*member = Read(*w);
    widgets.emplace_back(w, member);
  }
  if (const auto* tabs = client->findChild<QTabBar*>("TabStrip"); tabs && tabs->count() > 0)
    g.TabRowHeight = tabs->tabRect(0).height() * ui::kTwipsPerPixel;
  // The copy shows which rectangles the layout changed; the rest get no setGeometry call.
  const MainWindowGeometry before = g;
  LayoutMainWindow(g, client->width() * ui::kTwipsPerPixel, client->height() * ui::kTwipsPerPixel);
  for (const auto& [w, member] : widgets) {
    const TwipsRect& r = g.*member;
    if (r == before.*member) continue;
    // The division drops fractions of a pixel, so the next resize can read slightly smaller
    // numbers than were computed here.
    w->setGeometry(r.Left / ui::kTwipsPerPixel, r.Top / ui::kTwipsPerPixel, r.Width / ui::kTwipsPerPixel,
                   r.Height / ui::kTwipsPerPixel);
  }

  PlaceNotice(main);
  LayoutTabStrip(ctx);
  // The positions are taken before the surfaces are rebuilt and set again afterwards, so the views
  // return to the same place whatever the rebuild does to the bars.
  const int32_t chips_value = main.vsMapChips->Value();
  const int32_t y_value = main.vsTiles->Value();
  const int32_t x_value = main.hsTiles->Value();
  clsLayer5& chips = s.MapChipLayer();
  clsLayer5& map = s.MapLayer();
  chips.RefreshPrintXY();
  chips.ResizeVisibleSurface();
  map.RefreshPrintXY();
  map.ResizeVisibleSurface();
  main.vsMapChips->Value(chips_value);
  main.vsTiles->Value(y_value);
  main.hsTiles->Value(x_value);
  if (!s.Engine.Characters.empty() && s.Engine.Characters[0] && s.Engine.Characters[0]->Visible())
    s.Engine.Characters[0]->SetFocus();
  chips.Refresh(false);
  if (s.MapOpenAtActivate) {
    // The new scale comes first; the origin is then clamped and the viewport drawn from the
    // updated values.
    ComputeNavigatorScale(ctx);
    ClampNavigatorOrigin(ctx);
    DrawNavigatorViewport(ctx);
    if (ctx.Forms.IsLoaded<frmNav>()) {
      frmNav& nav = ctx.Forms.Get<frmNav>();
      if (nav.picNav) nav.picNav->update();
      nav.Tag.clear();
    }
  }
  ShowTempleteInfo(ctx);
}

}  // namespace velna::editor
