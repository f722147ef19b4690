/*
 * Drives the game window on SDL's dummy drivers in two directions: frames are presented and read
 * back as pixels, and SDL events are pushed and pumped out as lines of text to compare. Two
 * functions defined here under SDL's own names catch the window's updates, copy what they send
 * into one picture shared by the whole process, and pass the call on to SDL. That picture and its
 * counters outlive a test, so a test that reads them presents a whole frame and clears the
 * counters first. The fixture's Open has to come before its other helpers, since it creates the
 * window and takes the events that showing it queued.
 */
#include "platform/sdl/sdl_game_window.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <string>
#include <vector>

#include "platform/gfx/surface.h"
#include "platform/input/dik_codes.h"
#include "platform/input/vk_codes.h"
#include "tests/platform/sdl/sdl_test_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_surface.h"

// What the display shows of a window drawn into its own memory: an update hands it the
// memory's rows within the rectangles named, and the rest of its picture stays as it was.
// The game window's updates pass through here on their way to SDL.
namespace {

struct DisplaySeen {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
  // Kept as the caller gave them, not cut to the window, so a test can check the exact rectangle
  // asked for.
  std::vector<SDL_Rect> bands;   // the rectangles of the updates that named some, in order
  int whole_updates = 0;
};

// Made on first use and shared by all windows of the process. Nothing resets it between tests.
DisplaySeen& ShownByDisplay() {
  static DisplaySeen seen;
  return seen;
}

// Null rects stand for the whole window, and count is then ignored. Without a surface, or when its
// pixels cannot be converted, the shown picture stays as it was.
void TakeFromWindow(SDL_Window* window, const SDL_Rect* rects, int count) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  if (!s) return;
  DisplaySeen& d = ShownByDisplay();
  // Only a change of size starts the picture afresh. A new window of the same size inherits the
  // pixels of the one before, so a whole frame must go up before the picture says anything about
  // that window.
  if (d.width != s->w || d.height != s->h) {
    d.width = s->w;
    d.height = s->h;
    // No entry of the palettes used here has this colour, nor is it the black of the border, so a
    // pixel that was never sent counts as wrong.
    d.pixels.assign(static_cast<size_t>(s->w) * static_cast<size_t>(s->h), 0xFF00FFu);  // never shown yet
  }
  std::vector<uint32_t> memory(d.pixels.size());
  // Brings the surface, whatever its format and row padding, to packed 32-bit rows, so one index
  // serves both pictures.
  if (SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGB888, memory.data(),
                        s->w * 4) != 0)
    return;
  const SDL_Rect whole{0, 0, s->w, s->h};
  for (int i = 0; i < (rects ? count : 1); ++i) {
    SDL_Rect r = whole;
    // Cuts the rectangle to the window, which keeps the index below inside both vectors. One
    // wholly outside is skipped.
    if (rects && !SDL_IntersectRect(&rects[i], &whole, &r)) continue;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(s->w) + static_cast<size_t>(x);
        // The top byte of this format carries no colour and may hold anything, so it is cleared
        // before pixels are compared.
        d.pixels[at] = memory[at] & 0x00FFFFFFu;
      }
  }
}

}  // namespace

// A definition in the program is found before the shared library's, so the window's call lands
// here. RTLD_NEXT then finds SDL's own function, looked up once; a plain call by name would come
// back here without end.
extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  static const auto real = reinterpret_cast<int (*)(SDL_Window*)>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
  TakeFromWindow(window, nullptr, 0);
  ++ShownByDisplay().whole_updates;
  return real(window);
}

// Both the copy and the record are made before SDL gets the call, so they show what was asked
// whatever SDL returns.
extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  static const auto real =
      reinterpret_cast<int (*)(SDL_Window*, const SDL_Rect*, int)>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
  TakeFromWindow(window, rects, count);
  for (int i = 0; i < count; ++i) ShownByDisplay().bands.push_back(rects[i]);
  return real(window, rects, count);
}

