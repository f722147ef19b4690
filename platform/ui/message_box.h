#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velna::ui {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
// Values as the window toolkit returns them, so stored answers keep their meaning.
enum class MsgAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
// Which button Enter presses: the first (as a box has unless told), the second or the third.
enum class MsgDefault { Button1 = 0, Button2 = 1, Button3 = 2 };

// A modal message box. An empty title shows the program's own title.
class MessageBoxService {
 public:
  explicit MessageBoxService(std::string program_title) : program_title_(std::move(program_title)) {}
  virtual ~MessageBoxService() = default;

  MsgAnswer Show(std::string_view text, MsgIcon icon = MsgIcon::None,
                 MsgButtons buttons = MsgButtons::Ok, std::string_view title = {},
                 MsgDefault default_button = MsgDefault::Button1) {
    const std::string_view shown_title = title.empty() ? std::string_view(program_title_) : title;
    if (default_button == MsgDefault::Button1) return ShowBox(shown_title, text, icon, buttons);
    return ShowBoxWithDefault(shown_title, text, icon, buttons, default_button);
  }
  // A box after which the program ends with `exit_code` (a failure): an end asked from
  // outside while it is up ends the program with that code too, so a failure reads as one
  // however it ends.
  MsgAnswer ShowBeforeEnd(int exit_code, std::string_view text, MsgIcon icon = MsgIcon::None,
                          MsgButtons buttons = MsgButtons::Ok, std::string_view title = {}) {
    const int outer = end_code_;
    end_code_ = exit_code;
    struct Restore {
      int& code;
      int value;
      ~Restore() { code = value; }
    } restore{end_code_, outer};
    return Show(text, icon, buttons, title);
  }
  const std::string& ProgramTitle() const { return program_title_; }
  // Whether a box shown now can be seen by anyone. Where none can, what a program only tells
  // (its command-line help) is better printed.
  virtual bool CanShow() const { return true; }

 protected:
  // The exit code of an end asked from outside while the box being shown is up: 0 unless
  // it was shown by ShowBeforeEnd.
  int EndCode() const { return end_code_; }

  virtual MsgAnswer ShowBox(std::string_view title, std::string_view text, MsgIcon icon,
                            MsgButtons buttons) = 0;
  // A box whose default is not the first button. Services that cannot move the default
  // show the plain box.
  virtual MsgAnswer ShowBoxWithDefault(std::string_view title, std::string_view text, MsgIcon icon,
                                       MsgButtons buttons, MsgDefault /*default_button*/) {
    return ShowBox(title, text, icon, buttons);
  }

 private:
  std::string program_title_;
  int end_code_ = 0;
};

struct ShownBox {
  std::string title;
  std::string text;
  MsgIcon icon;
  MsgButtons buttons;
  MsgDefault default_button = MsgDefault::Button1;
  int end_code = 0;  // the exit code a signal ends the program with while it is up
};

// Test double: answers from a queue and records every box. A box with no queued answer
// is a fault of the code under test and throws UnexpectedMessageBox.
class ScriptedMessageBoxes final : public MessageBoxService {
 public:
  explicit ScriptedMessageBoxes(std::string program_title = "Kestrovane Games Velna")
      : MessageBoxService(std::move(program_title)) {}

  void Expect(MsgAnswer answer) { answers_.push_back(answer); }
  // Runs `meanwhile` once, as the next box shows: what the box's loop serves while it is up.
  void WhileNextShows(std::function<void()> meanwhile) { meanwhile_ = std::move(meanwhile); }
  const std::vector<ShownBox>& Shown() const { return shown_; }
  size_t Pending() const { return answers_.size(); }
  void SetCanShow(bool can_show) { can_show_ = can_show; }
  bool CanShow() const override { return can_show_; }

 protected:
  MsgAnswer ShowBox(std::string_view title, std::string_view text, MsgIcon icon,
                    MsgButtons buttons) override;
  MsgAnswer ShowBoxWithDefault(std::string_view title, std::string_view text, MsgIcon icon,
                               MsgButtons buttons, MsgDefault default_button) override;

 private:
  std::deque<MsgAnswer> answers_;
  std::vector<ShownBox> shown_;
  std::function<void()> meanwhile_;
  bool can_show_ = true;
};

class UnexpectedMessageBox : public std::exception {
 public:
  explicit UnexpectedMessageBox(std::string text) : what_("unexpected message box: " + text) {}
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::string what_;
};

}  // namespace velna::ui
