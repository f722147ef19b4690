#pragma once
#include <string>
#include <string_view>

#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"

namespace velna::editor {

class EditorContext;

// The one-line question of the experience table's Modify: a prompt, an answer box, OK and
// Cancel. Tag "OK" after OK; Cancel and the close box leave it empty.
class frmExpInput : public Form {
 public:
  explicit frmExpInput(EditorContext& ctx);
  Label lblPrompt{"lblPrompt"};
  TextBox txtAnswer{"txtAnswer"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};
};

// The answer; empty when cancelled.
std::string AskExpValue(EditorContext& ctx, Form& Owner, std::string_view Prompt, std::string_view Title,
                        std::string_view Default);

}  // namespace velna::editor
