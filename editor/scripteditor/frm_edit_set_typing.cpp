// The typing assistance of the script box: shortcut keys, Tab, the line check and
// indentation at Enter, the description of the caret's line, spelling and macros.
#include <QLineEdit>
#include <algorithm>
#include <optional>

#include "editor/scripteditor/frm_edit_set.h"
#include "editor/scripteditor/script_box.h"
#include "editor/scripteditor/script_colouring.h"
#include "editor/scripteditor/script_text32.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/files/text_lines.h"
#include "editor/shell/macros_tips.h"
#include "gamedata/script/command_params.h"
#include "gamedata/script/help_files.h"
#include "gamedata/script/script_line.h"
#include "gamedata/script/script_text.h"
#include "platform/fs/bounded_read.h"
#include "platform/fs/files.h"
#include "platform/input/vk_codes.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

namespace vk = input::vk;
using script::UpperAscii;

// Upper bound on replacements set off by one key. ExpandMacro runs the key-up handling again after
// each one, so a macro leading back to itself would otherwise never end.
constexpr int kMaxMacroExpansions = 16;

// Commands whose line is judged by the function it names instead of by the command itself. Case
// and surrounding blanks do not matter.
bool IsCondition(std::string_view command) {
  const std::string c = UpperAscii(script::TrimBlanks(command));
  return c == "IF" || c == "ELSEIF" || c == "PUTCNT";
}

// Cuts at the first blank only: "Abc (x)" gives "Abc", but "Abc(x)" stays whole. Text starting
// with a blank gives an empty word.
std::string FirstWord(std::string_view s) {
  const size_t blank = s.find(' ');
  return std::string(script::TrimBlanks(blank == std::string_view::npos ? s : s.substr(0, blank)));
}

// Length in characters, the unit of the box's positions; size() would count bytes and go wrong
// after Hangul.
int32_t Chars(std::string_view s) { return script::CharLength(s); }

}  // namespace

// Start and length are in characters. The caret is moved by this, so callers that must keep it
// save it first and set it again.
void frmEditSET::ReplaceRange(int32_t start, int32_t length, const std::string& text) {
  ScriptBox& box = txtTrigger();
  box.SelStart(start);
  box.SelLength(length);
  box.ReplaceSelection(text);
  box.SetFocus();
}

void frmEditSET::txtTrigger_Change() {
  // Any change counts its lines again: a paste from the box's menu comes with no key.
  UpdateLineCounter();
  const int32_t caret = txtTrigger().SelStart();
  const int32_t d = caret - TypedStart;
  // Typing on extends the text: with the anchor at 10 and the caret at 13, TypedText is the three
  // characters between. A caret at or before the anchor, or an anchor below 1, starts afresh at
  // the caret.
  if (TypedStart < 1 || d < 1) {
    TypedText.clear();
    TypedStart = caret;
  } else {
    TypedText = txtTrigger().TextRange(TypedStart, d);
  }
}

void frmEditSET::txtTrigger_Pasted(int32_t Start, int32_t Length) {
  // A paste has no key-up of its own: its lines are coloured and counted here, the caret
  // behind what came in.
  ColorizeLines(txtTrigger(), Start, Length);
  UpdateLineCounter();
  // Pasted text does not count as typed, so it cannot become part of a macro name.
  TypedText.clear();
  TypedStart = txtTrigger().SelStart();
}

void frmEditSET::txtTrigger_KeyDown(int16_t& KeyCode, int16_t /*Shift*/) {
  // Read before the key changes the text: Enter relies on these bounds, and key-up compares the
  // caret with them.
  ReadCurrentLine();
  UpdateLineCounter();
  // The codes of F1 to F12 follow one another, so F5 gives index 4 and inserts the text of
  // txtF[4].
  if (KeyCode >= vk::F1 && KeyCode < vk::F1 + 12) txtTrigger().ReplaceSelection(txtF[static_cast<size_t>(KeyCode - vk::F1)]->Text());
}

