/*
 * Links picture boxes to drawing by number. The constructor makes this object the DirectDraw
 * object's source of window surfaces and the destructor takes it off again, so the DirectDraw
 * object must outlive it. Drawing then passes a handle, which Find turns back into the box; an
 * unknown handle gives null or does nothing.
 */
#include "editor/shell/forms/window_registry.h"

#include <QObject>

#include "platform/qt/qt_picture_box.h"

namespace velna::editor {

WindowRegistry::WindowRegistry(DirectDrawObject& directdraw, qt::EventGuard& guard)
    : directdraw_(directdraw), guard_(guard) {
  directdraw_.SetWindowSurfaces(this);
}

WindowRegistry::~WindowRegistry() {
  directdraw_.SetWindowSurfaces(nullptr);
  for (auto& [hwnd, entry] : boxes_) {
    // A box may outlive the registry: without this, its destruction would erase from a dead map.
    QObject::disconnect(entry.gone);
    entry.box->SetHandle(0);
  }
}

void WindowRegistry::Register(qt::QtPictureBox& box) {
  const WindowHandle hwnd = next_++;
  box.SetHandle(hwnd);
  box.SetEventGuard(&guard_);
  // Captures the DirectDraw object, not this, and asks for the palette at each call, so a changed
  // display palette is followed.
  DirectDrawObject* dd = &directdraw_;
  box.SetPaletteSource([dd]() -> const gfx::PaletteEntries& { return dd->DisplayPalette()->Entries(); });
  boxes_[hwnd] = {&box, QObject::connect(&box, &QObject::destroyed, [this, hwnd] { boxes_.erase(hwnd); })};
}

qt::QtPictureBox* WindowRegistry::Find(WindowHandle hwnd) const {
  auto it = boxes_.find(hwnd);
  return it == boxes_.end() ? nullptr : it->second.box;
}

gfx::Surface* WindowRegistry::GetWindowSurface(WindowHandle hwnd) {
  qt::QtPictureBox* box = Find(hwnd);
  return box ? box->WindowSurface(directdraw_.DisplayFormat()) : nullptr;
}

void WindowRegistry::WindowDrawn(WindowHandle hwnd) {
  if (qt::QtPictureBox* box = Find(hwnd)) box->SurfaceDrawn();
}

}  // namespace velna::editor
