#include "platform/sdl/sdl_game_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/gfx/present.h"
#include "platform/sdl/sdl_video_driver.h"

namespace velna::sdl {

using window::kPictureHeight;
using window::kPictureWidth;

void SdlGameWindow::SdlDeleter::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
void SdlGameWindow::SdlDeleter::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
void SdlGameWindow::SdlDeleter::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }

namespace {

// Whether the renderer is OpenGL drawn by a software rasteriser (its context is the current
// one right after it is made).
bool RasterisesInSoftware(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const auto* name = get ? reinterpret_cast<const char*>(get(kGlRenderer)) : nullptr;
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (std::strstr(name, soft)) return true;
  return false;
}

}  // namespace

SdlGameWindow::~SdlGameWindow() {
  wait_.reset();
  display_end_.Unwatch();
  texture_.reset();
  renderer_.reset();
  window_.reset();
  KeepDrawnOn(nullptr);
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlGameWindow::Fail(const std::string& what) {
  error_ = what + ": " + SDL_GetError();
  wait_.reset();
  display_end_.Unwatch();
  texture_.reset();
  renderer_.reset();
  window_.reset();
  KeepDrawnOn(nullptr);
  return false;
}

bool SdlGameWindow::Create(const std::string& caption, bool full_screen) {
  if (window_) {
    error_ = "the game window exists already";
    return false;
  }
  if (!video_started_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail("no video");
    video_started_ = true;
  }
  // SDL falls back to a driver that shows nobody when no display answers; a game played
  // unseen would only hold its folder. Such a driver serves only where it was asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && DriverShowsNothing(driver) && !DriverAsked(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_started_ = false;
    SDL_SetError("no display can be reached");
    return Fail("no display");
  }
  // Closing the window is a request the game answers, not a quit of its own.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");

  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
  int width = kPictureWidth, height = kPictureHeight;
  // The desktop's own mode: the picture is scaled onto it, the display mode stays. Made the
  // desktop's size from the first: an X server without a window manager never resizes it, and
  // the picture, placed for the desktop, showed cut off in a window of the picture's size.
  SDL_DisplayMode desktop{};
  if (full_screen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0)
      width = desktop.w, height = desktop.h;
  }
  window_.reset(SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags));
  if (!window_) return Fail("cannot open the game window");
  display_end_.Watch(window_.get());
  wait_ = std::make_unique<EventWait>(window_.get());
  // No vertical sync: the frame clock paces the game, and a present must never block it.
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (!renderer_) return Fail("cannot draw into the game window");
  SDL_RendererInfo info{};
  const bool software = SDL_GetRendererInfo(renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (software || RasterisesInSoftware(renderer_.get())) {
    // The processor puts the picture together either way: OpenGL drawn by it costs several
    // milliseconds a present, and a software renderer copies the whole picture for each.
    // Drawn straight into the window's shared memory, a frame sends only its changed rows.
    renderer_.reset();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    framebuffer_ = true;
    picture_.assign(static_cast<size_t>(kPictureWidth) * kPictureHeight, 0);
    if (!Framebuffer()) return Fail("cannot draw into the game window");
  } else {
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     kPictureWidth, kPictureHeight));
    if (!texture_) return Fail("cannot make the picture texture");
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
  }

  // SDL turns text input on with the video; the input method would take the game's keys.
  SDL_StopTextInput();
  const Uint32 state = SDL_GetWindowFlags(window_.get());
  focused_ = (state & SDL_WINDOW_INPUT_FOCUS) != 0;
  minimized_ = (state & SDL_WINDOW_MINIMIZED) != 0;
  presented_ = false;
  return true;
}

void SdlGameWindow::SetCaption(const std::string& caption) {
  if (window_) SDL_SetWindowTitle(window_.get(), caption.c_str());
}

void SdlGameWindow::Show() {
  if (!window_) return;
  SDL_ShowWindow(window_.get());
  SDL_RaiseWindow(window_.get());
  // Headless drivers send no focus events; their one window is the one in front.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && DriverShowsNothing(driver)) focused_ = true;
}

void SdlGameWindow::SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void SdlGameWindow::SetTextInput(bool on) {
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

uint32_t SdlGameWindow::WindowId() const { return window_ ? SDL_GetWindowID(window_.get()) : 0; }

window::OutputSize SdlGameWindow::WindowSize() const {
  window::OutputSize s;
  if (window_) SDL_GetWindowSize(window_.get(), &s.width, &s.height);
  return s;
}

window::OutputSize SdlGameWindow::DrawSize() const {
  window::OutputSize s;
  if (framebuffer_) {
    if (const SDL_Surface* f = Framebuffer()) s = {f->w, f->h};
    return s;
  }
  if (renderer_ && SDL_GetRendererOutputSize(renderer_.get(), &s.width, &s.height) != 0) s = {};
  return s;
}

SDL_Surface* SdlGameWindow::Framebuffer() const { return window_ ? SDL_GetWindowSurface(window_.get()) : nullptr; }

void SdlGameWindow::Present(const gfx::Surface& frame, const gfx::PaletteEntries& palette) {
  Upload(frame, palette, 0, kPictureHeight);
}

void SdlGameWindow::PresentRows(const gfx::Surface& frame, const gfx::PaletteEntries& palette, int32_t first,
                                int32_t count) {
  // Rows of a picture never uploaded whole would show stale texture memory around them.
  if (!presented_) {
    first = 0;
    count = kPictureHeight;
  }
  Upload(frame, palette, first, count);
}

void SdlGameWindow::Upload(const gfx::Surface& frame, const gfx::PaletteEntries& palette, int32_t first,
                           int32_t count) {
  if (!texture_ && !framebuffer_) return;
  if (frame.Width() != kPictureWidth || frame.Height() != kPictureHeight) {
    if (!size_warned_)
      std::fprintf(stderr, "velna: a %dx%d frame cannot be shown; the game window shows %dx%d\n",
                   frame.Width(), frame.Height(), kPictureWidth, kPictureHeight);
    size_warned_ = true;
    return;
  }
  first = std::clamp(first, 0, kPictureHeight);
  count = std::clamp(count, 0, kPictureHeight - first);
  if (count == 0) return;
  if (framebuffer_) {
    gfx::PresentRowsTo32(frame, palette, first, count, picture_.data() + static_cast<size_t>(first) * kPictureWidth,
                         kPictureWidth);
    presented_ = true;
    ShowRowsInFramebuffer(first, count);
    return;
  }
  // Only the changed band goes into the streaming texture.
  const SDL_Rect band{0, first, kPictureWidth, count};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_.get(), &band, &pixels, &pitch) != 0) return;
  gfx::PresentRowsTo32(frame, palette, first, count, static_cast<uint32_t*>(pixels), static_cast<size_t>(pitch) / 4);
  SDL_UnlockTexture(texture_.get());
  presented_ = true;
  Redraw();
}

