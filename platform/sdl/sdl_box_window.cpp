// The kit's own box before the game window exists: SDL's own dialog draws with the X
// server's core fonts, which seldom have Hangul.
#include "platform/sdl/sdl_box_window.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/input/sdl_key_table.h"

namespace velna::sdl {
namespace {

// The area a box may take: the display's usable part (no panels), else the whole of it.
gfx::Size UsableArea() {
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) {
    if (SDL_GetDisplayBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) r = {0, 0, 640, 480};
  }
  // Room for the frame a window manager puts around it.
  return {r.w - 16, r.h - 48};
}

}  // namespace

void SdlBoxWindow::WindowDeleter::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }

SdlBoxWindow::SdlBoxWindow(gfx::FontSystem& fonts, std::string_view title, std::string_view text,
                           ui::MsgButtons buttons, ui::MsgDefault default_button)
    : fonts_(fonts), title_(title), text_(text), kind_(buttons), default_(default_button) {}

SdlBoxWindow::~SdlBoxWindow() {
  wait_.reset();
  window_.reset();
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t SdlBoxWindow::WindowId() const { return window_ ? SDL_GetWindowID(window_.get()) : 0; }

bool SdlBoxWindow::Open() {
  if (!video_started_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    video_started_ = true;
  }
  // Laid out for the display's size, which is known once the video runs.
  box_.emplace(fonts_, title_, text_, kind_, gfx::FontSpec{}, UsableArea(), default_);
  box_->MoveTo(0, 0);
  const gfx::Rect b = box_->Bounds();
  picture_ = gfx::MakeFixedBuffer(gfx::FixedBuffer::WindowPixels, b.Width(), b.Height(), gfx::PixelFormat::Rgb32);
  if (!picture_) return false;
  window_.reset(SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, b.Width(),
                                 b.Height(), SDL_WINDOW_HIDDEN));
  if (!window_) return false;
  wait_ = std::make_unique<EventWait>(window_.get());
  // Keys reach the box as keys, not through an input method.
  SDL_StopTextInput();
  SDL_ShowWindow(window_.get());
  SDL_RaiseWindow(window_.get());
  Present();
  return true;
}

void SdlBoxWindow::Present() {
  box_->Draw(*picture_);
  SDL_Surface* shown = SDL_GetWindowSurface(window_.get());
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(picture_->Row(0), picture_->Width(), picture_->Height(), 32,
                                                         picture_->Pitch(), SDL_PIXELFORMAT_RGB888);
  if (shown && from) {
    SDL_BlitSurface(from, nullptr, shown, nullptr);
    SDL_UpdateWindowSurface(window_.get());
  }
  SDL_FreeSurface(from);
}

std::optional<ui::MsgAnswer> SdlBoxWindow::Pump(int max_wait_ms) {
  if (!window_) return std::nullopt;
  SDL_Event e;
  bool have = SDL_PollEvent(&e) == 1;
  if (!have && max_wait_ms > 0) have = wait_->Wait(max_wait_ms) && SDL_PollEvent(&e) == 1;
  const uint32_t id = WindowId();
  for (; have; have = SDL_PollEvent(&e) == 1) {
    std::optional<ui::MsgAnswer> answer;
    const size_t chosen = box_->Chosen();
    switch (e.type) {
      case SDL_KEYDOWN:
        if (e.key.windowID == id) answer = box_->Key(input::SdlScancodeToVk(e.key.keysym.scancode));
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT) answer = box_->Click(e.button.x, e.button.y);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID != id) break;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) answer = box_->Close();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) Present();
        break;
      default: break;
    }
    if (answer) return answer;
    if (box_->Chosen() != chosen) Present();
  }
  return std::nullopt;
}

}  // namespace velna::sdl
