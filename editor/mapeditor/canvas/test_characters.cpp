/*
 * Turns the dummy character and instant casting on and off and keeps the dummy where it may stand
 * on the map. Character 0 in Engine.Characters is the dummy, and NPC record i belongs to character
 * i + 1. The menu check marks are the modes' state, which the walk test loop reads before each
 * frame, so the handlers set them before they call WalkTestLoop. That call can last as long as a
 * mode is on, so the view and the toolbar have to be ready by then.
 */
#include "editor/mapeditor/canvas/test_characters.h"

#include <algorithm>
#include <cmath>

#include "editor/mapeditor/canvas/navigator.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"

namespace velna::editor {

namespace {

// Rounds towards minus infinity, where plain division rounds towards zero: a = -1, b = 8 gives
// -((1 + 7) / 8) = -1, not 0. b must be positive.
int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A position where the character's body lies on the map's fine grid, as the walk test
// demands of every step.
int32_t KeepOn(int32_t v, int32_t crash, int32_t body, int32_t fine) {
  const int32_t lo = crash;
  // The body has to end before the last fine cells: 80 fine cells and a body of 4 give 74 as the
  // highest position.
  const int32_t hi = fine - 2 - body;
  // std::clamp is undefined when hi < lo, so on a map too small for the body the lower bound wins.
  return hi < lo ? lo : std::clamp(v, lo, hi);
}

// Null when there is no character 0; callers test for it.
clsCharacters* Dummy(EditorState& s) { return s.Engine.Characters.empty() ? nullptr : s.Engine.Characters[0].get(); }

void PressButton(Toolbar& bar, const char* key, bool pressed) {
  if (ToolbarButton* b = bar.Button(key)) b->Value(pressed ? 1 : 0);
}

}  // namespace

DummySpot PlaceDummy(int32_t ViewW, int32_t ViewH, int32_t PrintX, int32_t PrintY, int32_t CrashX, int32_t CrashY,
                     int32_t BodyW, int32_t BodyH, int32_t MapW, int32_t MapH) {
  // Int() rounds down: the halves are taken in doubles as the arithmetic gives them.
  const auto down = [](double v) { return static_cast<int32_t>(std::floor(v)); };
  // With ViewW 800, CrashX 1 and PrintX 100 this is floor(50 - 1) + 12 = 61. The view's origin is
  // floored separately from the half view, so each part loses its own fraction.
  int32_t x = down(ViewW / 8.0 / 2.0 - CrashX) + FloorDiv(PrintX, 8);
  int32_t y = down(ViewH / 8.0 / 2.0 + CrashY / 2.0) + FloorDiv(PrintY, 8);
  // A tile is four fine cells wide and high, hence 4 * MapW and 4 * MapH.
  x = KeepOn(x, CrashX, BodyW, 4 * MapW);
  y = KeepOn(y, CrashY, BodyH, 4 * MapH);
  return {x, y};
}

void ClampDummyOntoMap(EditorContext& ctx) {
  EditorState& s = ctx.State;
  clsCharacters* d = Dummy(s);
  if (!d || !d->Visible()) return;
  clsLayer5& map = s.MapLayer();
  const int32_t x = KeepOn(d->X(), d->CrashX(), d->WidthArea(), 4 * map.WidthNumber());
  const int32_t y = KeepOn(d->Y(), d->CrashY(), d->HeightArea(), 4 * map.HeightNumber());
  // A dummy that already stands inside the bounds is left alone, without any reset of its
  // position.
  if (x == d->X() && y == d->Y()) return;
  d->ResetMyPos(true);
  d->X(x);
  d->Y(y);
  d->X(x);
  d->Y(y);
  d->ResetMyPos(false);
}

// Reads the check mark as it was before the click and flips it itself. A caller that clears the
// mark first therefore gets the "on" branch, which ResizeMap uses to place a shown dummy anew.
void mnuDummyChar_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  clsCharacters* d = Dummy(s);
  if (!d) return;
  if (!m.mnuDummyChar->Checked()) {
    PressButton(m.Toolbar, "tbrDummyChar", true);
    const DummySpot at = PlaceDummy(m.picTiles->width(), m.picTiles->height(), map.GetPrintX(), map.GetPrintY(),
                                    d->CrashX(), d->CrashY(), d->WidthArea(), d->HeightArea(), map.WidthNumber(),
                                    map.HeightNumber());
    d->X(at.X);
    d->Y(at.Y);
    m.mnuDummyChar->Checked(true);
    d->X(d->X());
    d->Y(d->Y());
    d->ResetMyPos(false);
    d->Visible(true);
    d->SetFocus();
    map.Refresh();
    ShowCursorPosition(ctx, 0);
    // Comes last because the loop returns when both modes are off or the main window goes. If
    // instant casting already keeps a loop running, the call returns at once and that loop moves
    // the dummy too.
    ctx.Calls.WalkTestLoop(ctx);
  } else {
    PressButton(m.Toolbar, "tbrDummyChar", false);
    d->X(0);
    d->Y(0);
    d->ResetMyPos(true);
    d->Visible(false);
    m.mnuDummyChar->Checked(false);
    map.Refresh();
    SetMainCaption(ctx, "맵 디자인", "Map");
    map.Refresh();
    ctx.Calls.WalkTestLoop(ctx);
  }
}

