#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/scripteditor/edit_set_layout.h"
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"

class QWidget;

namespace velna::editor {

class EditorContext;
class ScriptBox;

// The script editor: one event's name, description and SET script. frmSET opens it with
// the mode in Tag ("1" new, "2" the selected event; "D" while it is placed at loading);
// accept writes the event into frmSET's working list and row and hides the window.
class frmEditSET : public Form {
 public:
  explicit frmEditSET(EditorContext& ctx);
  ~frmEditSET() override;

  TextBox txtEventName{"txtEventName"};
  TextBox txtEventDesc{"txtEventDesc"};  // its Tag is the coloured marker ("" colour at activation)
  TextBox txtTriggerName{"txtTriggerName"};
  TextBox txtTriggerDesc{"txtTriggerDesc"};
  Label lblStartEvent1{"lblStartEvent1"};
  Label lblLine{"lblLine"};
  Label lblEndEvent{"lblEndEvent"};
  CommandButton cmdHelp{"cmdHelp"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};
  CommandButton cmdCharImage{"cmdCharImage"};
  CommandButton cmdInsertNPC{"cmdInsertNPC"};
  CommandButton cmdInsertMP3{"cmdInsertMP3"};
  CommandButton cmdInsertSkill{"cmdInsertSkill"};
  CommandButton cmdInsertMapPos{"cmdInsertMapPos"};
  CommandButton cmdInsertMIDI{"cmdInsertMIDI"};
  CommandButton cmdInsertWave{"cmdInsertWave"};
  CommandButton cmdInsertTrigger{"cmdInsertTrigger"};
  CommandButton cmdInsrtItem{"cmdInsrtItem"};
  CommandButton cmdInsertFace{"cmdInsertFace"};
  CommandButton cmdInsertCounter{"cmdInsertCounter"};
  CommandButton cmdInsertPos{"cmdInsertPos"};
  CheckBox chkAutoComplete{"chkAutoComplete"};
  // The shortcut texts of F1..F12 (index 0..11) and their key labels.
  std::array<std::unique_ptr<TextBox>, 12> txtF;
  std::array<std::unique_ptr<Label>, 12> lblShotCut;

  // The script box: the window's own Qt box unless a test put another in.
  ScriptBox& txtTrigger() { return *box_; }
  void UseScriptBox(ScriptBox& box);

  // Colour of the two description lines (black or dark red).
  uint32_t DescriptionColour = 0;

  // The caret's line as the last key-down read it.
  std::string CurrentLine;
  int32_t LineStart = 0;
  int32_t LineEnd = 0;
  std::string CurrentIndent;
  int32_t IndentEnd = 0;
  // The caret's line as the last key-up parsed it.
  std::string ParsedLine;
  std::string LineCommand;
  std::vector<std::string> LineArgs;
  int32_t LineArgCount = 0;
  std::string LineFunction;
  std::string LineOperator;
  // What was typed since the anchor: the candidate macro name.
  std::string TypedText;
  int32_t TypedStart = 0;
  bool CaretInIndent = false;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Resize() override;
  void Form_Unload(bool& Cancel) override;

  void cmdAccept_Click();
  void cmdCancel_Click();
  void cmdHelp_Click();
  void cmdInsertTrigger_Click();
  void ReadCurrentLine();
  void UpdateLineCounter();
  bool UpdateAcceptButton();
  void txtEventName_Change();

  void txtTrigger_KeyDown(int16_t& KeyCode, int16_t Shift);
  void txtTrigger_KeyPress(int32_t& KeyAscii);
  void txtTrigger_KeyUp(int16_t KeyCode, int16_t Shift);
  void txtTrigger_MouseUp();
  void txtTrigger_Change();
  void txtTrigger_Pasted(int32_t Start, int32_t Length);
  void ShowKeywordHelp(const std::string& Word, bool IsFunction);

  // The places the last layout gave (pixels).
  const ControlPlaces& Places() const { return places_; }

 private:
  void MakeWidgets();
  void ApplyPlaces();
  void ExpandMacro(int16_t KeyCode, int16_t Shift);
  void DescribeLine();
  // First: the first non-blank character of the caret's line.
  void CorrectSpelling(int32_t first);
  // The text change of the key-up handling and the indentation, bracketed by a focus hop.
  void ReplaceRange(int32_t start, int32_t length, const std::string& text);
  bool CheckFieldBytes();

  EditorContext& ctx_;
  ScriptBox* box_ = nullptr;
  ControlPlaces places_;
  std::map<std::string, QWidget*> widgets_;
  // Help pages read since the last activation: page -> (syntax line, description), none
  // when the page is missing or too short.
  std::map<std::string, std::optional<std::pair<std::string, std::string>>> help_cache_;
  int macro_depth_ = 0;
};

}  // namespace velna::editor
