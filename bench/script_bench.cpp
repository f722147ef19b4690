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

}  // namespace
}  // namespace velna::script
