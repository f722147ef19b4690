#pragma once
#include <any>
#include <filesystem>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/directdraw/bitmap_bits.h"
#include "engine/directdraw/direct_draw_object.h"
#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/palette.h"
#include "platform/gfx/surface.h"

namespace velna {

// Arguments of clsDirectDraw::InitializeSurface after the DirectDraw object, in their
// order; what is left out counts as 0, "" or false. Paths are real UTF-8 paths.
struct InitializeSurfaceArgs {
  bool PrimarySurface = false;
  WindowHandle ClippingHwnd = 0;
  std::string FilePath;
  int32_t Width = 0;
  int32_t Height = 0;
  uint32_t TransparentColor = 0;
  std::string PalettePath;
  bool BackBuffer = false;
  int32_t FlippingCount = 0;
  std::shared_ptr<gfx::Surface> FrontPage;
  bool DirectMode = false;
  bool OffScreenVideo = false;
  // A blank surface is charged to the picture budget when it is made, and refused
  // (PictureRefusal says why, the log names `What`) past it or a surface's bounds; unless
  // it is one of the program's fixed buffers, which are not charged.
  std::string What = "a surface";
  std::optional<gfx::FixedBuffer> Fixed;
};

// One drawing surface with its clipper and palette. Properties are pairs of overloads:
// `X()` reads, `X(value)` lets. Colours for text, lines and boxes are RGB longs (red +
// 256 * green + 65536 * blue); colour keys and fills take raw pixel values from
// GetMatchColor. A primary surface is described by its capabilities alone, so its Width
// and Height read 0 (blits onto it skip the clipping checks).
class clsDirectDraw {
 public:
  clsDirectDraw();
  ~clsDirectDraw();  // releases surface, clipper, palette
  clsDirectDraw(const clsDirectDraw&) = delete;
  clsDirectDraw& operator=(const clsDirectDraw&) = delete;

  bool InFade() const { return InFade_; }
  void InFade(bool value) { InFade_ = value; }

  uint32_t GetMatchColor(uint32_t lColor, bool WithoutLock = false);
  // A rectangle whose right edge is 0 stands for the whole surface; rectangles are clipped
  // to the surface. GetSurfaceBits sizes BitmapBits to the rectangle; ApplyBitmapBits
  // copies row by row, as much as both the array and the rectangle hold.
  void GetSurfaceBits(BitmapBits& Bits, gfx::Rect rectangle);
  void ApplyBitmapBits(const BitmapBits& Bits, gfx::Rect rectangle);

  bool ItsBackBuffer() const { return ItsBackBuffer_; }
  // Software surfaces are never lost: 0, and Restore does nothing.
  int32_t IsLost() const { return 0; }
  void Restore() {}

  const std::any& Tag() const { return Tag_; }
  void Tag(std::any value) { Tag_ = std::move(value); }
  int16_t FadeRange() const { return FadeRange_; }
  void FadeRange(int16_t value) { FadeRange_ = value; }
  bool Primary() const { return Primary_; }
  void Primary(bool value) { Primary_ = value; }
  WindowHandle ClippingHwnd() const { return ClippingHwnd_; }
  // Whether blits land in Surface() at the places asked: no window and no clipper.
  bool PlainTarget() const { return ClippingHwnd_ == 0 && !ClipperAttached_; }
  void ClippingHwnd(WindowHandle hwnd);

  const std::shared_ptr<gfx::Surface>& Surface() const { return Surface_; }
  int32_t Width() const { return SurfaceDesc_.width; }
  int32_t Height() const { return SurfaceDesc_.height; }