// Setting KeyAscii to 0 keeps the box from handling the key itself. Tab and Enter are replaced by
// this method's own edits.
void frmEditSET::txtTrigger_KeyPress(int32_t& KeyAscii) {
  ScriptBox& box = txtTrigger();
  if (KeyAscii == 9) {
    // Indents are measured in blanks alone, so four blanks go in instead of a tab character.
    box.ReplaceSelection("    ");
    KeyAscii = 0;
    TypedText.clear();
    TypedStart = box.SelStart();
    int32_t first = 0;
    ParsedLine = box.LineBounds(box.SelStart(), LineEnd, LineStart, first);
  } else if (KeyAscii == 13) {
    // Cleared before the checks, so a refused line is not broken; an accepted one gets its line
    // break further down. The checks use the command, function and arguments parsed at the last
    // key-up.
    KeyAscii = 0;
    const bool condition = IsCondition(LineCommand);
    const std::string command = UpperAscii(script::TrimBlanks(LineCommand));
    // Blank lines, comments, ELSE and ENDIF pass without a check.
    const bool unchecked = !condition && (command.empty() || command[0] == '\'' || command == "ELSE" || command == "ENDIF");
    int16_t r = script::kParamsAccepted;
    if (!unchecked) {
      // Views into LineArgs, which must stay unchanged until the call below returns.
      const std::vector<std::string_view> args(LineArgs.begin(), LineArgs.end());
      r = script::CheckCommandParamViews(condition ? LineFunction : LineCommand, LineArgCount, args);
    }
    auto refuse = [this](const std::string& text) {
      ctx_.Boxes().Show("스크립트 오류입니다 : \r\n\r\n" + text, ui::MsgIcon::Critical, ui::MsgButtons::Ok, "SET");
    };
    // These three results stop the line; any other lets it go on.
    if (r == script::kParamsUnknownWord || r == script::kParamsBadType || r == script::kParamsTooFew) {
      refuse(r == script::kParamsUnknownWord ? "If 트리거에 비교를 행할 함수가 지정되지 않았습니다."
             : r == script::kParamsBadType   ? "자료형이 잘못되었습니다"
                                             : "필수 인수의 갯수가 모자랍니다");
      ColorRange(box, LineStart, std::abs(LineEnd - LineStart), script_colour::Red, false);
      return;
    }
    // PUTCNT is a condition for the parameter check but needs neither a comparison nor Then.
    if (command == "IF" || command == "ELSEIF") {
      if (LineOperator.empty()) {
        refuse("비교 연산이 없습니다");
        box.SelStart(LineStart);
        box.SelLength(LineEnd - LineStart - 1);
        return;
      }
      // Then has to be the last word in any case of letters; blanks behind it are ignored.
      const std::string t = UpperAscii(script::TrimBlanks(ParsedLine));
      if (!t.ends_with("THEN")) {
        refuse("Then 이 없습니다.");
        box.SelStart(LineStart);
        box.SelLength(LineEnd - LineStart);
        return;
      }
    }
    box.Hide();
    // Black first, which removes the red of an earlier refusal; the command's colours go on top.
    // The box is hidden meanwhile so the steps are not seen.
    ColorRange(box, LineStart, std::abs(LineEnd - LineStart), script_colour::Black, false);
    // Blanks are one byte each.
    const auto blanks = static_cast<int32_t>(std::min(ParsedLine.find_first_not_of(' '), ParsedLine.size()));
    ColorizeWord(box, LineStart + blanks, LineEnd, LineCommand, script::TrimBlanks(ParsedLine));
    box.Show();
    // The new line is indented as the old one, as far as the caret.
    const int32_t caret = box.SelStart();
    const std::string before = box.TextRange(LineStart, std::max(0, caret - LineStart));
    // Counts blanks only up to the caret: behind four blanks and a word the new line gets four,
    // but with the caret at column 2 of that indent it gets two.
    box.ReplaceSelection("\r\n" + std::string(std::min(before.find_first_not_of(' '), before.size()), ' '));
    box.SetFocus();
  } else if (KeyAscii == 8) {
    if (!TypedText.empty()) {
      // Shortened as UTF-32 because a Hangul syllable is several bytes in UTF-8 and has to go as a
      // whole.
      std::u32string t = ToU32(TypedText);
      t.pop_back();
      TypedText = FromU32(t);
    }
  }
  box.TypingBold(false);
}

