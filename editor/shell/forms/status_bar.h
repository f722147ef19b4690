#pragma once
#include <array>
#include <string>

#include "editor/shell/forms/control_model.h"

namespace velna::editor {

// A status bar of two text panels, numbered from 1 as the forms' code names them.
class StatusBar : public ControlModel {
 public:
  using ControlModel::ControlModel;
  const std::string& Panel(size_t index) const { return panels_.at(index - 1); }
  void Panel(size_t index, std::string text) {
    panels_.at(index - 1) = std::move(text);
    Notify();
  }

 private:
  std::array<std::string, 2> panels_{};
};

}  // namespace velna::editor