void mnuInstantCasting_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  ToolbarButton* newmap = m.Toolbar.Button("tbrNewMap");
  ToolbarButton* openmap = m.Toolbar.Button("tbrOpenMap");
  if (!m.mnuInstantCasting->Checked()) {
    PressButton(m.Toolbar2, "tbrInstantCasting", true);
    m.mnuInstantCasting->Checked(true);
    m.TabStrip.Enabled(false);
    // The walk test waits in the event pump, where other commands still run, so the ones that
    // change the design mode or the map are disabled while the NPCs are moving.
    for (MenuItem* item : {m.mnuMapDesign, m.mnuTemplete, m.mnuNPCArrange, m.mnuNewMap, m.mnuOpenMap})
      item->Enabled(false);
    if (newmap) newmap->Enabled(false);
    if (openmap) openmap->Enabled(false);
    // The navigator is redrawn without its frame before the loop starts, since code after that
    // call waits for the test to end.
    s.Navigator.NavShowViewport = false;
    DrawNavigatorViewport(ctx);
    PresentNavigator(ctx);
    ctx.Calls.WalkTestLoop(ctx);
    return;
  }
  PressButton(m.Toolbar2, "tbrInstantCasting", false);
  m.mnuInstantCasting->Checked(false);
  m.TabStrip.Enabled(true);
  for (MenuItem* item : {m.mnuMapDesign, m.mnuTemplete, m.mnuNPCArrange}) item->Enabled(true);
  // The records were never moved: each character goes back to what its record stores.
  for (int32_t i = 0; i < s.NPCCount; ++i) {
    const size_t c = static_cast<size_t>(i) + 1;
    // Skips a record without a character, and also guards against NPCCount being larger than
    // either list.
    if (c >= s.Engine.Characters.size() || !s.Engine.Characters[c] || static_cast<size_t>(i) >= s.NPCs.size())
      continue;
    clsCharacters& ch = *s.Engine.Characters[c];
    const NPCRecord& r = s.NPCs[static_cast<size_t>(i)];
    ch.X(ch.X());
    ch.Y(ch.Y());
    ch.ResetMyPos(true);
    ch.X(r.X);
    ch.X(r.X);
    ch.Y(r.Y);
    ch.Y(r.Y);
    ch.Direction(r.InitDirection);
    ch.SetCurrentPatternLine(0);
    ch.ResetMyPos(false);
  }
  for (MenuItem* item : {m.mnuNewMap, m.mnuOpenMap}) item->Enabled(true);
  if (newmap) newmap->Enabled(true);
  if (openmap) openmap->Enabled(true);
  s.Navigator.NavShowViewport = true;
  DrawNavigatorViewport(ctx);
  PresentNavigator(ctx);
}

void mnuIgnore_Click(EditorContext& ctx) {
  frmMain& m = ctx.Forms.Get<frmMain>();
  // The mark flips even when there is no dummy; the character is then given the new value, not the
  // old one.
  m.mnuIgnore->Checked(!m.mnuIgnore->Checked());
  if (clsCharacters* d = Dummy(ctx.State)) d->Transparent(m.mnuIgnore->Checked());
}

}  // namespace velna::editor
