#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velna::editor {

// What every window control has for the forms' code: its name, the Tag the code keeps
// answers in, and whether it is enabled and shown. The models hold no widget: a binder
// (qt_binders.h) mirrors every change into the Qt widget and feeds the user's actions back.
class ControlModel {
 public:
  explicit ControlModel(std::string name = {}) : Name(std::move(name)) {}
  virtual ~ControlModel() = default;
  ControlModel(const ControlModel&) = delete;
  ControlModel& operator=(const ControlModel&) = delete;

  std::string Name;
  std::string Tag;

  bool Enabled() const { return enabled_; }
  void Enabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    Notify();
  }
  bool Visible() const { return visible_; }
  void Visible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    Notify();
  }

  // Set by the binder: called after every change of the model.
  std::function<void()> Changed;
  // Kept by the binder for as long as the model lives; its end disconnects the widget.
  std::shared_ptr<void> Binding;

 protected:
  void Notify() {
    if (Changed) Changed();
  }

 private:
  bool enabled_ = true;
  bool visible_ = true;
};

// A caption and nothing else to do.
class Label : public ControlModel {
 public:
  using ControlModel::ControlModel;
  const std::string& Caption() const { return caption_; }
  void Caption(std::string v) {
    caption_ = std::move(v);
    Notify();
  }
  // The text colour, an RGB long (red in the low byte).
  uint32_t ForeColor() const { return fore_color_; }
  void ForeColor(uint32_t v) {
    fore_color_ = v;
    Notify();
  }

 private:
  std::string caption_;
  uint32_t fore_color_ = 0;
};

class TextBox : public ControlModel {
 public:
  using ControlModel::ControlModel;
  const std::string& Text() const { return text_; }
  // Setting the text by code raises Change as typing does.
  void Text(std::string v) {
    if (v == text_) return;
    text_ = std::move(v);
    Notify();
    if (Change) Change();
  }
  // The user typed: the text is the widget's already.
  void UserText(std::string v) {
    text_ = std::move(v);
    if (Change) Change();
  }
  std::function<void()> Change;

 private:
  std::string text_;
};

// Value: 0 unchecked, 1 checked, 2 greyed. Setting it raises Click as a click does.
class CheckBox : public ControlModel {
 public:
  using ControlModel::ControlModel;
  int16_t Value() const { return value_; }
  void Value(int16_t v) {
    if (v == value_) return;
    value_ = v;
    Notify();
    if (Click) Click();
  }
  const std::string& Caption() const { return caption_; }
  void Caption(std::string v) {
    caption_ = std::move(v);
    Notify();
  }
  std::function<void()> Click;

 private:
  int16_t value_ = 0;
  std::string caption_;
};

// One of a group of options: setting it by code or by a click raises Click and clears the
// other options of its group (`Group`, kept by the form, itself included).
class OptionButton : public ControlModel {
 public:
  using ControlModel::ControlModel;
  bool Value() const { return value_; }
  void Value(bool v) {
    if (v == value_) return;
    value_ = v;
    Notify();
    if (!v) return;
    for (OptionButton* other : Group)
      if (other != this) other->Value(false);
    if (Click) Click();
  }
  const std::string& Caption() const { return caption_; }
  void Caption(std::string v) {
    caption_ = std::move(v);
    Notify();
  }
  std::vector<OptionButton*> Group;
  std::function<void()> Click;

 private:
  bool value_ = false;
  std::string caption_;
};

class CommandButton : public ControlModel {
 public:
  using ControlModel::ControlModel;
  const std::string& Caption() const { return caption_; }
  void Caption(std::string v) {
    caption_ = std::move(v);
    Notify();
  }
  // The face colour, an RGB long (red in the low byte); -1: the style's own face.
  int32_t BackColor() const { return back_color_; }
  void BackColor(int32_t v) {
    back_color_ = v;
    Notify();
  }
  // The handler; the user's click runs it only while the button is enabled.
  std::function<void()> Click;
  void UserClick() {
    if (Enabled() && Click) Click();
  }

 private:
  std::string caption_;
  int32_t back_color_ = -1;
};

// A captioned frame around other controls; disabling it disables what it holds on screen.
class FrameControl : public ControlModel {
 public:
  using ControlModel::ControlModel;
  const std::string& Caption() const { return caption_; }
  void Caption(std::string v) {
    caption_ = std::move(v);
    Notify();
  }

 private:
  std::string caption_;
};

}  // namespace velna::editor
