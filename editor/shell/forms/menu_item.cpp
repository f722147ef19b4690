/*
 * Builds a tree of menu items in which each item owns those below it, and searches it depth first
 * in the order they were added.
 */
#include "editor/shell/forms/menu_item.h"

namespace velna::editor {

MenuItem& MenuItem::Add(std::string name, std::string caption, std::string shortcut, int16_t index) {
  auto item = std::make_unique<MenuItem>(std::move(name), std::move(caption), index);
  item->Shortcut = std::move(shortcut);
  Items.push_back(std::move(item));
  // The items are held by pointer, so this reference stays good as more are added.
  return *Items.back();
}

MenuItem& MenuItem::AddSeparator(bool visible) {
  MenuItem& s = Add({}, "-");
  s.IsSeparator = true;
  s.Visible(visible);
  return s;
}

MenuItem* MenuItem::Find(std::string_view name, int16_t index) {
  for (auto& item : Items) {
    if (item->Name == name && item->Index == index) return item.get();
    if (MenuItem* found = item->Find(name, index)) return found;
  }
  return nullptr;
}

}  // namespace velna::editor
