#pragma once
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace velna::editor {

class Form;
class FormKit;

enum class ModalResult {
  Closed,          // shown modally until it hid
  AlreadyVisible,  // the form is on screen already and cannot be shown modally
};

// Shows a form modally: loads it, shows it over its owner and returns when the form hides.
class ModalHost {
 public:
  virtual ~ModalHost() = default;
  virtual ModalResult ShowModal(Form& form, Form* owner) = 0;
};

// The real one: a nested Qt event loop, left when the form hides or the program ends (the
// end is rethrown once the loop is back).
class QtModalHost final : public ModalHost {
 public:
  // The kit is the editor's; the program gives it once the editor is made.
  void SetKit(FormKit& kit) { kit_ = &kit; }
  ModalResult ShowModal(Form& form, Form* owner) override;

 private:
  FormKit* kit_ = nullptr;
};

class UnexpectedModalForm : public std::exception {
 public:
  explicit UnexpectedModalForm(std::string what) : what_(std::move(what)) {}
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::string what_;
};

// Test double: each modal show takes the next scripted step for that form, which plays the
// author (fills controls, sets the Tag, hides the form). A show with no step, a step for
// another form, or a form still shown after its step throws UnexpectedModalForm.
class ScriptedModalHost final : public ModalHost {
 public:
  using Step = std::function<void(Form&)>;
  void Expect(std::string form_name, Step step) { steps_.push_back({std::move(form_name), std::move(step)}); }
  ModalResult ShowModal(Form& form, Form* owner) override;
  size_t Pending() const { return steps_.size(); }
  const std::vector<std::string>& Shown() const { return shown_; }

 private:
  struct Scripted {
    std::string form;
    Step step;
  };
  std::deque<Scripted> steps_;
  std::vector<std::string> shown_;
};

}  // namespace velna::editor
