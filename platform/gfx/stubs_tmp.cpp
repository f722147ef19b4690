/*
 * Gives gfx functions bodies that do no work: drawing calls leave their target as it was, and
 * calls with a result return a fixed zero, false, null, empty or error value. Code that calls them
 * must therefore take the failure path, since no surface is ever made or decoded here.
 */
#include "platform/gfx/blit.h"
#include "platform/gfx/bmp.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/font.h"
#include "platform/gfx/present.h"
namespace velna::gfx {
// Each colour maps to index 0, whatever the palette holds.
uint8_t NearestIndex(const PaletteEntries&, uint8_t, uint8_t, uint8_t) { return 0; }
PaletteEntries DefaultPaletteEntries() { return {}; }
// The caller's array is not written, so it keeps what it held before the call.
void Palette::GetEntries(int, int, PaletteEntry*) const {}
void Palette::SetEntries(int, int, const PaletteEntry*) {}
// Records size and format but takes no pixel memory; with a pitch of 0, row offsets are all 0 as
// well.
Surface::Surface(int32_t w, int32_t h, PixelFormat f) : width_(w), height_(h), format_(f), pitch_(0) {}
uint32_t Surface::GetPixel(int32_t, int32_t) const { return 0; }
void Surface::SetPixel(int32_t, int32_t, uint32_t) {}
bool Surface::Flip() { return false; }
std::shared_ptr<Surface> MakeSurface(int32_t, int32_t, PixelFormat) { return nullptr; }
uint32_t RawToRgb(PixelFormat, const PaletteEntries&, uint32_t) { return 0; }
uint32_t RgbToRaw(PixelFormat, const PaletteEntries&, uint32_t) { return 0; }
bool BltFast(Surface&, int32_t, int32_t, const Surface&, Rect, bool) { return false; }
bool Blt(Surface&, Rect, const Surface&, Rect, bool, const Rect*) { return false; }
void MirrorVertical(Surface&, Rect) {}
void ColorFill(Surface&, Rect, uint32_t, const Rect*) {}
void DrawLine(Surface&, int32_t, int32_t, int32_t, int32_t, uint32_t, int32_t) {}
void DrawBox(Surface&, int32_t, int32_t, int32_t, int32_t, uint32_t, int32_t) {}
int32_t PointsToPixels(double) { return 0; }
struct FontSystem::Impl {};
FontSystem::FontSystem() = default;
FontSystem::~FontSystem() = default;
std::string FontSystem::ResolveFontFile(std::string_view, bool) { return {}; }
Size FontSystem::MeasureText(const FontSpec&, std::string_view) { return {}; }
Size FontSystem::DrawText(Surface&, int32_t, int32_t, std::string_view, const FontSpec&, uint32_t, uint32_t, bool) { return {}; }
// Built on the first call; later calls return the same object, which lives until the program ends.
FontSystem& DefaultFontSystem() { static FontSystem f; return f; }
// The output structure is left untouched, so only the returned error means anything.
BmpError ParseBmp(std::span<const uint8_t>, BmpInfo&) { return BmpError::NotBitmap; }
BmpError ReadBmp8(std::span<const uint8_t>, Bmp8&) { return BmpError::NotBitmap; }
std::vector<uint8_t> WriteBmp8(int32_t, int32_t, std::span<const uint8_t>, const PaletteEntries&) { return {}; }
std::shared_ptr<Surface> DecodeBmpSurface(std::span<const uint8_t>, PixelFormat, const PaletteEntries&) { return nullptr; }
void PresentTo32(const Surface&, const PaletteEntries&, uint32_t*, size_t) {}
}