namespace velna::sdl {
namespace {

using Events = std::vector<std::string>;

// Writes every event as a line, "keydown 65 1", "mousemove 1 0 10 20", …
class EventLog final : public window::WindowEvents {
 public:
  // One line an event, in order of arrival, so a single comparison checks kind, values, order and
  // that nothing extra came.
  Events lines;
  void OnKeyDown(int vk, int shift) override { Add("keydown", {vk, shift}); }
  void OnKeyUp(int vk, int shift) override { Add("keyup", {vk, shift}); }
  void OnMouseDown(int b, int s, int x, int y) override { Add("mousedown", {b, s, x, y}); }
  void OnMouseUp(int b, int s, int x, int y) override { Add("mouseup", {b, s, x, y}); }
  void OnMouseMove(int b, int s, int x, int y) override { Add("mousemove", {b, s, x, y}); }
  void OnTextInput(const std::string& t) override { lines.push_back("text " + t); }
  // The space is added even before an empty text, so the end of a composition reads "editing "
  // with a trailing space.
  void OnTextEditing(const std::string& t) override { lines.push_back("editing " + t); }
  void OnCloseRequested() override { lines.push_back("close"); }
  void OnFocusChanged(bool f) override { Add("focus", {f ? 1 : 0}); }

 private:
  // The numbers follow the name, each after a space: "mousedown" with {1, 0, 10, 20} becomes
  // "mousedown 1 0 10 20".
  void Add(std::string s, std::initializer_list<int> v) {
    for (int n : v) s += " " + std::to_string(n);
    lines.push_back(s);
  }
};

class SdlGameWindowTest : public ::testing::Test {
 protected:
  // Runs once, ahead of the first test's fixture and so before the window member exists.
  static void SetUpTestSuite() { testing::UseDummyDrivers(); }

  // A failed assertion here returns from Open alone; the test itself carries on.
  void Open(bool full_screen) {
    ASSERT_TRUE(win.Create("Velna test", full_screen)) << win.LastError();
    win.Show();
    Drain();
  }
  // Takes what the window itself sent (shown, exposed, …) so a test sees only its own.
  void Drain() {
    EventLog ignored;
    win.PumpEvents(ignored, 0);
  }
  // A fresh log each time, so the result holds only what came since the last Pump or Drain.
  Events Pump() {
    EventLog log;
    win.PumpEvents(log, 0);
    return log.lines;
  }
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Pushed events do not change SDL's own record of held keys, so each call must say through mod
  // which modifiers are down at that moment.
  void Key(Uint32 type, SDL_Scancode sc, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = win.WindowId();
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    Push(e);
  }
  // 0 means the fixture's own window. SDL numbers its windows from 1, so 0 can stand for no other.
  void WindowEvent(SDL_WindowEventID what, Uint32 window_id = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window_id ? window_id : win.WindowId();
    e.window.event = what;
    Push(e);
  }
  void Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = win.WindowId();
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  // state is SDL's mask of the buttons held during the move, not the number of one button.
  void Motion(Uint32 state, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = win.WindowId();
    e.motion.state = state;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
  }

  SdlGameWindow win;
};

// A frame whose every pixel differs from its neighbours: index (x + 3y) mod 256.
std::shared_ptr<gfx::Surface> Pattern8() {
  // Neighbours differ by 1 along a row and by 3 down a column, so a picture shifted by a pixel or
  // a row does not match. Pixel (10, 20) has index 70; (255, 1) gives 258, which wraps to 2.
  auto s = testsupport::TestSurface(640, 480, gfx::PixelFormat::Indexed8);
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x) s->SetPixel(x, y, static_cast<uint32_t>((x + 3 * y) & 0xFF));
  return s;
}

// The first two values run against each other, so no two entries are alike and a wrong index
// shows. Entry 70 of Ramp(7) is 70, 185, 7. The blue value tells one palette from another.
gfx::PaletteEntries Ramp(uint8_t blue) {
  gfx::PaletteEntries p{};
  for (size_t i = 0; i < 256; ++i) p[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), blue, 0};
  return p;
}

uint32_t Rgb(const gfx::PaletteEntry& e) {
  return (uint32_t{e.red} << 16) | (uint32_t{e.green} << 8) | e.blue;
}

