/*
 * Plays scripted message boxes. Each box is recorded first, so one that ends in a throw still
 * shows in the record; then the pending step runs, and the oldest queued answer is returned.
 */
#include "platform/ui/message_box.h"

#include <utility>

namespace velna::ui {

MsgAnswer ScriptedMessageBoxes::ShowBox(std::string_view title, std::string_view text,
                                        MsgIcon icon, MsgButtons buttons) {
  return ShowBoxWithDefault(title, text, icon, buttons, MsgDefault::Button1);
}

MsgAnswer ScriptedMessageBoxes::ShowBoxWithDefault(std::string_view title, std::string_view text,
                                                   MsgIcon icon, MsgButtons buttons,
                                                   MsgDefault default_button) {
  shown_.push_back({std::string(title), std::string(text), icon, buttons, default_button, EndCode()});
  // Emptied before it runs, so a box shown by the step itself does not run it again.
  if (meanwhile_) std::exchange(meanwhile_, nullptr)();
  if (answers_.empty()) throw UnexpectedMessageBox(std::string(text));
  MsgAnswer a = answers_.front();
  answers_.pop_front();
  return a;
}

}  // namespace velna::ui
