#include "platform/ui/message_box.h"

namespace velna::ui {

MsgAnswer ScriptedMessageBoxes::ShowBox(std::string_view title, std::string_view text,
                                        MsgIcon icon, MsgButtons buttons) {
  shown_.push_back({std::string(title), std::string(text), icon, buttons});
  if (answers_.empty()) throw UnexpectedMessageBox(std::string(text));
  MsgAnswer a = answers_.front();
  answers_.pop_front();
  return a;
}

}  // namespace velna::ui