  // Fatal boxes go through objDirectDraw's message boxes and end with sys::ProgramEnd.
  bool InitializeSurface(DirectDrawObject* objDirectDraw, const InitializeSurfaceArgs& args = {});
  // Why the picture file the last InitializeSurface named was not loaded, in words; "" when
  // it was, or when no file was named. Such a refusal ends nothing: the caller says it.
  const std::string& PictureRefusal() const { return PictureRefusal_; }
  // Whether that refusal was for the program's picture budget: the picture may be sound.
  bool RefusedOverBudget() const { return PictureRefusedFor_ == gfx::BmpError::OverBudget; }
  // Whether it was refused as more than may be held: past the budget or a surface's memory.
  bool RefusedUnheld() const {
    return RefusedOverBudget() || PictureRefusedFor_ == gfx::BmpError::TooLarge;
  }

  void InitialPalette(const std::string& PalettePath);
  void RemovePalete();
  void RevivalPaeltte();

  void Flip();

  void BLTFast(const clsDirectDraw& SrcSurface, int32_t DestX, int32_t DestY, int32_t Width = 0,
               int32_t Height = 0, int32_t SrcX = 0, int32_t SrcY = 0, bool Transparent = false,
               bool SkipTopCheck = false, bool SkipBottomCheck = false);
  void BLT(const clsDirectDraw& objSrcSurface, int32_t DestX, int32_t DestY, int32_t Width = 0,
           int32_t Height = 0, int32_t SrcX = 0, int32_t SrcY = 0, bool Transparent = false,
           int32_t DestWidth = 0, int32_t DestHeight = 0, bool SkipTopCheck = false,
           bool SkipBottomCheck = false);

  // UTF-8 text at (X, Y) in the current font, fore and back colour and transparency.
  void DrawText(int32_t X, int32_t Y, std::string_view Text);
  void SettingForeColor(uint32_t Color) { ForeColor_ = Color; }
  // Takes the font a window carries.
  void SettingFont(const gfx::FontSpec& Form) { Font_ = Form; }
  void SettingFontBackColor(uint32_t Color) { FontBackColor_ = Color; }
  void SettingFontTransparent(bool Trans) { FontTransparent_ = Trans; }
  void SettingDrawWidth(int32_t Width) { DrawWidth_ = Width; }
  const gfx::FontSpec& Font() const { return Font_; }

  void DrawBox(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  void DrawLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);

  // The "device context" is the surface itself: drawing and reading its pixels directly.
  gfx::Surface* GetDC();
  void ReleaseDC();

  void BltColorFill(int32_t Left = 0, int32_t Top = 0, int32_t Width = 0, int32_t Height = 0,
                    uint32_t Color = 0);

  void BackUpPalette();
  void RestorePalette();
  void AccessPalette(bool RedMinus, bool GreenMinus, bool BlueMinus, int32_t RedRate,
                     int32_t GreenRate, int32_t BlueRate);
  void SetPlalette(const gfx::PaletteEntries& vEntries);
  // Only the first min(IndexCount, LiveIndex.size()) indexes are read.
  void OnlyThat(std::span<const int32_t> LiveIndex, uint8_t IndexCount, uint8_t ExceptR,
                uint8_t ExceptG, uint8_t ExceptB);
  void GetPalsFromBitmap(const std::string& FileName, gfx::PaletteEntries& vGetPal);
  void MakeFadeInfo(const std::string& FileName, int16_t vRange, gfx::PaletteEntries& vGetPal,
                    bool GetCurrentEntries = false, bool DoFading = false);
  bool DoFadeLoop();
  void DoFadeOps(uint8_t FadeRange, int16_t vBase, uint8_t vDest, uint8_t& result) const;

  // The surface as an 8-bit picture file's bytes, a 32-bit surface in the palette's nearest
  // colours; empty without a surface.
  std::vector<uint8_t> To256Bitmap(const gfx::PaletteEntries& CurrentPal) const;
  // Writes To256Bitmap's bytes to FileName through `write` (the game folder's road, which
  // refuses a link out of the folder and replaces the file whole); what `write` answers.
  // False without a surface.
  using FileWriter = std::function<bool(const std::filesystem::path&, std::span<const uint8_t>)>;
  bool SaveTo256Bitmap(const std::string& FileName, const gfx::PaletteEntries& CurrentPal,
                       const FileWriter& write) const;

