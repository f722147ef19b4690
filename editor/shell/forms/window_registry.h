#pragma once
#include <cstdint>
#include <map>

#include <QMetaObject>

#include "engine/directdraw/direct_draw_object.h"

namespace velna::qt {
class EventGuard;
class QtPictureBox;
}

namespace velna::editor {

// The picture boxes of the program by handle. It hands out the handles, gives drawing the
// box's surface (in the display's format, 8-bit ones shown through the display's palette)
// and tells the box to show what was drawn. A box leaves the registry when it is destroyed.
class WindowRegistry final : public WindowSurfaces {
 public:
  WindowRegistry(DirectDrawObject& directdraw, qt::EventGuard& guard);
  ~WindowRegistry() override;
  WindowRegistry(const WindowRegistry&) = delete;
  WindowRegistry& operator=(const WindowRegistry&) = delete;

  // Gives the box its handle (from 1) and the guard for its events.
  void Register(qt::QtPictureBox& box);
  qt::QtPictureBox* Find(WindowHandle hwnd) const;

  gfx::Surface* GetWindowSurface(WindowHandle hwnd) override;
  void WindowDrawn(WindowHandle hwnd) override;

 private:
  DirectDrawObject& directdraw_;
  qt::EventGuard& guard_;
  struct Entry {
    qt::QtPictureBox* box;
    QMetaObject::Connection gone;
  };
  std::map<WindowHandle, Entry> boxes_;
  WindowHandle next_ = 1;
};

}  // namespace velna::editor
