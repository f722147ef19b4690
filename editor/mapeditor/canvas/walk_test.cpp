/*
 * Runs the frames of the walk test and turns held keys into steps of the dummy. Loop stays in one
 * call while a mode is on and handles events during its waits, so menu commands run nested inside
 * it and end it by clearing their check marks. WalkTestRunning in the shared state keeps such a
 * nested command from starting a second loop. A frame moves the dummy first, then the NPCs, then
 * redraws the map.
 */
#include "editor/mapeditor/canvas/walk_test.h"

#include <QGuiApplication>
#include <algorithm>

#include "editor/mapeditor/canvas/navigator.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_nav.h"
#include "engine/characters/cls_characters.h"
#include "engine/keys/cls_di_key.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/input/dik_codes.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/sys/clock.h"

namespace velna::editor {

namespace {

namespace dik = input::dik;

bool AnyDown(clsDIKey& keys, uint8_t a, uint8_t b) { return keys.KeyStatus(a) || keys.KeyStatus(b); }

}  // namespace

// Opposite keys don't cancel out: up, down and right together give 7, because down is not looked
// at once up is held.
uint8_t WalkDirection(bool up, bool down, bool left, bool right) {
  if (up) return left ? 6 : right ? 7 : 2;
  if (down) return left ? 5 : right ? 8 : 1;
  if (left) return 3;
  if (right) return 4;
  return 0;
}

WalkTest::WalkTest(EditorContext& ctx, std::function<bool()> HasFocus) : ctx_(ctx), has_focus_(std::move(HasFocus)) {}

bool WalkTest::ModesOn() const {
  const frmMain& m = ctx_.Forms.Get<frmMain>();
  return m.mnuDummyChar->Checked() || m.mnuInstantCasting->Checked();
}

bool WalkTest::MainGone() const { return ctx_.Kit.EndPending() || !ctx_.Forms.Get<frmMain>().Visible(); }

void WalkTest::Loop() {
  EditorState& s = ctx_.State;
  sys::Clock* clock = ctx_.Services.Clock;
  // A command run from the loop's own wait may call in here again; it returns at once and the
  // outer loop carries on.
  if (s.WalkTestRunning || !clock) return;
  s.WalkTestRunning = true;
  // The first frame runs at once.
  int64_t deadline = clock->NowMs();
  frmMain& m = ctx_.Forms.Get<frmMain>();
  while (true) {
    if (has_focus_ && has_focus_()) {
      // The wait lies in the pump: events (and the commands that end the test) run there.
      // A pass slower than a frame starts the next one at once.
      int64_t now = clock->NowMs();
      // A wait can end early on an event, so the clock is read again until the deadline has
      // passed.
      while (now < deadline && !MainGone()) {
        ctx_.WaitEvents(static_cast<int>(std::min<int64_t>(deadline - now, kFrameMs)));
        now = clock->NowMs();
      }
      // Counts from now, not from the old deadline, so lost time is not caught up. After a pass at
      // 1000 the deadline is 1055: work of 20 ms leaves a wait of 35, while work of 70 ms starts
      // the next pass at 1070 and sets 1125.
      deadline = now + kFrameMs;
      // The events just handled may have ended the test; without this check one more frame would
      // move characters that were already put back.
      if (!ModesOn() || MainGone()) break;
      auto& chars = s.Engine.Characters;
      if (!chars.empty() && chars[0] && chars[0]->Visible()) Step();
      if (m.mnuInstantCasting->Checked()) {
        // Starts at 1 because character 0 is the dummy, which Step moves.
        for (int32_t i = 1; i <= s.NPCCount && static_cast<size_t>(i) < chars.size(); ++i)
          if (chars[static_cast<size_t>(i)]) chars[static_cast<size_t>(i)]->ProcessMovement();
      }
      s.MapLayer().Refresh(false);
    } else {
      // Without the focus nothing is drawn; the pump waits for the next event.
      ctx_.WaitEvents(static_cast<int>(kFrameMs));
    }
    if (!ModesOn() || MainGone()) break;
  }
  s.WalkTestRunning = false;
}

void WalkTest::Step() {
  EditorState& s = ctx_.State;
  if (s.Engine.Characters.empty() || !s.Engine.Characters[0]) return;
  clsCharacters& d = *s.Engine.Characters[0];
  clsDIKey& keys = s.DIKey();
  const uint8_t dir = WalkDirection(AnyDown(keys, dik::Up, dik::W), AnyDown(keys, dik::Down, dik::S),
                                    AnyDown(keys, dik::Left, dik::A), AnyDown(keys, dik::Right, dik::D));
  if (dir == 0) return;
  frmMain& m = ctx_.Forms.Get<frmMain>();
  // Left shift makes three full steps in one frame; the view and the scroll bars follow once,
  // after the last.
  const int steps = keys.KeyStatus(dik::LShift) ? 3 : 1;
  // The two switches are read again for every step: a step may run the pump's events.
  for (int i = 0; i < steps; ++i) d.WalkStep(dir, m.mnuDummyIgnoreSliding->Checked(), m.mnuDummyNPCSliding->Checked());
  d.SetFocus();
  ShowCursorPosition(ctx_, 1);
  clsLayer5& map = s.MapLayer();
  // The view's origin has already moved with the character; the bars are merely brought into line
  // with it, so SkipScroll is on while their values change.
  map.SkipScroll(true);
  if (m.hsTiles) m.hsTiles->Value(map.GetPrintX());
  if (m.vsTiles) m.vsTiles->Value(map.GetPrintY());
  map.SkipScroll(false);
  if (ctx_.Forms.IsLoaded<frmNav>() && ctx_.Forms.Get<frmNav>().Visible()) ctx_.Calls.SyncNavigatorView(ctx_);
}

void WalkTestLoop(EditorContext& ctx) {
  WalkTest(ctx, [] { return QGuiApplication::focusWindow() != nullptr; }).Loop();
}

void WalkTestStep(EditorContext& ctx) {
  // Step doesn't ask for the focus, so an empty function will do here. In Loop it would mean that
  // no frame runs.
  WalkTest(ctx, {}).Step();
}

}  // namespace velna::editor
