// The editor's hand-written text files: macros.dat, the script box's shortcut texts
// (shortcut.dat), the tips of the day and the help pages. The first input byte picks the file
// and, for a help page, its title line; the rest is the file. Lines read from a file, written
// again one a line, read back the same.
// Build: scripts/fuzz          Run: scripts/fuzz run editor_texts [seconds]
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/shell/files/macro_tip_files.h"
#include "editor/shell/files/text_lines.h"
#include "editor/shell/pickers/help_files.h"
#include "fuzz/fuzz_support.h"
#include "platform/text/cp949.h"

namespace {

using namespace velna;
using namespace velna::editor;

std::vector<std::string> Lines(std::span<const uint8_t> bytes) {
  std::vector<std::string> lines = SplitTextLines(bytes);
  std::string joined;
  for (const std::string& line : lines) {
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
    joined += line + "\r\n";
  }
  const auto cp = text::ToCp949(joined);
  FUZZ_CHECK(cp.has_value());
  FUZZ_CHECK(SplitTextLines(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(cp->data()), cp->size())) ==
             lines);
  return lines;
}

void Macros(std::span<const uint8_t> bytes) {
  std::vector<std::string> bad;
  const MacroTable t = ParseMacros(Lines(bytes), bad);
  FUZZ_CHECK(t.Names.size() == t.Bodies.size());
  // A line that begins with a space names the empty macro.
  for (const std::string& name : t.Names) FUZZ_CHECK(name.find(' ') == std::string::npos);
  if (!t.Names.empty()) FUZZ_CHECK(FindMacroBody(t.Names, t.Bodies, t.Names.back()) == t.Bodies.back());
}

void Tips(std::span<const uint8_t> bytes) {
  const std::vector<std::string> lines = Lines(bytes);
  FUZZ_CHECK(!ParseTips(lines).empty());
  for (const std::string& line : lines) (void)ParseTipLink(line);
}

void HelpPage(std::span<const uint8_t> bytes, uint8_t title_line) {
  const std::string page = text::FromCp949(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  const std::vector<std::string> lines = SplitHelpLines(page);
  for (const std::string& line : lines) FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
  const std::string shown = ViewerText(page);
  FUZZ_CHECK(shown.find('\r') == std::string::npos);
  FUZZ_CHECK(SplitHelpLines(shown) == lines);
  const std::string title = HelpTitle(page, title_line, "page.txt");
  FUZZ_CHECK(title == (title_line >= 1 && title_line <= lines.size() ? lines[title_line - 1u] : "page.txt"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> bytes(data + 1, size - 1);
  switch (data[0] % 4) {
    case 0: Macros(bytes); break;
    case 1: (void)Lines(bytes); break;
    case 2: Tips(bytes); break;
    case 3: HelpPage(bytes, static_cast<uint8_t>(data[0] / 4 % 12)); break;
  }
  return 0;
}
