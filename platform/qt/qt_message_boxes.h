#pragma once
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/message_box.h"

namespace velna::qt {

// Message boxes as Qt dialogues with the buttons labelled as the system's Korean boxes
// label them, over the window the owner function names (the active window when it gives
// none). Line breaks may be written CR LF.
class QtMessageBoxes : public ui::MessageBoxService {
 public:
  explicit QtMessageBoxes(std::string program_title, std::function<QWidget*()> owner = {})
      : MessageBoxService(std::move(program_title)), owner_(std::move(owner)) {}

 protected:
  ui::MsgAnswer ShowBox(std::string_view title, std::string_view text, ui::MsgIcon icon,
                        ui::MsgButtons buttons) override;
  ui::MsgAnswer ShowBoxWithDefault(std::string_view title, std::string_view text, ui::MsgIcon icon,
                                   ui::MsgButtons buttons, ui::MsgDefault default_button) override;

 private:
  std::function<QWidget*()> owner_;
};

// The box's text as Qt shows it: CR LF and lone CR become line feeds.
QString BoxText(std::string_view text);

}  // namespace velna::qt
