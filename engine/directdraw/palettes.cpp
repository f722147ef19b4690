/*
 * Loads, alters, backs up and fades the palette of a surface. SurfacePalette_ holds the working
 * palette, and AttachPalette hands it to the surface and, for the screen, to the display. Edits
 * read the entries into a local copy, change it and write it back. A fade is prepared by
 * MakeFadeInfo and then advanced by calling DoFadeLoop until it returns true.
 */
#include <algorithm>

#include "engine/directdraw/cls_direct_draw.h"

namespace velna {
namespace {

// Transfers between a palette array and the platform palette move entries 0 to 254.
constexpr int kTransferCount = 255;

uint8_t Clamp255(int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255)); }

// Works in 64 bits so that no rate can wrap. Adding 100 to 200 gives 300 and returns 255;
// subtracting it returns 100. A negative rate reverses the direction, so Clamp255 still has to
// guard the far end.
uint8_t Tint(uint8_t channel, bool minus, int32_t rate) {
  if (minus) {
    int64_t v = int64_t{channel} - rate;
    return v >= 1 ? Clamp255(v) : 0;
  }
  int64_t v = int64_t{channel} + rate;
  return v < 255 ? Clamp255(v) : 255;
}

}  // namespace

gfx::Palette& clsDirectDraw::RequirePalette() {
  if (!SurfacePalette_) throw DirectDrawError("the surface has no palette");
  return *SurfacePalette_;
}

// Throws without a surface. A null palette still goes to the surface but leaves the display as it
// is.
void clsDirectDraw::AttachPalette(const std::shared_ptr<gfx::Palette>& palette) {
  if (!Surface_) throw DirectDrawError("no surface");
  Surface_->SetPalette(palette);
  // The screen shows the palette of its primary surface.
  if (Primary_ && !ItsBackBuffer_ && DirectDraw_ && palette) DirectDraw_->SetDisplayPalette(palette);
}

void clsDirectDraw::InitialPalette(const std::string& PalettePath) {
  if (!DirectDraw_) throw DirectDrawError("no DirectDraw object");
  auto palette = DirectDraw_->LoadPaletteFromBitmap(FindPicture(PalettePath));
  if (!palette) throw DirectDrawError("cannot read the palette of " + PalettePath);
  // Must be set before BackUpPalette, which reads its entries through this pointer.
  SurfacePalette_ = palette;
  BackUpPalette();
  AttachPalette(SurfacePalette_);
}

// SurfacePalette_ is kept, so RevivalPaeltte can attach the same palette again.
void clsDirectDraw::RemovePalete() {
  if (Surface_) Surface_->SetPalette(nullptr);
}

void clsDirectDraw::RevivalPaeltte() { AttachPalette(SurfacePalette_); }

void clsDirectDraw::BackUpPalette() { RequirePalette().GetEntries(0, kTransferCount, BackupEntries_.data()); }

void clsDirectDraw::RestorePalette() { RequirePalette().SetEntries(0, kTransferCount, BackupEntries_.data()); }

// Starts from the present entries, so repeated calls add up; RestorePalette returns to the last
// backup.
void clsDirectDraw::AccessPalette(bool RedMinus, bool GreenMinus, bool BlueMinus, int32_t RedRate,
                                  int32_t GreenRate, int32_t BlueRate) {
  gfx::Palette& palette = RequirePalette();
  gfx::PaletteEntries work{};
  palette.GetEntries(0, kTransferCount, work.data());
  for (gfx::PaletteEntry& e : work) {
    e.red = Tint(e.red, RedMinus, RedRate);
    e.green = Tint(e.green, GreenMinus, GreenRate);
    e.blue = Tint(e.blue, BlueMinus, BlueRate);
  }
  palette.SetEntries(0, kTransferCount, work.data());
}

void clsDirectDraw::SetPlalette(const gfx::PaletteEntries& vEntries) {
  if (DirectDraw_) DirectDraw_->WaitForVerticalBlank();
  RequirePalette().SetEntries(0, kTransferCount, vEntries.data());
}

