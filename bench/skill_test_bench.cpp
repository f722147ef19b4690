// One frame of the skill dialog's test firing: the five testers step, the skill in flight
// moves and hits, the 524 x 320 test view redraws (target: far under the 55 ms period, 5 ms).
#include <QApplication>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "bench/headless_editor.h"
#include "editor/database/frm_skill_modify.h"
#include "editor/database/skill_edit_model.h"
#include "editor/database/skill_test_runner.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_main.h"
#include "editor/shell/services/editor_test_services.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"

namespace {

using namespace velna;
namespace stdfs = std::filesystem;

void BM_SkillTestFrame(benchmark::State& state) {
  bench::App();
  char tmpl[] = "/tmp/velna-bench-XXXXXX";
  const stdfs::path folder = mkdtemp(tmpl);
  bench::WriteEditorSheets(folder);
  // Kept to the program's end, as the other editor benchmarks keep theirs.
  auto& doubles = *new editor::EditorTestServices();
  for (int i = 0; i < 3; ++i) doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  auto& log = *new std::ostringstream();
  auto& ctx = *new editor::EditorContext(doubles.Services(), folder);
  ctx.LogStream = &log;
  editor::EditorMain(ctx);
  editor::frmSkillModify& d = ctx.Forms.Get<editor::frmSkillModify>();
  d.Tag = "1";
  d.Form_Activate();
  d.TabStrip.UserSelect(3);
  // A new firing whenever the last one has ended, as the author fires again and again.
  const auto plan = editor::PlanSkillLaunch(d.Shown());
  clsLayer5& view = ctx.State.SkillTestLayer();
  if (!plan.Launch || !ctx.State.SkillTesters[0]) {
    state.SkipWithError(("no test firing: " + log.str()).c_str());
    return;
  }
  for (auto _ : state) {
    if (view.GetBindingSkill(0)->Index() == -1) editor::LaunchTestSkill(view, *plan.Launch);
    benchmark::DoNotOptimize(editor::SkillTestFrame(view, ctx.State.SkillTesters));
  }
}
BENCHMARK(BM_SkillTestFrame)->Unit(benchmark::kMillisecond);

}  // namespace