  // Palette state, for the owner and tests.
  const std::shared_ptr<gfx::Palette>& SurfacePalette() const { return SurfacePalette_; }
  const gfx::PaletteEntries& BackupEntries() const { return BackupEntries_; }
  const gfx::PaletteEntries& TargetEntries() const { return TargetEntries_; }
  const gfx::PaletteEntries& CurrentEntries() const { return CurrentEntries_; }
  bool Fading() const { return Fading_; }
  int16_t FadeWait() const { return FadeWait_; }

 private:
  struct SurfaceDescription {
    int32_t width = 0;
    int32_t height = 0;
    gfx::PixelFormat format = gfx::PixelFormat::Rgb32;
    int32_t back_buffer_count = 0;
    uint32_t color_key = 0;
  };
  struct Clipper {
    WindowHandle hwnd = 0;
  };

  // False, with PictureRefusal set, for a picture refused without ending the program (past
  // the picture budget or a surface's size, headers or a run-length stream that lie);
  // `Charge` takes the picture's share.
  bool LoadBitmap8(const std::string& FileName, BitmapBits& Bits, int32_t& Width, int32_t& Height,
                   gfx::PictureCharge& Charge);
  // Sets PictureRefusal in words for the log, with the budget's figures for OverBudget and
  // a surface's bound for TooLarge.
  void RefusePicture(gfx::BmpError why);
  // A picture path built from game data, looked up as the game folder looks up names ("\"
  // separators, any letter case); empty when the name is refused.
  static std::string FindPicture(const std::string& path);
  [[noreturn]] void FatalBox(const std::string& text, bool critical);
  // A picture file that exists but whose bytes cannot be read (no regular file, unreadable,
  // over its limit, too large for memory) ends the program with the box naming it, in the
  // words the game's data files use.
  [[noreturn]] void UnreadablePictureBox(const std::string& path, const fs::FileBytes& read);
  void ApplyWindowOffset(int32_t& x, int32_t& y) const;
  const gfx::Rect* ClipRect(gfx::Rect& storage) const;
  // The surface of the window a primary surface's ClippingHwnd names, when that window
  // keeps its own pixels: drawing then lands there, unoffset; null otherwise.
  gfx::Surface* WindowSurface() const;
  void WindowDrawn() const;
  const gfx::PaletteEntries& MatchPalette() const;
  uint32_t RgbToRaw(uint32_t rgb) const;
  gfx::Palette& RequirePalette();
  void AttachPalette(const std::shared_ptr<gfx::Palette>& palette);

  DirectDrawObject* DirectDraw_ = nullptr;
  std::string PictureRefusal_;
  gfx::BmpError PictureRefusedFor_ = gfx::BmpError::None;
  std::unique_ptr<Clipper> SurfaceClipper_;
  bool ClipperAttached_ = false;
  std::shared_ptr<gfx::Surface> Surface_;
  SurfaceDescription SurfaceDesc_;
  WindowHandle ClippingHwnd_ = 0;
  gfx::Surface* CurrentDC_ = nullptr;
  bool Primary_ = false;
  bool ItsBackBuffer_ = false;
  std::any Tag_;
  bool InFade_ = false;
  gfx::PaletteEntries TargetEntries_{};
  gfx::PaletteEntries CurrentEntries_{};
  gfx::PaletteEntries BackupEntries_{};
  int16_t FadeRange_ = 0;
  bool Fading_ = false;
  std::shared_ptr<gfx::Palette> SurfacePalette_;
  int16_t FadeWait_ = 0;

  uint32_t ForeColor_ = 0;
  uint32_t FontBackColor_ = 0xFFFFFF;
  bool FontTransparent_ = false;
  int32_t DrawWidth_ = 1;
  gfx::FontSpec Font_;
};

}  // namespace velna
