/*
 * Paints script text in a box by keyword and mark, and runs the whole-script check on it.
 * ColorizeScript walks a copy of the text with a line locator, while ColorizeLines asks the box
 * for each line's bounds; both pass the line found to ColorizeFoundLine, which trims it and cuts
 * off its first word for ColorizeWord. All colour goes through ColorRange, and a later range
 * covers an earlier one, so the order of the painting steps decides the final look.
 */
#include "editor/scripteditor/script_colouring.h"

#include <algorithm>
#include <cstdlib>

#include "editor/scripteditor/script_box.h"
#include "editor/scripteditor/script_text32.h"
#include "gamedata/script/line_bounds.h"
#include "gamedata/script/script_text.h"
#include "gamedata/script/script_validator.h"
#include "platform/ui/message_box.h"
#include "platform/ui/quoted_text.h"

namespace velna::editor {

namespace sc = script_colour;

namespace {

constexpr size_t npos = std::u32string_view::npos;

int32_t Len(std::u32string_view s) { return static_cast<int32_t>(s.size()); }

// Every place of `word` in `line` (letter case aside), each search going on one
// character after the start of the last one found.
template <class F>
void EachOccurrence(std::u32string_view line, std::u32string_view word, F&& f) {
  for (size_t p = FindNoCase(line, word); p != npos; p = FindNoCase(line, word, p + 1)) f(p);
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The length of the % mark at `p` (0 when it is none).
int32_t MarkLength(std::u32string_view line, size_t p) {
  const std::u32string_view after = line.substr(p + 1);
  // Gives 0 past the end, so a mark cut short by the line's end fails the letter tests.
  auto up = [&](size_t i) { return i < after.size() ? UpperAscii32(after[i]) : U'\0'; };
  // Must come before the single digit: %10 is 3 long, whereas %15 counts only as %1, 2 long.
  if (after.substr(0, 2) == U"10") return 3;
  if (!after.empty() && ((after[0] >= U'1' && after[0] <= U'9') || after[0] == U'@')) return 2;
  if (up(0) == U'M' && up(1) == U'E') return 3;
  if (up(0) == U'H' && up(1) == U'I' && up(2) == U'M') return 4;
  if (up(0) == U'P' || up(0) == U'L') {
    int32_t digits = 0;
    while (static_cast<size_t>(digits) + 1 < after.size() && IsDigit(after[static_cast<size_t>(digits) + 1])) ++digits;
    // %P12 gives 4: the sign, the letter and two digits; a bare %P gives 2.
    return 2 + digits;
  }
  return 0;
}

// Whole-number division's divisor of the progress: length / 100, half to even.
int32_t ProgressStep(int32_t length) {
  int32_t q = length / 100;
  const int32_t r = length % 100;
  // 150 has remainder 50 and an odd quotient, so it gives 2; 250 stays at 2. Lengths up to 50 give
  // 0, which a caller must not divide by.
  if (r > 50 || (r == 50 && q % 2 != 0)) ++q;
  return q;
}

// Colours the line found by a line look-up (untrimmed, its first non-blank and its end).
void ColorizeFoundLine(ScriptBox& box, std::string_view found, int32_t first, int32_t end) {
  const std::string_view line = script::TrimBlanks(found);
  const std::string_view word = line.substr(0, std::min(line.find(' '), line.size()));
  ColorizeWord(box, first, end, script::TrimBlanks(word), line);
}

}  // namespace

void ColorRange(ScriptBox& box, int32_t Start, int32_t Length, uint32_t Colour, bool Bold) {
  const int32_t caret = box.SelStart();
  box.SetColour(Start, Length, Colour, Bold);
  box.SelStart(caret);
  box.TypingBold(false);
}

void ColorizeWord(ScriptBox& box, int32_t LineFirst, int32_t LineEnd, std::string_view Word, std::string_view Line) {
  const std::u32string line = ToU32(Line);
  const std::u32string word = ToU32(Word);
  const std::string upper = script::UpperAscii(Word);
  const int32_t whole = LineEnd - LineFirst;
  // Line must start exactly at LineFirst, or the indexes found in it would land on the wrong
  // characters of the box.
  auto at = [&](size_t p) { return LineFirst + static_cast<int32_t>(p); };

  if (upper == "IF" || upper == "ELSEIF" || upper == "PUTCNT") {
    ColorRange(box, LineFirst, Len(word), sc::Navy, false);
    if (const size_t p = FindNoCase(line, U"THEN"); p != npos) ColorRange(box, at(p), 4, sc::Navy, false);
    if (const size_t p = FindNoCase(line, U"GETCNT"); p != npos) ColorRange(box, at(p), 6, sc::Olive, false);
  } else if (upper == "ENDIF" || upper == "ELSE" || upper == "EXITEVENT" || upper == "CANCEL") {
    ColorRange(box, LineFirst, whole, sc::Navy, false);
  } else if (upper == ";") {
    ColorRange(box, LineFirst, whole, sc::Blue, false);
    ColorRange(box, LineFirst + Len(word) + 1, Len(line) - Len(word), sc::Blue, true);
  } else if (upper == "GOTO") {
    ColorRange(box, LineFirst, whole, sc::Navy, false);
    ColorRange(box, LineFirst + Len(word) + 1, Len(line) - Len(word), sc::Blue, false);
  } else if (!line.empty() && line[0] == U'\'') {
    ColorRange(box, LineFirst, whole, sc::Green, false);
    // Leaving here keeps TRUE, quotes and marks inside a comment green.
    return;
  } else if (upper == "LINKTO") {
    ColorRange(box, LineFirst, Len(word), sc::Navy, false);
  } else if (upper == "SETCNT" || upper == "CNTOPS") {
    ColorRange(box, LineFirst, Len(word), sc::Olive, false);
  }

  EachOccurrence(line, U"TRUE", [&](size_t p) { ColorRange(box, at(p), 4, sc::Navy, false); });
  EachOccurrence(line, U"FALSE", [&](size_t p) { ColorRange(box, at(p), 5, sc::Navy, false); });

  // Quotes in a label or GOTO line keep that line's colours; the marks further down are still
  // painted over them.
  if (upper != ";" && upper != "GOTO") {
    for (size_t q1 = line.find(U'"'); q1 != npos;) {
      const size_t q2 = line.find(U'"', q1 + 1);
      // A quote without a partner keeps its colour: in "a" "b only the first three characters turn
      // light blue.
      if (q2 == npos) break;
      ColorRange(box, at(q1), static_cast<int32_t>(q2 - q1 + 1), sc::LightBlue, false);
      q1 = line.find(U'"', q2 + 1);
    }
  }

  // Painted after the quotes, so a mark inside quoted text shows orange.
  for (size_t p = line.find(U"//"); p != npos; p = line.find(U"//", p + 1)) ColorRange(box, at(p), 2, sc::Orange, false);
  for (size_t p = line.find(U"/@"); p != npos; p = line.find(U"/@", p + 1)) ColorRange(box, at(p), 2, sc::Orange, false);

  for (size_t p = line.find(U'%'); p != npos;) {
    const int32_t n = MarkLength(line, p);
    if (n > 0) {
      ColorRange(box, at(p), n, sc::Orange, false);
      // The search goes on one character past the mark's end.
      p = line.find(U'%', p + static_cast<size_t>(n) + 1);
    } else {
      p = line.find(U'%', p + 1);
    }
  }
}

void ColorizeScript(ScriptBox& box, const std::function<void(const std::string&)>& Caption) {
  box.Hide();
  const std::string text = box.Text();
  script::ScriptLineLocator locator(text);
  const int32_t length = locator.Length();
  const int32_t step = ProgressStep(length);
  int32_t position = 0;
  int32_t countdown = 0;
  while (position != length) {
    if (countdown > 0) {
      --countdown;
    } else {
      // A length of 1000 gives a step of 10, so position 250 reads 25%. Scripts of up to 50
      // characters have step 0 and get no percentage.
      if (step != 0 && Caption) Caption(std::to_string(position / step) + "%");
      // One caption per 31 lines: this one and the 30 that count down.
      countdown = 30;
    }
    int32_t end = 0, start = 0, first = 0;
    const std::string_view found = locator.Find(position, end, start, first);
    ColorizeFoundLine(box, found, first, end);
    position = end + 1;
    // The loop ends only on equality, so a position past the end has to be cut back to the length.
    if (position > length) position = length;
  }
  if (Caption) Caption(std::to_string(length));
  box.Show();
}

void ColorizeLines(ScriptBox& box, int32_t Start, int32_t Length) {
  const int32_t length = box.Length();
  // Positions count from 1: the first character's and the last's.
  const int32_t last = std::min(Start + std::max(Length, 1), length);
  // In a long enough box, Start 4 and Length 3 give positions 5 to 7. A Length of 0 still covers
  // one character, so its line is recoloured.
  int32_t position = std::clamp(Start + 1, 0, length);
  box.Hide();
  for (;;) {
    int32_t end = 0, start = 0, first = 0;
    const std::string found = box.LineBounds(position, end, start, first);
    // ColorizeWord only adds colours, so the old ones must be wiped first, over the whole line and
    // not just from its first non-blank.
    ColorRange(box, start, end - start, sc::Black, false);
    ColorizeFoundLine(box, found, first, end);
    position = end + 1;
    if (position > last || position > length) break;
  }
  box.Show();
}

bool CheckScript(ScriptBox& box, ui::MessageBoxService& boxes) {
  std::vector<int32_t> depths;
  int32_t start = 0, end = 0;
  const int16_t code = script::ValidateScript(box.Text(), depths, start, end);
  if (code == script::kScriptOk) return true;
  // Select before building the message: the quoted text is read back from this selection.
  box.SelStart(start);
  box.SelLength(std::abs(end - start));
  // Other failing codes select the place and return false without a message.
  if (code >= 1 && code <= 9) {
    std::string text = "스크립트 오류입니다 : \r\n\r\n" + std::string(script::ScriptCheckText(code));
    if (code == script::kScriptUnknownCommand || code == script::kScriptBadArguments)
      text += ui::QuotedText(script::TrimBlanks(box.SelText()));
    boxes.Show(text, ui::MsgIcon::Critical, ui::MsgButtons::Ok, "SET");
  }
  box.SetFocus();
  return false;
}

}  // namespace velna::editor