void clsDirectDraw::OnlyThat(std::span<const int32_t> LiveIndex, uint8_t IndexCount, uint8_t ExceptR,
                             uint8_t ExceptG, uint8_t ExceptB) {
  gfx::Palette& palette = RequirePalette();
  gfx::PaletteEntries work{};
  palette.GetEntries(0, kTransferCount, work.data());
  // A count of 10 with only 4 indices supplied looks at those 4.
  const auto live = LiveIndex.first(std::min<size_t>(IndexCount, LiveIndex.size()));
  for (int32_t i = 0; i < 256; ++i) {
    if (std::find(live.begin(), live.end(), i) != live.end()) continue;
    gfx::PaletteEntry& e = work[static_cast<size_t>(i)];
    e.red = ExceptR;
    e.green = ExceptG;
    e.blue = ExceptB;
  }
  palette.SetEntries(0, kTransferCount, work.data());
}

// Without GetCurrentEntries the fade starts from whatever CurrentEntries_ already holds.
void clsDirectDraw::MakeFadeInfo(const std::string& FileName, int16_t vRange, gfx::PaletteEntries& vGetPal,
                                 bool GetCurrentEntries, bool DoFading) {
  GetPalsFromBitmap(FileName, vGetPal);
  for (size_t i = 0; i < 256; ++i) {
    TargetEntries_[i].red = vGetPal[i].red;
    TargetEntries_[i].green = vGetPal[i].green;
    TargetEntries_[i].blue = vGetPal[i].blue;
  }
  FadeRange_ = vRange;
  Fading_ = DoFading;
  InFade_ = DoFading;
  // Entry 255 keeps what a former fade left there.
  if (GetCurrentEntries) RequirePalette().GetEntries(0, kTransferCount, CurrentEntries_.data());
}

bool clsDirectDraw::DoFadeLoop() {
  int32_t step;
  // A negative range slows the fade: -3 gives one step of 1, then three calls with step 0, so
  // colours move on every fourth call. A range of 5 moves 5 levels a call, and 0 counts as 1.
  if (FadeRange_ < 0) {
    if (FadeWait_ == 0) {
      step = 1;
      // Negating -32768 gives 32768, one more than int16_t holds, hence the cap.
      FadeWait_ = static_cast<int16_t>(-static_cast<int32_t>(FadeRange_) > INT16_MAX ? INT16_MAX : -FadeRange_);
    } else {
      FadeWait_ = static_cast<int16_t>(FadeWait_ - 1);
      step = 0;
    }
  } else {
    step = FadeRange_ == 0 ? 1 : FadeRange_;
  }
  if (!Fading_) return true;

  // A step of 255 already reaches every target.
  const uint8_t s = static_cast<uint8_t>(std::min(step, 255));
  for (gfx::PaletteEntry& e : CurrentEntries_) {
    const gfx::PaletteEntry& t = TargetEntries_[static_cast<size_t>(&e - CurrentEntries_.data())];
    DoFadeOps(s, e.red, t.red, e.red);
    DoFadeOps(s, e.green, t.green, e.green);
    DoFadeOps(s, e.blue, t.blue, e.blue);
  }
  if (DirectDraw_) DirectDraw_->WaitForVerticalBlank();
  // The new palette is built from the whole of CurrentEntries_, including entry 255, which the
  // 255-entry transfers leave out.
  if (DirectDraw_) SurfacePalette_ = DirectDraw_->CreatePalette(CurrentEntries_);
  else SurfacePalette_ = std::make_shared<gfx::Palette>(CurrentEntries_);
  AttachPalette(SurfacePalette_);

  for (size_t i = 0; i < 256; ++i) {
    const gfx::PaletteEntry &c = CurrentEntries_[i], &t = TargetEntries_[i];
    if (c.red != t.red || c.green != t.green || c.blue != t.blue) return false;
  }
  // With the wait cleared, the next slow fade takes its first step at once.
  FadeWait_ = 0;
  Fading_ = false;
  return true;
}

// Stops at the target instead of passing it: 250 towards 255 by 10 gives 255, and 5 towards 0 by
// 10 gives 0. A step of 0 changes nothing.
void clsDirectDraw::DoFadeOps(uint8_t FadeRange, int16_t vBase, uint8_t vDest, uint8_t& result) const {
  const int32_t c = vBase, t = vDest, s = FadeRange;
  if (c < t)
    result = static_cast<uint8_t>(c + s >= t ? t : c + s);
  else
    result = static_cast<uint8_t>(c - s <= t ? t : c - s);
}

}  // namespace velna
