// The SET script core on any text, valid UTF-8 or not: the validator, the line and
// condition parsers, the parameter table, the line finder and the digit reader. The validator
// and the line finder are held to their plain forms, which read every line afresh.
// Build: scripts/fuzz          Run: scripts/fuzz run script [seconds]
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "gamedata/script/command_params.h"
#include "gamedata/script/line_bounds.h"
#include "gamedata/script/script_line.h"
#include "gamedata/script/script_text.h"
#include "gamedata/script/script_validator.h"
#include "tests/gamedata/script/script_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velna::script;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::vector<int32_t> depths;
  int32_t err_start = 0, err_end = 0;
  const int16_t code = ValidateScript(text, depths, err_start, err_end);
  FUZZ_CHECK(code >= kScriptOk && code <= kScriptNoThen);
  (void)ScriptCheckText(code);
  const int32_t chars = CharLength(text);
  FUZZ_CHECK(0 <= err_start && err_start <= err_end && err_end <= chars);
  // The validator reads lines that run on after a lone CR in part; it must check as the
  // plain one that parses every line whole.
  std::vector<int32_t> ref_depths;
  int32_t ref_start = 0, ref_end = 0;
  FUZZ_CHECK(reference::ValidateScript(text, ref_depths, ref_start, ref_end) == code);
  FUZZ_CHECK(ref_depths == depths && ref_start == err_start && ref_end == err_end);

  // Walk the lines both ways; the locator must agree with FindLineBounds.
  ScriptLineLocator locator(text);
  const int32_t length = locator.Length();
  FUZZ_CHECK(length == CharLength(text));
  int32_t pos = 0;
  int lines = 0;
  while (pos < length || (pos == 0 && lines == 0)) {
    int32_t end = 0, start = 0, first = 0;
    const std::string_view line = FindLineBounds(text, pos, end, start, first);
    int32_t end2 = 0, start2 = 0, first2 = 0;
    const std::string_view line2 = locator.Find(pos, end2, start2, first2);
    FUZZ_CHECK(line == line2 && end == end2 && start == start2 && first == first2);
    int32_t end3 = 0, start3 = 0, first3 = 0;
    FUZZ_CHECK(reference::FindLineBounds(text, pos, end3, start3, first3) == line);
    FUZZ_CHECK(end3 == end && start3 == start && first3 == first);
    FUZZ_CHECK(start <= first && end >= start && end <= length);

    ParsedLine parsed;
    (void)ParseScriptLine(line, parsed);
    ParsedLine cond;
    (void)ParseConditionLine(TrimBlanks(line), cond);
    std::vector<std::string> args;
    const int32_t given = SplitArguments(line, args);
    (void)CheckCommandParams(parsed.Word, given, args);
    (void)IsNotLongText(line);
    (void)IsNotBooleanText(line);
    int32_t offset = 0;
    (void)ReadDigits(text, first, offset);

    FUZZ_CHECK(end + 1 > pos);
    pos = end + 1;
    if (++lines > 100000) break;
  }
  // Positions outside the text clamp.
  int32_t e = 0, s = 0, f = 0;
  (void)FindLineBounds(text, -5, e, s, f);
  (void)FindLineBounds(text, length + 5, e, s, f);
  return 0;
}
