#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "editor/shell/forms/control_model.h"

namespace velna::editor {

class Toolbar;

// One button of a toolbar, addressed by its Key or its position (from 1, separators
// counted). Value 1 shows it pressed.
class ToolbarButton {
 public:
  ToolbarButton(Toolbar& owner, int16_t index, std::string key, std::string tooltip, bool separator)
      : Index(index), Key(std::move(key)), ToolTipText(std::move(tooltip)), Separator(separator), owner_(&owner) {}

  const int16_t Index;
  const std::string Key;
  const std::string ToolTipText;
  const bool Separator;

  bool Enabled() const { return enabled_; }
  void Enabled(bool v);
  bool Visible() const { return visible_; }
  void Visible(bool v);
  int16_t Value() const { return value_; }
  void Value(int16_t v);

 private:
  Toolbar* owner_;
  bool enabled_ = true;
  bool visible_ = true;
  int16_t value_ = 0;
};

class Toolbar : public ControlModel {
 public:
  using ControlModel::ControlModel;

  ToolbarButton& AddButton(std::string key, std::string tooltip = {});
  ToolbarButton& AddSeparator();
  int16_t Count() const { return static_cast<int16_t>(buttons_.size()); }
  // From 1; nullptr outside.
  ToolbarButton* Buttons(int16_t index);
  // nullptr for a key the toolbar does not have.
  ToolbarButton* Button(std::string_view key);
  // Enables or disables the button of `key`, if the toolbar has one.
  void EnableButton(std::string_view key, bool on);
  const std::deque<ToolbarButton>& All() const { return buttons_; }

  std::function<void(ToolbarButton&)> ButtonClick;
  // The user clicked the button: its handler runs while the bar and the button are enabled.
  void UserClick(int16_t index);
  // Shows the model again in the widget (after the toolkit changed a button's look itself).
  void Resync() { Notify(); }

 private:
  friend class ToolbarButton;
  void ButtonChanged() { Notify(); }
  std::deque<ToolbarButton> buttons_;
};

}  // namespace velna::editor