// A click may put the caret on another line, so that line is parsed and described as after a key;
// code 0 sets off no key-specific step.
void frmEditSET::txtTrigger_MouseUp() { txtTrigger_KeyUp(0, 0); }

// Shows the syntax and explanation of a keyword from its help page. A page that is missing or too
// short is cached as empty, so the disk is not searched again at every key until the next
// activation.
void frmEditSET::ShowKeywordHelp(const std::string& Word, bool IsFunction) {
  const std::string page = IsFunction ? script::FunctionHelpFile(script::TrimBlanks(Word)) : script::CommandHelpFile(script::TrimBlanks(Word));
  auto it = help_cache_.find(page);
  if (it == help_cache_.end()) {
    std::optional<std::pair<std::string, std::string>> lines;
    if (const auto path = script::HelpPagePath(ctx_.Game(), page)) {
      // The syntax and the explanation are the page's first lines: its head holds them.
      if (const auto head = fs::ReadFileHead(*path, 64 * 1024); head.Ok()) {
        const auto all = SplitTextLines(head.Bytes);
        size_t i = 0;
        while (i < all.size() && all[i].empty()) ++i;
        // Two lines must remain after the leading empty ones: "", "syntax", "text" gives i = 1,
        // and since 2 < 3 both are taken.
        if (i + 1 < all.size()) lines.emplace(all[i], all[i + 1]);
      }
    }
    it = help_cache_.emplace(page, std::move(lines)).first;
  }
  if (!it->second) {
    // CorrectSpelling recognises this text by its first word and then leaves the line alone, as
    // there is no proper spelling to take.
    txtTriggerName.Text("도움말 파일이 없습니다 :" + GameFileName(ctx_, ctx_.EditorFolder() / "helps" / page));
    txtTriggerDesc.Text("설명을 볼 수 없습니다");
    cmdHelp.Enabled(false);
    return;
  }
  txtTriggerName.Text(it->second->first);
  txtTriggerDesc.Text(it->second->second);
  cmdHelp.Tag = page;
  cmdHelp.Enabled(true);
}

// Fills the two help lines for the line just parsed, in dark red if its command or function is
// unknown. CorrectSpelling reads the result from txtTriggerName, so this has to run before it.
void frmEditSET::DescribeLine() {
  auto colour = [this](uint32_t c) {
    DescriptionColour = c;
    const QString sheet = c == script_colour::Black ? QStringLiteral("QLineEdit { background: #ffffe1; color: #000000; }")
                                                    : QStringLiteral("QLineEdit { background: #ffffe1; color: #800000; }");
    for (const char* name : {"txtTriggerName", "txtTriggerDesc"})
      // Setting a sheet polishes the widget again, even the same sheet: not on every key.
      if (auto* w = widgets_[name]; w && w->styleSheet() != sheet) w->setStyleSheet(sheet);
  };
  if (script::TrimBlanks(ParsedLine).empty()) {
    colour(script_colour::Black);
    txtTriggerName.Text("(빈줄)");
    txtTriggerDesc.Text("이 행은 실행시 무시될 것입니다.");
    cmdHelp.Tag = "set.txt";
    return;
  }
  if (script::CommandHelpFile(LineCommand).empty()) {
    colour(script_colour::DarkRed);
    txtTriggerName.Text("잘못된 트리거 :『" + std::string(script::TrimBlanks(ParsedLine)) + "』");
    txtTriggerDesc.Text("등록되어 있지 않은 트리거입니다 실행시키면 이 행에서 이르러서 오류가 발생할 것입니다.");
    cmdHelp.Tag = "set.txt";
    return;
  }
  // Once a condition names a function, the function's help is more use than the command's. Until
  // then the command's own page is shown below.
  if (IsCondition(LineCommand) && !LineFunction.empty()) {
    if (script::FunctionHelpFile(LineFunction).empty()) {
      colour(script_colour::DarkRed);
      txtTriggerName.Text("잘못된 함수 :『" + std::string(script::TrimBlanks(LineFunction)) + "』");
      txtTriggerDesc.Text("등록되어 있지 않은 함수입니다 비교식을 수행할 수 없습니다.");
      return;
    }
    colour(script_colour::Black);
    ShowKeywordHelp(LineFunction, true);
    return;
  }
  colour(script_colour::Black);
  ShowKeywordHelp(LineCommand, false);
}

