#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fs/bounded_read.h"
#include "platform/gfx/bmp.h"
#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/palette.h"
#include "platform/gfx/picture_budget.h"
#include "platform/gfx/surface.h"

namespace velna {

namespace ui {
class MessageBoxService;
}

using PaletteEntry = gfx::PaletteEntry;

// A 32-bit window handle; 0 is no window.
using WindowHandle = int32_t;

// Resolves window handles to the window's outer rectangle in screen coordinates.
class WindowRects {
 public:
  virtual ~WindowRects() = default;
  virtual std::optional<gfx::Rect> GetWindowRect(WindowHandle hwnd) const = 0;
};

// Windows that keep their own pixels (the editor's picture boxes): drawing onto a primary
// surface whose ClippingHwnd names such a window lands on the window's surface, in the
// window's own coordinates and clipped to it, and the window is told so it can repaint.
class WindowSurfaces {
 public:
  virtual ~WindowSurfaces() = default;
  // The window's surface in the display format, or null when the handle names none.
  virtual gfx::Surface* GetWindowSurface(WindowHandle hwnd) = 0;
  virtual void WindowDrawn(WindowHandle hwnd) = 0;
};

// A platform call the wrapper does not catch (a palette operation on a surface that has no
// palette, a palette file that cannot be read).
class DirectDrawError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Stands in for the DirectDraw object that every surface is created from: the display
// mode, the display palette, fonts, the message boxes of the fatal surface errors, the
// windows that clipping handles name, and the vertical-blank wait.
class DirectDrawObject {
 public:
  // `boxes` and `fonts` are the program's own and must outlive the object.
  DirectDrawObject(ui::MessageBoxService& boxes, gfx::FontSystem& fonts);

  ui::MessageBoxService& MessageBoxes() const { return *boxes_; }
  gfx::FontSystem& Fonts() const { return *fonts_; }

  // Display mode: primary surfaces take this size and format; blank surfaces and pictures
  // take the format. Starts as 640 x 480, 32 bits. Bits other than 8 mean 32.
  void SetDisplayMode(int32_t width, int32_t height, int bits);
  int32_t DisplayWidth() const { return display_width_; }
  int32_t DisplayHeight() const { return display_height_; }
  gfx::PixelFormat DisplayFormat() const { return display_format_; }

  // The palette the 8-bit display shows: the one last attached to a primary surface, at
  // first gfx::DefaultPaletteEntries(). Pictures loaded into 8-bit surfaces and colours
  // matched on 8-bit surfaces without their own palette use it.
  const std::shared_ptr<gfx::Palette>& DisplayPalette() const { return display_palette_; }
  void SetDisplayPalette(std::shared_ptr<gfx::Palette> palette);

  // Windows for ClippingHwnd: the outer rectangle in screen coordinates, nullopt without
  // a resolver or for an unknown handle (drawing is then not offset nor clipped).
  void SetWindowRects(const WindowRects* windows) { windows_ = windows; }
  std::optional<gfx::Rect> GetWindowRect(WindowHandle hwnd) const;

  // Windows with surfaces of their own; null: none (drawing goes to the primary surface).
  void SetWindowSurfaces(WindowSurfaces* windows) { window_surfaces_ = windows; }
  gfx::Surface* GetWindowSurface(WindowHandle hwnd) const;
  void WindowDrawn(WindowHandle hwnd) const;

  // Waits for the start of the vertical blank: the hook, or nothing. Counted for tests.
  void SetVerticalBlankHook(std::function<void()> hook) { vblank_hook_ = std::move(hook); }
  void WaitForVerticalBlank();
  uint64_t VerticalBlankWaits() const { return vblank_waits_; }

  // Platform surface and palette creation. Null on failure.
  //
  // A blank surface, charged to Pictures() when it is made. Null for a side below 1, and
  // refused past a surface's bounds or the budget: `why` (when given) then says which, and
  // the log names `what` (what the surface is for) and why, once until a surface of that
  // name and at least that size is made again.
  std::shared_ptr<gfx::Surface> CreateSurface(int32_t width, int32_t height, gfx::PixelFormat format,
                                              std::string_view what, gfx::BmpError* why = nullptr);
  // The surface a picture read from a file is copied into: charged alike, and refused
  // without a line, the loader naming the file.
  std::shared_ptr<gfx::Surface> CreatePictureSurface(int32_t width, int32_t height, gfx::PixelFormat format,
                                                     gfx::BmpError& why);
  // One of the program's fixed buffers (gfx::FixedBuffer), in the display format, uncharged.
  std::shared_ptr<gfx::Surface> CreateFixedBuffer(gfx::FixedBuffer which, int32_t width, int32_t height) const;
  // The screen: as large as the display, with `back_buffers` pages to flip with.
  std::shared_ptr<gfx::Surface> CreatePrimarySurface(int32_t back_buffers) const;
  // A picture file converted to the display format; null when missing or not readable,
  // `why` (when given) then says why (NotBitmap for a missing file, TooLarge for a picture
  // whose surface would pass gfx::kMaxSurfaceBytes, OverBudget for one past Pictures()).
  // `read` (when given) gets the outcome of reading the file's bytes, Ok when they were read.
  std::shared_ptr<gfx::Surface> CreateSurfaceFromFile(const std::string& path, gfx::BmpError* why = nullptr,
                                                      fs::FileBytes* read = nullptr);
  std::shared_ptr<gfx::Palette> CreatePalette(const gfx::PaletteEntries& entries) const;

  // What the program's surfaces hold together, and its bound: every surface made through
  // this object but the fixed buffers (pictures from files, blank surfaces, copies) is
  // charged to it before its memory is taken.
  gfx::PictureBudget& Pictures() { return pictures_; }
  const gfx::PictureBudget& Pictures() const { return pictures_; }
  // Why a picture or surface was refused, in words for the log: the budget's figures for
  // OverBudget, a surface's bounds for TooLarge.
  std::string RefusalText(gfx::BmpError why) const;

  // Where the lines about refused surfaces go (the program's log); none: not said.
  void SetLog(std::function<void(std::string_view)> log) { log_ = std::move(log); }

  // Moves on with every change to a surface made here (gfx::Surface::CountChangesIn): the
  // same count means no picture of this object changed.
  uint64_t SurfaceChanges() const { return *surface_changes_; }
  // The colour table of a bitmap file (256 entries, missing ones black); null when the file
  // is missing or not a bitmap with a colour table.
  std::shared_ptr<gfx::Palette> LoadPaletteFromBitmap(const std::string& path) const;

 private:
  ui::MessageBoxService* boxes_;
  gfx::FontSystem* fonts_;
  int32_t display_width_ = 640;
  int32_t display_height_ = 480;
  gfx::PixelFormat display_format_ = gfx::PixelFormat::Rgb32;
  std::shared_ptr<gfx::Palette> display_palette_;
  const WindowRects* windows_ = nullptr;
  WindowSurfaces* window_surfaces_ = nullptr;
  std::function<void()> vblank_hook_;
  uint64_t vblank_waits_ = 0;
  std::shared_ptr<uint64_t> surface_changes_ = std::make_shared<uint64_t>(0);
  gfx::PictureBudget pictures_;
  std::function<void(std::string_view)> log_;
  // What refused surfaces are for, each with the memory it was first refused: said once, until
  // a surface of that name at least that large is made again.
  std::vector<std::pair<std::string, uint64_t>> refused_;

  std::shared_ptr<gfx::Surface> Counted(std::shared_ptr<gfx::Surface> surface) const;
};

}  // namespace velna
