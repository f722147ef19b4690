// The skill dialog's test page: the caster and its four targets in the test view, and the
// firing of the skill as the dialog shows it.
#include <cmath>

#include "editor/database/frm_skill_modify.h"
#include "editor/database/file_boxes.h"
#include "editor/shell/char_images.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/database/database_file_names.h"
#include "platform/input/vk_codes.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

// Sets up the skill dialog's test view and drives a test firing through it. PrepareTestView builds
// the caster as tester 0 and binds the testers to the layer once all of them exist, PlaceTargets
// spaces the four targets around that caster, and cmdStart_Click (also reached by the space key)
// turns the shown values into a launch and enters the frame loop. They share the SkillTesters
// array of the editor state, whose entries may still be null, so the methods test them before use.
constexpr int32_t kGaps[6] = {0, 3, 6, 9, 12, 15};

// 1.3 × the gap beside the caster, a half to the even neighbour.
int32_t Beside(int32_t base, int32_t gap, int32_t sign) {
  // The sum is rounded, not the offset alone: base 101 with gap 15 gives 120.5 and so 120, while
  // base 100 gives 119.5 and also 120.
  return static_cast<int32_t>(std::nearbyint(base + sign * (13.0 * gap / 10.0)));
}

}  // namespace

void frmSkillModify::PrepareTestView() {
  EditorState& s = ctx_.State;
  const std::string first_sheet = s.Sheets.CharImageNames.empty() ? std::string() : s.Sheets.CharImageNames.front();
  const DataFileResult loaded = LoadPlayerClasses(ctx_.Game(), first_sheet, s.PlayerClasses);
  // A failed read is reported but does not end the method, so PlayerClasses must hold an entry 0
  // in either case.
  if (!loaded) ShowReadFailed(ctx_, kPlayerClassesFileName, loaded);
  const PlayerRecord& pc = s.PlayerClasses[0];
  const int16_t image = GetCharImageIndex(ctx_, pc.ImageFile);
  auto& sheets = s.Engine.CharImageSurfaces;
  // The table grows to take this index, and the surface object is made if absent, because
  // Initialize is handed its raw pointer; the table keeps ownership.
  if (static_cast<size_t>(image) >= sheets.size()) sheets.resize(static_cast<size_t>(image) + 1);
  if (!sheets[static_cast<size_t>(image)]) sheets[static_cast<size_t>(image)] = std::make_unique<clsDirectDraw>();
  clsLayer5& view = s.SkillTestLayer();
  auto caster = std::make_unique<clsCharacters>(s.Engine);
  caster->Initialize("테스터0", "", &view, pc.CrashX + 23, pc.CrashY + 18, sheets[static_cast<size_t>(image)].get(), true,
                     pc.WidthArea, pc.HeightArea, pc.CrashX, pc.CrashY, 0);
  caster->StandAreaColor(0);
  // The list counts from 0 and directions from 1, so index 2 gives 3; with nothing selected, -1 is
  // raised to 0 and gives 1.
  caster->Direction(static_cast<uint8_t>(std::max(cmbDirection.ListIndex(), 0) + 1));
  s.SkillTesters[0] = std::move(caster);
  for (const auto& t : s.SkillTesters)
    if (!t) return;  // the targets come with the editor's start
  view.SetBindingCharacters(static_cast<int32_t>(s.SkillTesters.size()), s.SkillTesters);
}

void frmSkillModify::PlaceTargets() {
  EditorState& s = ctx_.State;
  auto& t = s.SkillTesters;
  for (const auto& c : t)
    if (!c) return;
  const int32_t pos = cmbDistance.ListIndex();
  // The list position picks the gap: position 3 gives 9. No selection, or a position past the
  // table, gives 0.
  const int32_t gap = pos >= 0 && pos < 6 ? kGaps[pos] : 0;
  const clsCharacters& c = *t[0];
  // Uses the same 23 beyond the crash offset as the caster got in PrepareTestView, so the crash
  // boxes line up in one column even when the sheets differ.
  t[1]->X(t[1]->CrashX() + 23);
  // With the caster at Y 100, a height of 20 and gap 9, this target stands at 71 and the one below
  // at 129.
  t[1]->Y(c.Y() - c.HeightArea() - gap);
  t[2]->X(t[1]->CrashX() + 23);
  t[2]->Y(c.Y() + c.HeightArea() + gap);
  // With the caster at X 50, both widths 16 and gap 6, the right target lands on 65 + 7.8, so 73,
  // and the left one on 35 - 7.8, so 27.
  t[3]->X(Beside(c.X() + c.WidthArea() - 1, gap, 1));
  t[3]->Y(c.Y());
  t[4]->X(Beside(c.X() - t[4]->WidthArea() + 1, gap, -1));
  t[4]->Y(c.Y());
  for (size_t i = 1; i < t.size(); ++i) {
    t[i]->ResetMyPos(false, false);
    t[i]->StandAreaColor(0);
  }
  RefreshTestView();
}

void frmSkillModify::cmbDirection_Click() {
  auto& caster = ctx_.State.SkillTesters[0];
  if (!caster) return;
  caster->Direction(static_cast<uint8_t>(std::max(cmbDirection.ListIndex(), 0) + 1));
  RefreshTestView();
}

void frmSkillModify::RefreshTestView() {
  EditorState& s = ctx_.State;
  if (s.HasView(&s.SkillTestLayer())) s.SkillTestLayer().Refresh(false);
}

void frmSkillModify::Form_KeyUp(int16_t& KeyCode, int16_t /*Shift*/) {
  if (KeyCode != input::vk::Space || TabStrip.SelectedIndex() != 3) return;
  const auto& caster = ctx_.State.SkillTesters[0];
  // A space released while the caster still has a pause phase left is ignored, so holding to the
  // key cannot stack firings during it.
  if (caster && caster->LeftPausePhase() == 0) cmdStart_Click();
}

void frmSkillModify::cmdStart_Click() {
  EditorState& s = ctx_.State;
  if (!s.SkillTesters[0]) return;
  const SkillLaunchPlan plan = PlanSkillLaunch(Shown());
  if (!plan.Launch) {
    ctx_.Boxes().Show(plan.Refusal, ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
    return;
  }
  clsLayer5& view = s.SkillTestLayer();
  // The skill is added before the loop starts, so the first frame already moves it.
  LaunchTestSkill(view, *plan.Launch);
  cmdHearFX_Click(0);
  SkillTestRunner::Hooks h;
  h.Clock = ctx_.Services.Clock;
  h.WaitEvents = [this](int ms) { ctx_.WaitEvents(ms); };
  h.KeepGoing = [this] { return Visible() && !ctx_.Kit.EndPending(); };
  h.Frame = [this, &view] {
    if (SkillTestFrame(view, ctx_.State.SkillTesters)) cmdHearFX_Click(1);
  };
  // Run returns only when the dialog is hidden, the program is ending or the runner is stopped,
  // which keeps the captured references valid. If a loop is already running it returns at once,
  // and the skill just added is carried on by that loop.
  TestRunner.Run(h);
}

}  // namespace velna::editor