// Gives a known command or function the upper and lower case of its help page. Only words equal
// apart from case are replaced, so no length or later position changes.
void frmEditSET::CorrectSpelling(int32_t first) {
  ScriptBox& box = txtTrigger();
  // A selection (select all, a drag, Shift and an arrow) is the author's next copy or
  // delete: respelling a word would drop it.
  if (box.SelLength() > 0) return;
  const std::string name = txtTriggerName.Text();
  if (name.starts_with("도움말") || name == "(빈줄)") return;
  const std::string_view t = script::TrimBlanks(ParsedLine);
  if (t.empty() || t[0] == '\'' || script::CommandHelpFile(LineCommand).empty()) return;
  const std::string upper_line = UpperAscii(t);
  const std::string command = UpperAscii(script::TrimBlanks(LineCommand));
  if (LineFunction.empty()) {
    // A keyword just typed before the caret takes its spelling.
    auto keyword = [&](std::string_view proper) {
      // Works only with the caret right behind the word: for "elseif" ending at caret 6,
      // characters 0 to 5 are compared and replaced.
      const int32_t caret = box.SelStart();
      const int32_t n = Chars(proper);
      if (caret < n || UpperAscii(box.TextRange(caret - n, n)) != UpperAscii(proper)) return;
      ReplaceRange(caret - n, n, std::string(proper));
    };
    // The longer words come first, since both ELSEIF and ENDIF contain IF.
    if (upper_line.find("ELSEIF") != std::string::npos) {
      if (command == "ELSEIF" && t != "ElseIf") keyword("ElseIf");
    } else if (upper_line.find("ENDIF") != std::string::npos) {
      if (command == "ENDIF" && t != "EndIf") keyword("EndIf");
    } else if (upper_line.find("IF") != std::string::npos) {
      // Any line holding "IF" ends the cases here, so its command word keeps the typed spelling.
      if (command == "IF" && t != "If") keyword("If");
    } else if (upper_line == "ELSE") {
      if (t != "Else") keyword("Else");
    } else {
      // The syntax line begins with the command in its proper spelling, so its first word serves
      // as the model.
      const std::string canonical = FirstWord(name);
      const std::string typed = FirstWord(t);
      if (canonical != typed && UpperAscii(canonical) == UpperAscii(typed)) {
        // Same length: the caret stays where the author left it (after a macro too).
        const int32_t caret = box.SelStart();
        ReplaceRange(first, Chars(canonical), canonical);
        box.SelStart(caret);
      }
    }
    // With a known command, what was typed so far is no macro name, so the anchor moves to the
    // caret. The early returns above keep TypedText, which lets ExpandMacro still look up an
    // unknown word.
    TypedStart = box.SelStart();
    TypedText.clear();
    return;
  }
  if (name.starts_with("잘못된")) return;
  // The function's name: after the first word and exactly one blank, up to a blank or "(".
  const size_t blank = t.find(' ');
  if (blank == std::string_view::npos || blank + 1 >= t.size() || t[blank + 1] == ' ') return;
  const std::string_view rest = t.substr(blank + 1);
  const std::string typed(rest.substr(0, std::min(rest.find(' '), rest.find('('))));
  const size_t paren = name.find('(');
  if (paren != std::string::npos) {
    const std::string_view head = script::TrimBlanks(std::string_view(name).substr(0, paren + 1));
    if (head.size() >= 2) {
      const std::u32string h = ToU32(head);
      // Drops the character before the name and the parenthesis after it: "#Abc(" has five
      // characters, and the three from index 1 are "Abc". The size test above keeps the
      // subtraction from going below zero.
      const std::string canonical = FromU32(h.substr(1, h.size() - 2));
      if (!canonical.empty() && canonical != typed && UpperAscii(canonical) == UpperAscii(typed)) {
        // For "If abc(1)" with first = 20 the blank is at 2, so the name starts at 20 + 3 = 23.
        const int32_t at = first + Chars(t.substr(0, blank + 1));
        const int32_t caret = box.SelStart();
        ReplaceRange(at, Chars(typed), canonical);
        box.SelStart(caret);
      }
    }
  }
  TypedStart = box.SelStart();
  TypedText.clear();
}

