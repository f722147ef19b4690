#pragma once
#include <deque>
#include <string>

#include "platform/ui/message_box.h"

namespace velna::install {

// Boxes answered from a list instead of the user: for running the program under a test. The
// list is the text of PACKAGER_ANSWERS, answers separated by ",": ok, cancel, yes, no, abort,
// retry, ignore. Each box is written to standard error as one line, "box: " + title + " | " +
// text, line breaks written as "\n"; a box with no answer left gets the answer of its Escape
// key (OK, No or Cancel) and the line says so.
class AnsweredMessageBoxes final : public ui::MessageBoxService {
 public:
  AnsweredMessageBoxes(std::string program_title, const std::string& answers);

 protected:
  ui::MsgAnswer ShowBox(std::string_view title, std::string_view text, ui::MsgIcon icon,
                        ui::MsgButtons buttons) override;

 private:
  std::deque<ui::MsgAnswer> answers_;
};

}  // namespace velna::install
