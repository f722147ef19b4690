// The script editor on long scripts: the whole-script colouring in the Qt box (targets:
// 2,000 lines under 50 ms, 5,000 under 120 ms, 20,000 under 500 ms) and one typed key or
// one Enter with its line check and recolouring at 20,000 lines (under 16 ms each).
#include <QKeyEvent>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/headless_editor.h"
#include "editor/scripteditor/frm_edit_set.h"
#include "editor/scripteditor/qt_script_box.h"
#include "editor/scripteditor/script_colouring.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/services/editor_test_services.h"

namespace velna {
namespace {

// Lines of every kind the colouring knows.
std::string Script(int lines) {
  const char* kinds[] = {"    IF GETCNT(L1) = 1 THEN", "        CONVMSG 1, \"true // %P12 %me\"", "    ELSE",
                         "        SETCNT L2, 3", "    ENDIF", "; label", "GOTO label", "' a comment \"x\" %1"};
  std::string text;
  for (int i = 0; i < lines; ++i) {
    if (i) text += "\r\n";
    text += kinds[i % 8];
  }
  return text;
}

void BM_ColorizeScript(benchmark::State& state) {
  bench::App();
  editor::QtScriptBox box(nullptr, nullptr);
  const std::string text = Script(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    box.SetText(text);
    state.ResumeTiming();
    editor::ColorizeScript(box, nullptr);
  }
}
BENCHMARK(BM_ColorizeScript)->Arg(2000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A script editor on a 20,000-line script, the caret in its middle.
struct Editor {
  Editor() {
    bench::App();
    folder = std::filesystem::temp_directory_path() / ("velna_script_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    ctx = std::make_unique<editor::EditorContext>(doubles.Services(), folder);
    form = &ctx->Forms.Get<editor::frmEditSET>();
    box = static_cast<editor::QtScriptBox*>(&form->txtTrigger());
    box->SetText(Script(20000));
    form->txtEventDesc.Tag = "_";
    box->SelStart(box->Length() / 2);
  }
  ~Editor() {
    ctx.reset();
    std::filesystem::remove_all(folder);
  }
  void Key(int key, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &down);
    QApplication::sendEvent(box, &up);
  }
  std::filesystem::path folder;
  editor::EditorTestServices doubles;
  std::unique_ptr<editor::EditorContext> ctx;
  editor::frmEditSET* form = nullptr;
  editor::QtScriptBox* box = nullptr;
};

void BM_TypeOneKey(benchmark::State& state) {
  Editor e;
  for (auto _ : state) {
    e.Key(Qt::Key_X, QStringLiteral("x"));
    state.PauseTiming();
    e.Key(Qt::Key_Backspace, QString(QChar(8)));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TypeOneKey)->Unit(benchmark::kMillisecond);

void BM_EnterWithRecolour(benchmark::State& state) {
  Editor e;
  // At the end of a SETCNT line, which the check accepts.
  int32_t end = 0, start = 0, first = 0;
  e.box->LineBounds(e.box->SelStart(), end, start, first);
  for (auto _ : state) {
    state.PauseTiming();
    e.box->SelStart(end - 1);
    e.Key(Qt::Key_End, QString());
    state.ResumeTiming();
    e.Key(Qt::Key_Return, QStringLiteral("\r"));
    state.PauseTiming();
    e.box->undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EnterWithRecolour)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velna
