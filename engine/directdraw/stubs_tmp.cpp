/*
 * Gives DirectDrawObject and clsDirectDraw bodies that draw nothing and load nothing. Apart from
 * the constructor that stores its services, the methods ignore their arguments and return at once
 * with null, zero, an empty rectangle or a fixed bool. Several clsDirectDraw members also have
 * full bodies in palettes.cpp, surface_bits.cpp and surface_blits.cpp. A member may be defined
 * only once in a program, so it links either this file or those.
 */
#include "engine/directdraw/cls_direct_draw.h"
namespace velna {
// Keeps plain pointers, so the message box service and a font system passed in must outlive this
// object. A null font system is replaced by the default one, which leaves fonts_ set in either
// case.
DirectDrawObject::DirectDrawObject(ui::MessageBoxService& b, gfx::FontSystem* f) : boxes_(&b), fonts_(f ? f : &gfx::DefaultFontSystem()) {}
void DirectDrawObject::SetDisplayMode(int32_t, int32_t, int) {}
void DirectDrawObject::SetDisplayPalette(std::shared_ptr<gfx::Palette>) {}
gfx::Rect DirectDrawObject::GetWindowRect(WindowHandle) const { return {}; }
void DirectDrawObject::WaitForVerticalBlank() {}
std::shared_ptr<gfx::Surface> DirectDrawObject::CreateSurface(int32_t, int32_t, gfx::PixelFormat) const { return nullptr; }
std::shared_ptr<gfx::Surface> DirectDrawObject::CreatePrimarySurface(int32_t) const { return nullptr; }
std::shared_ptr<gfx::Surface> DirectDrawObject::CreateSurfaceFromFile(const std::string&) const { return nullptr; }
std::shared_ptr<gfx::Palette> DirectDrawObject::CreatePalette(const gfx::PaletteEntries&) const { return nullptr; }
// InitialPalette in palettes.cpp takes a null palette as a failed read and throws.
std::shared_ptr<gfx::Palette> DirectDrawObject::LoadPaletteFromBitmap(const std::string&) const { return nullptr; }
clsDirectDraw::clsDirectDraw() = default;
clsDirectDraw::~clsDirectDraw() = default;
uint32_t clsDirectDraw::GetMatchColor(uint32_t, bool) { return 0; }
void clsDirectDraw::GetSurfaceBits(BitmapBits&, gfx::Rect) {}
void clsDirectDraw::ApplyBitmapBits(const BitmapBits&, gfx::Rect) {}
void clsDirectDraw::ClippingHwnd(WindowHandle) {}
// False here means that the surface was not set up.
bool clsDirectDraw::InitializeSurface(DirectDrawObject*, const InitializeSurfaceArgs&) { return false; }
void clsDirectDraw::InitialPalette(const std::string&) {}
void clsDirectDraw::RemovePalete() {}
void clsDirectDraw::RevivalPaeltte() {}
void clsDirectDraw::Flip() {}
void clsDirectDraw::BLTFast(const clsDirectDraw&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool, bool, bool) {}
void clsDirectDraw::BLT(const clsDirectDraw&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool, int32_t, int32_t, bool, bool) {}
void clsDirectDraw::DrawText(int32_t, int32_t, std::string_view) {}
void clsDirectDraw::DrawBox(int32_t, int32_t, int32_t, int32_t) {}
void clsDirectDraw::DrawLine(int32_t, int32_t, int32_t, int32_t) {}
gfx::Surface* clsDirectDraw::GetDC() { return nullptr; }
void clsDirectDraw::ReleaseDC() {}
void clsDirectDraw::BltColorFill(int32_t, int32_t, int32_t, int32_t, uint32_t) {}
void clsDirectDraw::BackUpPalette() {}
void clsDirectDraw::RestorePalette() {}
void clsDirectDraw::AccessPalette(bool, bool, bool, int32_t, int32_t, int32_t) {}
void clsDirectDraw::SetPlalette(const gfx::PaletteEntries&) {}
void clsDirectDraw::OnlyThat(std::span<const int32_t>, uint8_t, uint8_t, uint8_t, uint8_t) {}
// The caller's entries stay as they were, so they need a defined value before the call.
void clsDirectDraw::GetPalsFromBitmap(const std::string&, gfx::PaletteEntries&) {}
void clsDirectDraw::MakeFadeInfo(const std::string&, int16_t, gfx::PaletteEntries&, bool, bool) {}
// True means the fade is over, so a caller that repeats the call until then stops after the first
// one.
bool clsDirectDraw::DoFadeLoop() { return true; }
void clsDirectDraw::DoFadeOps(uint8_t, int16_t, uint8_t, uint8_t&) const {}
void clsDirectDraw::SaveTo256Bitmap(const std::string&, const gfx::PaletteEntries&) {}
}
