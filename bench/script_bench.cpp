// Script lines parsed and validated per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "gamedata/script/line_bounds.h"
#include "gamedata/script/script_line.h"
#include "gamedata/script/script_validator.h"

namespace velna::script {
namespace {

// A script of blocks like an author writes: comments, conditions, messages, walks.
std::string MakeScript(int blocks) {
  static const char* kBlock[] = {
      "' -- 마을 입구 이벤트 --",
      "IF GETCNT(P12) = 1 THEN",
      "  CONVMSG 3, \"어서 오게, 여행자. \"\"용사\"\"라고 들었네.\", 1, 1, 0, False",
      "  WALKSTEP 9, 2, True",
      "  PUTCNT GETMONEY() = P40",
      "ELSEIF GETSTAT(0, 3) >< 10 THEN",
      "  NOTICE 돈이 모자랍니다, 2",
      "  SETCNT P12, 2",
      "ELSE",
      "  FADETO 3",
      "ENDIF",
      "",
      "SELECTION 어디로 갈까?, 1, , , 북쪽, 남쪽",
  };
  std::string s;
  for (int b = 0; b < blocks; ++b) {
    for (const char* line : kBlock) {
      s += line;
      s += "\r\n";
    }
  }
  return s;
}

std::vector<std::string> SplitLines(const std::string& script) {
  std::vector<std::string> lines;
  ScriptLineLocator loc(script);
  for (int32_t pos = 0; pos < loc.Length();) {
    int32_t end, start, nb;
    lines.emplace_back(loc.Find(pos, end, start, nb));
    pos = end + 1;
  }
  return lines;
}

void BM_ParseScriptLine(benchmark::State& state) {
  auto lines = SplitLines(MakeScript(100));
  ParsedLine parsed;
  for (auto _ : state) {
    for (const auto& line : lines) {
      benchmark::DoNotOptimize(ParseScriptLine(line, parsed));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_ParseScriptLine);

void BM_ValidateScript(benchmark::State& state) {
  std::string script = MakeScript(static_cast<int>(state.range(0)));
  auto line_count = static_cast<int64_t>(SplitLines(script).size());
  std::vector<int32_t> depths;
  int32_t start = 0, end = 0;
  if (ValidateScript(script, depths, start, end) != kScriptOk) {
    state.SkipWithError("the benchmark script does not validate");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(ValidateScript(script, depths, start, end));
  }
  state.SetItemsProcessed(state.iterations() * line_count);
}
BENCHMARK(BM_ValidateScript)->Arg(1)->Arg(100)->Arg(2000);

// About 1 MB of lines that end in a lone CR. Only CR LF ends a line, so each line runs back
// to the start of the text and holds every line before it; the walk and the checks must
// still cost one pass. Kinds: 0 the author's script above (its first line is a comment, so
// all of it is one comment), 1 commands whose arguments keep passing, 2 IF lines that all
// stay open.
struct CrOnlyScript {
  std::string text;
  int16_t code;
  size_t lines;
};

CrOnlyScript MakeCrOnlyScript(int kind) {
  constexpr size_t kBytes = 1 << 20;
  CrOnlyScript s{{}, kScriptOk, 0};
  if (kind == 0) {
    s.text = MakeScript(static_cast<int>(kBytes / MakeScript(1).size()));
    std::string lone;
    for (char c : s.text)
      if (c != '\n') lone += c;
    s.text = lone;
  } else {
    const char* line = kind == 1 ? "ADDITEM 약초 \"한 묶음, 둘\", %P3" : "IF GETCNT(P12) = 1 THEN";
    while (s.text.size() < kBytes) (s.text += line) += '\r';
    s.code = kind == 1 ? kScriptOk : kScriptIfNotClosed;
  }
  for (char c : s.text) s.lines += c == '\r';
  return s;
}

void BM_ValidateScriptCrOnly(benchmark::State& state) {
  const CrOnlyScript script = MakeCrOnlyScript(static_cast<int>(state.range(0)));
  std::vector<int32_t> depths;
  int32_t start = 0, end = 0;
  // Every line is read: the checks pass to the end (kind 2 ends with its IFs still open).
  if (ValidateScript(script.text, depths, start, end) != script.code || depths.size() != script.lines) {
    state.SkipWithError("the CR-only script does not check as expected");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(ValidateScript(script.text, depths, start, end));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(script.text.size()));
}
BENCHMARK(BM_ValidateScriptCrOnly)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velna::script
