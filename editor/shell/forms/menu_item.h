#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/shell/forms/control_model.h"

namespace velna::editor {

// A menu or a menu item. Its Click is the command of an item, or for a menu that holds items
// the handler that runs as it opens. Check marks belong to the code: choosing a checked item
// does not flip its mark, its handler does. Index is the element of a menu array, -1 for a
// plain item.
class MenuItem : public ControlModel {
 public:
  MenuItem(std::string name, std::string caption, int16_t index = -1)
      : ControlModel(std::move(name)), Index(index), caption_(std::move(caption)) {}

  const std::string& Caption() const { return caption_; }
  void Caption(std::string v) {
    caption_ = std::move(v);
    Notify();
  }
  bool Checked() const { return checked_; }
  void Checked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    Notify();
  }

  const int16_t Index;
  bool IsSeparator = false;
  std::string Shortcut;  // as Qt writes it ("Ctrl+N", "Shift+F5"); empty: none

  std::function<void()> Click;
  void RunClick() {
    if (Click) Click();
  }

  std::vector<std::unique_ptr<MenuItem>> Items;
  MenuItem& Add(std::string name, std::string caption, std::string shortcut = {}, int16_t index = -1);
  MenuItem& AddSeparator(bool visible = true);
  // The item of that name (and index) at any depth below this one.
  MenuItem* Find(std::string_view name, int16_t index = -1);

 private:
  std::string caption_;
  bool checked_ = false;
};

}  // namespace velna::editor
