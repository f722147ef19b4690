/*
 * Loads weather pictures and draws them over the map view, either one picture scrolling down or a
 * looping animation. Both loaders fill ctx.Weather, and WeatherFrame tells DrawWeather which kind
 * it has: 0 for scrolling, anything else for the animation. WeatherMode changes meaning with it,
 * being the pixels to scroll per frame or the index of the next picture, so the two must be set
 * together.
 */
#include "runtime/screen/weather.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/layer5/cls_layer5.h"
#include "platform/fs/game_folder.h"
#include "runtime/core/named_files.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/unloaded_picture.h"

namespace velna::runtime {
namespace {

constexpr int16_t kDefaultSpeed = 3;
constexpr int16_t kMaxSpeed = 100;
constexpr int32_t kPictureHeight = 480;
constexpr int kMaxFrames = 100;  // numbers 00 .. 99

// Returns null after logging when the picture cannot be loaded. The colour key set here is what
// the keyed copies in BlitCut leave out.
std::unique_ptr<clsDirectDraw> LoadPicture(RuntimeContext& ctx, const fs::Path& file, bool direct) {
  auto surface = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs args;
  args.FilePath = file.string();
  args.TransparentColor = ctx.Engine.ColorKey;
  args.DirectMode = direct;
  if (surface->InitializeSurface(&ctx.DirectDraw, args)) return surface;
  LogUnloadedPicture(ctx, args.FilePath, *surface);
  return nullptr;
}

// A keyed copy of the source rectangle, cut to the picture: a picture smaller than the
// area is drawn as far as it goes.
void BlitCut(clsDirectDraw& target, const clsDirectDraw& picture, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
             int32_t w, int32_t h) {
  w = std::min(w, picture.Width() - sx);
  h = std::min(h, picture.Height() - sy);
  // A source start beyond the picture makes w or h negative, and nothing is drawn: a picture 200
  // high with sy 470 gives h = -270.
  if (w <= 0 || h <= 0 || sx < 0 || sy < 0) return;
  target.BLTFast(picture, dx, dy, w, h, sx, sy, true);
}

}  // namespace

bool LoadWeatherImage(RuntimeContext& ctx, const std::string& Name, int16_t Speed) {
  const auto file = FindGameFile(ctx, "vscenes", Name);
  if (!file) return false;
  // Loaded before ctx.Weather is touched, so a failure leaves the running weather as it was.
  auto picture = LoadPicture(ctx, *file, ctx.Run.FullScreen);
  if (!picture) return false;
  WeatherState& w = ctx.Weather;
  w.WeatherFrames.clear();
  w.WeatherFrames.push_back(std::move(picture));
  ctx.ScriptTexts.KeepOrEmpty(w.WeatherName, Name, kWeatherName);
  w.WeatherOn = true;
  w.WeatherMode = Speed < 1 || Speed > kMaxSpeed ? kDefaultSpeed : Speed;
  w.WeatherFrame = 0;
  w.WeatherOffset = 0;
  return true;
}

bool LoadWeatherFrames(RuntimeContext& ctx, const std::string& Name) {
  // Collected apart from the current frames, which are replaced only once at least one picture has
  // loaded. A picture that fails to load ends the series just as a gap does: 00, 01 and 03 give
  // two frames.
  std::vector<std::unique_ptr<clsDirectDraw>> frames;
  for (int n = 0; n < kMaxFrames; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d.bmp", n);
    const auto file = FindGameFile(ctx, "vscenes", Name + number);
    if (!file) break;
    auto picture = LoadPicture(ctx, *file, false);
    if (!picture) break;
    frames.push_back(std::move(picture));
  }
  if (frames.empty()) return false;
  WeatherState& w = ctx.Weather;
  w.WeatherFrames = std::move(frames);
  w.WeatherMode = 0;
  w.WeatherFrame = 1;
  w.WeatherOn = true;
  return true;
}

void StopWeather(RuntimeContext& ctx) { ctx.Weather.WeatherOn = false; }

void DrawWeather(RuntimeContext& ctx) {
  WeatherState& w = ctx.Weather;
  clsLayer5* map = ctx.Map.MapLayer.get();
  if (!map || map->SkipLayer1() || !w.WeatherOn || w.WeatherFrames.empty()) return;
  clsDirectDraw& target = map->GetVisibleSurface();
  const int32_t x = map->ClipToScreenX();
  const int32_t y = map->ClipToScreenY();
  const int32_t width = map->ClipWidth();
  if (w.WeatherFrame != 0) {
    const auto count = static_cast<int16_t>(w.WeatherFrames.size());
    // Brings the index into range before it is used; below, the picture is drawn first and the
    // index moved on after, wrapping to 0 past the last.
    if (w.WeatherMode < 0 || w.WeatherMode >= count) w.WeatherMode = 0;
    BlitCut(target, *w.WeatherFrames[static_cast<size_t>(w.WeatherMode)], x, y, 0, 0, width, kPictureHeight);
    if (++w.WeatherMode >= count) w.WeatherMode = 0;
    return;
  }
  w.WeatherOffset = static_cast<int16_t>(w.WeatherOffset + w.WeatherMode);
  // Keeps the offset within 0..480, so neither piece below gets a negative height. At speed 100 it
  // runs 100, 200, 300, 400, and 500 becomes 0.
  if (w.WeatherOffset > kPictureHeight || w.WeatherOffset < 0) w.WeatherOffset = 0;
  const clsDirectDraw& picture = *w.WeatherFrames.front();
  const int32_t offset = w.WeatherOffset;
  // Two pieces make the scroll wrap around. At offset 3 the picture's rows 0..476 go 3 lines down,
  // and its last rows, 477..479, fill the gap at the top. At offset 0 the second piece has no
  // height and BlitCut skips it.
  BlitCut(target, picture, x, y + offset, 0, 0, width, kPictureHeight - offset);
  BlitCut(target, picture, x, y, 0, kPictureHeight - offset, width, offset);
}

}  // namespace velna::runtime