// Counts the pixels of the shown picture, read back at `fit`, that differ from the frame
// seen through the palette.
int Mismatches(const std::vector<uint32_t>& shown, window::OutputSize size, const window::PictureFit& fit,
               const gfx::Surface& frame, const gfx::PaletteEntries& pal) {
  // Reads one pixel for each frame pixel, the top left of its scaled block: at scale 2 with left
  // 60 and top 20, frame pixel (10, 5) is looked up at (80, 30). The rest of the block and the
  // border are not looked at. `shown` must hold size.width * size.height pixels with the picture
  // inside.
  int bad = 0;
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x) {
      const size_t at = static_cast<size_t>(fit.top + y * fit.scale) * static_cast<size_t>(size.width) +
                        static_cast<size_t>(fit.left + x * fit.scale);
      if (shown[at] != Rgb(pal[frame.GetPixel(x, y)])) ++bad;
    }
  return bad;
}

TEST_F(SdlGameWindowTest, WindowedShowsTheFrameThroughThePaletteAndRecoloursWithIt) {
  Open(false);
  EXPECT_EQ(win.DrawSize().width, 640);
  EXPECT_EQ(win.DrawSize().height, 480);
  auto frame = Pattern8();
  std::vector<uint32_t> shown;
  window::OutputSize size;
  // The frame's indices stay the same in the second round and only the palette changes, so the
  // window must recolour pixels whose index did not.
  for (uint8_t blue : {7, 200}) {
    const gfx::PaletteEntries pal = Ramp(blue);
    win.Present(*frame, pal);
    ASSERT_TRUE(win.ReadShown(shown, size)) << SDL_GetError();
    EXPECT_EQ(Mismatches(shown, size, {1, 0, 0}, *frame, pal), 0) << "blue " << int{blue};
  }
}