void SdlGameWindow::ShowRowsInFramebuffer(int32_t first, int32_t count) {
  SDL_Surface* f = Framebuffer();
  if (!f) return;
  const window::PictureFit fit = window::FitPicture({f->w, f->h});
  const bool whole_fits = fit.scale == 1 && fit.left >= 0 && fit.top >= 0 && fit.left + kPictureWidth <= f->w &&
                          fit.top + kPictureHeight <= f->h;
  // Rows alone only onto the memory drawn whole last, in the picture's own format.
  if (f != drawn_on_ || !whole_fits || f->format->format != SDL_PIXELFORMAT_RGB888) return DrawWholeFramebuffer(f);
  if (SDL_MUSTLOCK(f) && SDL_LockSurface(f) != 0) return;
  auto* pixels = static_cast<uint8_t*>(f->pixels);
  for (int32_t y = first; y < first + count; ++y)
    std::memcpy(pixels + static_cast<size_t>(fit.top + y) * static_cast<size_t>(f->pitch) + static_cast<size_t>(fit.left) * 4,
                picture_.data() + static_cast<size_t>(y) * kPictureWidth, static_cast<size_t>(kPictureWidth) * 4);
  if (SDL_MUSTLOCK(f)) SDL_UnlockSurface(f);
  const SDL_Rect band{fit.left, fit.top + first, kPictureWidth, count};
  SDL_UpdateWindowSurfaceRects(window_.get(), &band, 1);
}

void SdlGameWindow::KeepDrawnOn(SDL_Surface* f) {
  if (f == drawn_on_) return;
  // Held, so window memory made anew after a resize can never come at the same address.
  // The window lets go of its own first: a surface it still holds is freed with it.
  if (f) ++f->refcount;
  if (drawn_on_) SDL_FreeSurface(drawn_on_);
  drawn_on_ = f;
}

void SdlGameWindow::DrawWholeFramebuffer(SDL_Surface* f) {
  if (!f) return;
  const window::PictureFit fit = window::FitPicture({f->w, f->h});
  SDL_Rect dst{fit.left, fit.top, kPictureWidth * fit.scale, kPictureHeight * fit.scale};
  // The black around a picture that does not fill the window.
  if (dst.w < f->w || dst.h < f->h || dst.x != 0 || dst.y != 0) SDL_FillRect(f, nullptr, SDL_MapRGB(f->format, 0, 0, 0));
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(picture_.data(), kPictureWidth, kPictureHeight, 32,
                                                             kPictureWidth * 4, SDL_PIXELFORMAT_RGB888);
  if (!picture) return;
  // Whole-number scales sample the nearest pixel.
  const int drawn = fit.scale == 1 ? SDL_BlitSurface(picture, nullptr, f, &dst) : SDL_BlitScaled(picture, nullptr, f, &dst);
  SDL_FreeSurface(picture);
  if (drawn == 0 && SDL_UpdateWindowSurface(window_.get()) == 0) KeepDrawnOn(f);
}

void SdlGameWindow::Redraw() {
  if (framebuffer_) {
    DrawWholeFramebuffer(Framebuffer());
    return;
  }
  SDL_Renderer* r = renderer_.get();
  const window::OutputSize out = DrawSize();
  const window::PictureFit fit = window::FitPicture(out);
  const SDL_Rect dst{fit.left, fit.top, kPictureWidth * fit.scale, kPictureHeight * fit.scale};
  // The black around a picture that does not fill the window.
  if (dst.w < out.width || dst.h < out.height || dst.x != 0 || dst.y != 0) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
  }
  SDL_RenderCopy(r, texture_.get(), nullptr, &dst);
  SDL_RenderPresent(r);
}

bool SdlGameWindow::ReadShown(std::vector<uint32_t>& pixels, window::OutputSize& size) const {
  size = DrawSize();
  if (size.width <= 0 || size.height <= 0) return false;
  pixels.assign(static_cast<size_t>(size.width) * static_cast<size_t>(size.height), 0);
  if (framebuffer_) {
    SDL_Surface* f = Framebuffer();
    if (!f || SDL_ConvertPixels(f->w, f->h, f->format->format, f->pixels, f->pitch, SDL_PIXELFORMAT_RGB888,
                                pixels.data(), size.width * 4) != 0)
      return false;
    for (uint32_t& p : pixels) p &= 0x00FFFFFFu;
    return true;
  }
  if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), size.width * 4) != 0)
    return false;
  for (uint32_t& p : pixels) p &= 0x00FFFFFFu;  // the format leaves the top byte undefined
  return true;
}

}  // namespace velna::sdl