// Replaces the word typed since the anchor by its macro text when Space is released. Whether or
// not a macro was found, the anchor then moves to the caret and the next word starts afresh.
void frmEditSET::ExpandMacro(int16_t KeyCode, int16_t Shift) {
  ScriptBox& box = txtTrigger();
  std::string body = GetMacroBody(ctx_, script::TrimBlanks(TypedText));
  if (!body.empty() && (body.back() == '~' || body.back() == '|')) body.pop_back();
  if (chkAutoComplete.Value() == 1 && !body.empty() && macro_depth_ < kMaxMacroExpansions) {
    const int32_t caret = box.SelStart();
    if (caret >= 1) {
      // The character before the caret goes first, then the word. With the anchor at 10 and "abc "
      // typed, the caret is at 14: position 13 is deleted, then three characters from 10 give way
      // to the body.
      ReplaceRange(caret - 1, 1, "");
      const int32_t end = box.SelStart();
      ReplaceRange(TypedStart, std::max(0, end - TypedStart), body);
      ++macro_depth_;
      // The inserted text needs parsing and describing too, and may itself end in a macro name;
      // macro_depth_ bounds this recursion.
      txtTrigger_KeyUp(KeyCode, Shift);
      --macro_depth_;
    }
  }
  TypedText.clear();
  TypedStart = box.SelStart();
}

// Parses the caret's line into the fields that the next Enter checks, describes it, corrects its
// spelling and then looks at the key itself. Macros come last because they need TypedText as the
// spelling step left it.
void frmEditSET::txtTrigger_KeyUp(int16_t KeyCode, int16_t Shift) {
  if (!isEnabled()) return;
  ScriptBox& box = txtTrigger();
  const int32_t caret = box.SelStart();
  // LineStart and IndentEnd date from before the key took effect, unlike the local bounds read
  // below.
  CaretInIndent = (caret - LineStart) < IndentEnd;
  UpdateLineCounter();
  int32_t end = 0, start = 0, first = 0;
  ParsedLine = box.LineBounds(caret, end, start, first);
  script::ParsedLine parsed;
  script::ParseScriptLine(ParsedLine, parsed);
  LineCommand = std::move(parsed.Word);
  LineArgs = std::move(parsed.Args);
  LineArgCount = parsed.ArgCount;
  LineOperator = std::move(parsed.Operator);
  LineFunction = std::move(parsed.FunctionName);

  DescribeLine();
  CorrectSpelling(first);

  if (KeyCode == vk::Return || KeyCode == vk::Down || KeyCode == vk::Up || KeyCode == vk::Left ||
      KeyCode == vk::Right || KeyCode == vk::End || KeyCode == vk::Home || KeyCode == vk::Delete) {
    // These keys move the caret or remove text ahead of it, so the word being typed ends and a new
    // one begins at the caret.
    TypedText.clear();
    TypedStart = box.SelStart();
  } else if (KeyCode == vk::Back && TypedText.empty()) {
    // Deleting back past the anchor takes the anchor along, so it never lies behind the caret.
    TypedStart = box.SelStart();
  }
  if (KeyCode == vk::Space && LineCommand != "'") ExpandMacro(KeyCode, Shift);
  if (KeyCode == vk::Return && !CaretInIndent && box.SelLength() == 0) box.SetFocus();
}

}  // namespace velna::editor