TEST_F(SdlGameWindowTest, ABandOfChangedRowsShowsTheWholeNewFrame) {
  struct Case {
    const char* name;
    bool shown_before;  // a whole frame was presented first
    int32_t first, count;
  };
  // The third band names rows 470 to 519, of which 470 to 479 exist. The last one names row 200
  // alone, yet all 480 rows must appear.
  const Case cases[] = {
      {"rows in the middle", true, 100, 11},
      {"the last row", true, 479, 1},
      {"a band reaching past the picture is cut to it", true, 470, 50},
      {"nothing shown yet: the whole frame goes up", false, 200, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window for each case; with the fixture's one, "nothing shown yet" would hold only for
    // a first case.
    SdlGameWindow w;
    ASSERT_TRUE(w.Create("Velna test", false)) << w.LastError();
    w.Show();
    const gfx::PaletteEntries pal = Ramp(7);
    auto frame = Pattern8();
    if (c.shown_before) w.Present(*frame, pal);
    // Only the band changes; its first and last rows too.
    for (int32_t y = c.first; y < std::min(c.first + c.count, 480); ++y)
      for (int32_t x = 0; x < 640; ++x) frame->SetPixel(x, y, static_cast<uint32_t>((x * 7 + y) & 0xFF));
    w.PresentRows(*frame, pal, c.first, c.count);
    std::vector<uint32_t> shown;
    window::OutputSize size;
    ASSERT_TRUE(w.ReadShown(shown, size)) << SDL_GetError();
    EXPECT_EQ(Mismatches(shown, size, {1, 0, 0}, *frame, pal), 0);
  }
}

// Window memory made anew (a resize) holds nothing of the picture: a band presented next
// must still show the whole frame.
TEST_F(SdlGameWindowTest, AfterTheWindowMemoryIsMadeAnewABandShowsTheWholeFrame) {
  Open(false);
  const gfx::PaletteEntries pal = Ramp(30);
  auto frame = Pattern8();
  win.Present(*frame, pal);
  // The way back to 640x480 counts too: the memory is new again although its size is the one first
  // presented, so knowing that first size is not enough to notice.
  for (const auto& [w, h] : {std::pair{800, 600}, std::pair{640, 480}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    SDL_SetWindowSize(win.Handle(), w, h);
    // The width goes into the row's values (800 adds 32 mod 256, 640 adds 128), so the row differs
    // between the rounds and a stale one is found.
    for (int32_t x = 0; x < 640; ++x) frame->SetPixel(x, 240, static_cast<uint32_t>((x * 5 + w) & 0xFF));
    win.PresentRows(*frame, pal, 240, 1);  // before the window's own events are taken
    std::vector<uint32_t> shown;
    window::OutputSize size;
    ASSERT_TRUE(win.ReadShown(shown, size));
    ASSERT_EQ(size.width, w);
    EXPECT_EQ(Mismatches(shown, size, window::FitPicture(size), *frame, pal), 0);
  }
}

// A window of any size drawn into its own memory: after a whole frame, a band of changed rows
// reaches the display where the picture sits (shifted below black at scale 1 in a taller
// window, every row doubled at scale 2), and the display's picture is the frame's, on black.
TEST_F(SdlGameWindowTest, ABandReachesTheDisplayWhereThePictureSitsAtEveryScale) {
  const struct {
    const char* what;
    int width, height;
  } windows[] = {
      {"the picture's size", 640, 480},
      {"taller than the picture, scale 1", 640, 600},
      {"wider and taller, scale 1", 800, 600},
      {"scale 2", 1280, 960},
      {"scale 2 on black", 1400, 1000},
      {"scale 3", 1920, 1440},
  };
  const gfx::PaletteEntries pal = Ramp(60);
  for (const auto& k : windows) {
    SCOPED_TRACE(k.what);
    SdlGameWindow w;
    ASSERT_TRUE(w.Create("Velna test", false)) << w.LastError();
    w.Show();
    SDL_SetWindowSize(w.Handle(), k.width, k.height);
    EventLog ignored;
    // Takes the resize events first, so that the presents below meet a window that has settled at
    // its new size.
    w.PumpEvents(ignored, 0);
    auto frame = Pattern8();
    w.Present(*frame, pal);
    // The whole frame above filled the display's picture. The counters start from here, so they
    // tell only of the band.
    ShownByDisplay().bands.clear();
    ShownByDisplay().whole_updates = 0;
    for (int32_t y = 300; y < 310; ++y)
      for (int32_t x = 0; x < 640; ++x) frame->SetPixel(x, y, static_cast<uint32_t>((x * 7 + y) & 0xFF));
    w.PresentRows(*frame, pal, 300, 10);

    const window::OutputSize size = w.DrawSize();
    ASSERT_EQ(size.width, k.width);
    ASSERT_EQ(size.height, k.height);
    const window::PictureFit fit = window::FitPicture(size);
    const DisplaySeen& d = ShownByDisplay();
    ASSERT_EQ(d.width, k.width);
    int wrong = 0;
    for (int32_t y = 0; y < k.height; ++y)
      for (int32_t x = 0; x < k.width; ++x) {
        // Division rounds toward zero, so one pixel left of the picture at scale 2 gives -1 / 2 =
        // 0 and would pass for column 0. That is why the next line also compares x and y with the
        // picture's corner.
        const int32_t gx = (x - fit.left) / fit.scale, gy = (y - fit.top) / fit.scale;
        const bool on = x >= fit.left && y >= fit.top && gx < 640 && gy < 480;
        // This also guards the GetPixel below: the frame is read only at places inside it, and
        // elsewhere black is expected.
        const uint32_t want = on ? Rgb(pal[frame->GetPixel(gx, gy)]) : 0;
        if (d.pixels[static_cast<size_t>(y) * static_cast<size_t>(k.width) + static_cast<size_t>(x)] != want) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "pixels the display shows unlike the frame";
    std::vector<uint32_t> shown;
    window::OutputSize read;
    ASSERT_TRUE(w.ReadShown(shown, read));
    // The display's picture and the window's memory are checked apart: rows drawn but never sent
    // would be right here and wrong above.
    EXPECT_EQ(Mismatches(shown, read, fit, *frame, pal), 0) << "the window's memory";
    // At scale 1 only the band goes; scaled, the whole picture is drawn again.
    if (fit.scale == 1) {
      // Exactly one rectangle, in window coordinates: with the picture's top at 60, frame row 300
      // is asked for at y 360. A whole update would show the same pixels, so only these counts
      // tell the two apart.
      ASSERT_EQ(d.bands.size(), 1u);
      EXPECT_EQ(std::vector<int>({d.bands[0].x, d.bands[0].y, d.bands[0].w, d.bands[0].h}),
                std::vector<int>({fit.left, fit.top + 300, 640, 10}));
      EXPECT_EQ(d.whole_updates, 0);
    } else {
      EXPECT_EQ(d.whole_updates, 1);
    }
  }
}

// What reaches the screen: the dummy display writes each update of the window's memory to
// a picture file when asked to, as a real display shows it.
TEST_F(SdlGameWindowTest, EveryPresentSendsThePictureToTheDisplay) {
  testsupport::TempDir dir;
  const std::filesystem::path was = std::filesystem::current_path();
  // The dummy driver writes its pictures into the current directory, so the process moves into the
  // temporary one for as long as they are wanted.
  std::filesystem::current_path(dir.Path());
  // Read as a hint or from the environment, by SDL's version.
  SDL_SetHint("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1");
  setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
  Open(false);
  const gfx::PaletteEntries pal = Ramp(90);
  auto frame = Pattern8();
  // Sorted by name because a directory is listed in no set order; the driver numbers its files, so
  // the last name is the newest picture.
  auto sent = [&] {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  };
  // Showing the window may already have written pictures, so only the growth from here is counted.
  const size_t before = sent().size();
  win.Present(*frame, pal);
  for (int32_t x = 0; x < 640; ++x) frame->SetPixel(x, 100, static_cast<uint32_t>((x * 11) & 0xFF));
  win.PresentRows(*frame, pal, 100, 1);
  // Hint, variable and directory belong to the whole process. They are put back before the
  // assertions below, which would leave the test early.
  SDL_SetHint("SDL_VIDEO_DUMMY_SAVE_FRAMES", "0");
  unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
  std::filesystem::current_path(was);
  const auto files = sent();
  ASSERT_EQ(files.size(), before + 2) << "one update a present";
  // The second present named only row 100, but its file must hold the full picture, with the other
  // rows still there from the first.
  SDL_Surface* last = SDL_LoadBMP(files.back().c_str());
  ASSERT_NE(last, nullptr) << SDL_GetError();
  std::vector<uint32_t> shown(static_cast<size_t>(last->w) * static_cast<size_t>(last->h));
  ASSERT_EQ(SDL_ConvertPixels(last->w, last->h, last->format->format, last->pixels, last->pitch,
                              SDL_PIXELFORMAT_RGB888, shown.data(), last->w * 4), 0);
  for (uint32_t& p : shown) p &= 0x00FFFFFFu;
  const window::OutputSize size{last->w, last->h};
  SDL_FreeSurface(last);
  EXPECT_EQ(Mismatches(shown, size, {1, 0, 0}, *frame, pal), 0) << "the band's row and the rest";
}

TEST_F(SdlGameWindowTest, TrueColourFramesAreCopied) {
  Open(false);
  auto frame = testsupport::TestSurface(640, 480, gfx::PixelFormat::Rgb32);
  frame->SetPixel(0, 0, 0x123456);
  frame->SetPixel(639, 479, 0xABCDEF);
  // The palette must have no effect on such a frame. All its entries have blue 0, so neither of
  // the two colours set above could come from it.
  win.Present(*frame, Ramp(0));
  std::vector<uint32_t> shown;
  window::OutputSize size;
  ASSERT_TRUE(win.ReadShown(shown, size));
  EXPECT_EQ(shown.front(), 0x123456u);
  EXPECT_EQ(shown.back(), 0xABCDEFu);
}

TEST_F(SdlGameWindowTest, AFrameOfAnotherSizeIsNotShown) {
  Open(false);
  auto good = Pattern8();
  const gfx::PaletteEntries pal = Ramp(1);
  win.Present(*good, pal);
  auto small = testsupport::TestSurface(320, 200, gfx::PixelFormat::Indexed8);
  // Its palette differs from the good frame's, so drawing the small frame and merely recolouring
  // the old one would both show as mismatches.
  win.Present(*small, Ramp(99));
  std::vector<uint32_t> shown;
  window::OutputSize size;
  ASSERT_TRUE(win.ReadShown(shown, size));
  EXPECT_EQ(Mismatches(shown, size, {1, 0, 0}, *good, pal), 0) << "the last good frame stays";
}

// The dummy display is 1024 x 768: the picture sits at scale 1 in the middle, on black.
TEST_F(SdlGameWindowTest, FullScreenCentresThePictureAndMapsTheMouseThroughIt) {
  Open(true);
  const window::OutputSize drawn = win.DrawSize();
  const window::PictureFit fit = window::FitPicture(drawn);
  // Without a border the checks for black and for the mouse outside the picture would mean
  // nothing.
  ASSERT_GT(drawn.width, 640);
  auto frame = Pattern8();
  const gfx::PaletteEntries pal = Ramp(50);
  win.Present(*frame, pal);
  std::vector<uint32_t> shown;
  window::OutputSize size;
  ASSERT_TRUE(win.ReadShown(shown, size));
  EXPECT_EQ(Mismatches(shown, size, fit, *frame, pal), 0);
  EXPECT_EQ(shown[0], 0u) << "the border is black";
  EXPECT_EQ(shown.back(), 0u);

  // On 1024 x 768 the picture starts at (192, 144), so this click at (202, 164) is (10, 20) in the
  // game.
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, fit.left + 10, fit.top + 20);
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, fit.left + 639, fit.top + 479);
  // Both moves fall on the border. They are still delivered, pulled to the nearest edge of the
  // picture: (0, 0) and (639, 479).
  Motion(0, 2, 3);
  Motion(0, drawn.width - 1, drawn.height - 1);
  EXPECT_EQ(Pump(), (Events{"mousedown 1 0 10 20", "mouseup 1 0 639 479", "mousemove 0 0 0 0",
                            "mousemove 0 0 639 479"}));
}

TEST_F(SdlGameWindowTest, KeysGiveWindowCodesAndKeepTheScanCodeTable) {
  Open(false);
  input::KeyStateSource& keyboard = win.KeyState();
  ASSERT_TRUE(keyboard.Acquire());

  Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
  Key(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_LSHIFT);
  Key(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_LSHIFT, 1);  // auto-repeat comes through
  // Shift alone gives 1 as the second number; with control and alt as well it is 7, whether the
  // left or the right key is held.
  Key(SDL_KEYDOWN, SDL_SCANCODE_KP_8, KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT);
  EXPECT_EQ(Pump(), (Events{"keydown 16 1", "keydown 65 1", "keydown 65 1", "keydown 104 7"}));

  input::KeyStateBuffer state{};
  ASSERT_TRUE(keyboard.Poll(state));
  // The table goes by scan code, apart from the window codes in the lines above, and is filled by
  // the same pump.
  for (int dik : {input::dik::LShift, input::dik::A, input::dik::Numpad8}) EXPECT_NE(state[dik], 0) << dik;

  // Shift is still down as A goes up, hence "keyup 65 1"; its own release carries no modifier and
  // gives 0. The numpad key is never released and must stay down in the table.
  Key(SDL_KEYUP, SDL_SCANCODE_A, KMOD_LSHIFT);
  Key(SDL_KEYUP, SDL_SCANCODE_LSHIFT);
  EXPECT_EQ(Pump(), (Events{"keyup 65 1", "keyup 16 0"}));
  ASSERT_TRUE(keyboard.Poll(state));
  EXPECT_EQ(state[input::dik::A], 0);
  EXPECT_EQ(state[input::dik::LShift], 0);
  EXPECT_NE(state[input::dik::Numpad8], 0);
}

TEST_F(SdlGameWindowTest, KeysWithoutAWindowCodeOnlyTouchTheTable) {
  Open(false);
  Key(SDL_KEYDOWN, SDL_SCANCODE_MUTE);          // neither code
  Key(SDL_KEYDOWN, SDL_SCANCODE_KP_EQUALS);     // a scan code but no window code
  Key(SDL_KEYDOWN, SDL_SCANCODE_LANG1);         // Hangul: taken by the input method
  // Three keys give one line: the Hangul key arrives as ProcessKey, and the other two have no
  // window code to report.
  EXPECT_EQ(Pump(), (Events{"keydown " + std::to_string(input::vk::ProcessKey) + " 0"}));
  EXPECT_TRUE(win.KeyTable().IsDown(input::dik::NumpadEquals));
}

TEST_F(SdlGameWindowTest, LosingTheFocusReleasesEveryKey) {
  Open(false);
  EXPECT_TRUE(win.HasFocus()) << "a headless driver's only window is in front";
  // The window starts out with the focus, so it is taken away first; the gain below is then a real
  // change.
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Pump();
  // Comes ahead of the gain in the queue, and is still reported and kept in the table.
  Key(SDL_KEYDOWN, SDL_SCANCODE_UP);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(Pump(), (Events{"keydown 38 0", "focus 1"}));
  EXPECT_TRUE(win.HasFocus());
  EXPECT_TRUE(win.KeyTable().IsDown(input::dik::Up));

  // No key-up is pushed for the arrow, so the loss itself has to clear it. Otherwise the key would
  // seem held for good.
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(Pump(), (Events{"focus 0"}));
  EXPECT_FALSE(win.HasFocus());
  EXPECT_FALSE(win.KeyTable().IsDown(input::dik::Up)) << "its key-up goes to another window";
}

TEST_F(SdlGameWindowTest, MinimisedUntilRestored) {
  Open(false);
  EXPECT_FALSE(win.IsMinimized());
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // Minimising changes only what IsMinimized says; the game is sent no event for it.
  EXPECT_TRUE(Pump().empty());
  EXPECT_TRUE(win.IsMinimized());
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  Pump();
  EXPECT_FALSE(win.IsMinimized());
}

TEST_F(SdlGameWindowTest, MouseButtonsAndHeldButtonsInGameTerms) {
  Open(false);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6);
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 7, 8);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 9, 9);  // no such button in the game
  Motion(SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, 700, -3);
  // The game numbers left 1, right 2 and middle 4, where SDL has right as 3 and middle as 2. Held
  // buttons add up, so left and right give 3. The move to (700, -3) is pulled to (639, 0), and the
  // extra button leaves no line.
  EXPECT_EQ(Pump(), (Events{"mousedown 2 0 5 6", "mouseup 4 0 7 8", "mousemove 3 0 639 0"}));
}

