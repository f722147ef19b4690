#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/key_state.h"
#include "platform/sdl/sdl_display_end.h"
#include "platform/sdl/sdl_event_wait.h"
#include "platform/window/game_window.h"
#include "platform/window/picture_fit.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;

namespace velna::sdl {

// The game window on SDL: one streaming texture that each frame is converted into, drawn
// scaled by whole numbers and centred on black. The video subsystem is started by Create
// and stopped with the window. Members are spread over sdl_game_window.cpp (creation and
// presenting) and sdl_window_events.cpp (the event pump).
class SdlGameWindow final : public window::GameWindow {
 public:
  SdlGameWindow() = default;
  ~SdlGameWindow() override;
  SdlGameWindow(const SdlGameWindow&) = delete;
  SdlGameWindow& operator=(const SdlGameWindow&) = delete;

  bool Create(const std::string& caption, bool full_screen) override;
  void SetCaption(const std::string& caption) override;
  void Show() override;
  void Present(const gfx::Surface& frame, const gfx::PaletteEntries& palette) override;
  void PresentRows(const gfx::Surface& frame, const gfx::PaletteEntries& palette, int32_t first,
                   int32_t count) override;
  void PumpEvents(window::WindowEvents& sink, int max_wait_ms) override;
  bool WaitForEvent(int max_wait_ms) override;
  int EventsQueued() override;
  bool IsMinimized() const override { return minimized_; }
  bool HasFocus() const override { return focused_; }
  void SetCursorVisible(bool visible) override;
  void SetTextInput(bool on) override;
  input::KeyStateSource& KeyState() override { return keys_; }

  // `steps` run where the window's X display is found gone, on this thread, before the
  // process ends with DisplayEndWatch::kStatus (see DisplayEndWatch).
  // None: the process only ends.
  void OnDisplayEnd(std::function<void()> steps) { display_end_.SetSteps(std::move(steps)); }

  // Why Create failed.
  const std::string& LastError() const { return error_; }
  // The table behind KeyState().
  input::KeyStateTable& KeyTable() { return keys_; }
  SDL_Window* Handle() const { return window_.get(); }
  uint32_t WindowId() const;
  // Sizes of the window in points and of what it is drawn on in pixels.
  window::OutputSize WindowSize() const;
  window::OutputSize DrawSize() const;
  // What the window shows now, read back from the renderer as 0x00RRGGBB pixels of
  // DrawSize(); false when it cannot be read.
  bool ReadShown(std::vector<uint32_t>& pixels, window::OutputSize& size) const;

 private:
  struct SdlDeleter {
    void operator()(SDL_Window* w) const;
    void operator()(SDL_Renderer* r) const;
    void operator()(SDL_Texture* t) const;
  };

  bool Fail(const std::string& what);
  // Converts rows [first, first + count) of the frame into the texture and shows it.
  void Upload(const gfx::Surface& frame, const gfx::PaletteEntries& palette, int32_t first, int32_t count);
  void Redraw();
  // Drawing straight into the window's own memory (where the picture is put together by the
  // processor anyway): rows of the picture, or all of it with its border.
  void ShowRowsInFramebuffer(int32_t first, int32_t count);
  void DrawWholeFramebuffer(SDL_Surface* surface);
  SDL_Surface* Framebuffer() const;
  void KeepDrawnOn(SDL_Surface* surface);
  bool Ours(uint32_t window_id) const;
  void HandleEvent(const SDL_Event& e, window::WindowEvents& sink);
  window::GamePoint ToGame(int32_t x, int32_t y) const;

  bool video_started_ = false;
  std::unique_ptr<SDL_Window, SdlDeleter> window_;
  std::unique_ptr<SDL_Renderer, SdlDeleter> renderer_;
  std::unique_ptr<SDL_Texture, SdlDeleter> texture_;
  // Without a renderer: the picture as last shown, and the window memory it was last drawn
  // on whole (another one after a resize is drawn whole again).
  bool framebuffer_ = false;
  std::vector<uint32_t> picture_;
  SDL_Surface* drawn_on_ = nullptr;
  bool presented_ = false;
  bool size_warned_ = false;
  bool focused_ = false;
  bool minimized_ = false;
  input::KeyStateTable keys_;
  std::string error_;
  DisplayEndWatch display_end_;
  std::unique_ptr<EventWait> wait_;
};

}  // namespace velna::sdl