TEST_F(SdlGameWindowTest, TextInputIsOffUntilAskedAndDeliversTextAndComposition) {
  Open(false);
  EXPECT_FALSE(SDL_IsTextInputActive()) << "the input method would take the game's keys";
  win.SetTextInput(true);
  EXPECT_TRUE(SDL_IsTextInputActive());

  SDL_Event e{};
  e.type = SDL_TEXTEDITING;
  e.edit.windowID = win.WindowId();
  std::snprintf(e.edit.text, sizeof e.edit.text, "%s", "ㅎ");
  Push(e);
  // An empty composition must be passed on as well, since it is what tells the game to take the
  // unfinished syllable off the screen.
  e.edit.text[0] = '\0';
  Push(e);
  // SDL_Event is a union, so the editing event's bytes are cleared before it is filled in as
  // another kind.
  e = {};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = win.WindowId();
  std::snprintf(e.text.text, sizeof e.text.text, "%s", "한");
  Push(e);
  EXPECT_EQ(Pump(), (Events{"editing ㅎ", "editing ", "text 한"}));

  win.SetTextInput(false);
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(SdlGameWindowTest, CloseAndQuitAreCloseRequests) {
  Open(false);
  WindowEvent(SDL_WINDOWEVENT_CLOSE);
  // A quit names no window, so it cannot be matched by id as the close event is. Each of the two
  // gives its own line.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_EQ(Pump(), (Events{"close", "close"}));
}

TEST_F(SdlGameWindowTest, EventsOfAnotherWindowAreNotOurs) {
  Open(false);
  // An id that is not this window's. The key below must stay out of the table too, not just out of
  // the log.
  WindowEvent(SDL_WINDOWEVENT_CLOSE, win.WindowId() + 100);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = win.WindowId() + 100;
  e.key.keysym.scancode = SDL_SCANCODE_B;
  Push(e);
  EXPECT_TRUE(Pump().empty());
  EXPECT_FALSE(win.KeyTable().IsDown(input::dik::B));
}

TEST_F(SdlGameWindowTest, ASecondCreateIsRefused) {
  Open(false);
  // The refusal has to leave its reason in LastError, which is why both are checked.
  EXPECT_FALSE(win.Create("again", false));
  EXPECT_FALSE(win.LastError().empty());
}

}  // namespace
}  // namespace velna::sdl
