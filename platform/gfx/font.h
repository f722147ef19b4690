#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"

namespace velna::gfx {

// A font as a window carries it: face name (the game's Korean names such as "굴림"), size
// in points (96 pixels per inch), styles.
struct FontSpec {
  std::string name = "굴림";
  double size = 9;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  bool operator==(const FontSpec&) const = default;
};

// The largest font size a screen component may have: its em square the height of the
// 640 x 480 screen. Larger sizes from a game's files are cut to it.
inline constexpr double kMostFontPoints = 360;

// The glyphs a font system keeps between draws, in bytes: the least used go past it.
inline constexpr uint64_t kGlyphCacheBytes = uint64_t{32} << 20;

// Pixel height of the em square for a point size (kMostFontPoints at most).
int32_t PointsToPixels(double points);

// Text in named fonts through FreeType and fontconfig. Face names map through one table to
// installed Hangul fonts ("굴림", "돋움" -> a Hangul sans; "바탕", "궁서" -> a Hangul serif;
// "굴림체", "돋움체", ... -> a Hangul monospace); other names that fontconfig knows as an
// installed font with Hangul are used as they are, the rest fall back to a Hangul sans.
// Glyphs are rendered one bit per pixel (no blending, so colour keys stay clean) and kept
// up to `glyph_bytes`, the least used going first; measuring reads advances and renders
// nothing. Not thread-safe: one thread draws.
class FontSystem {
 public:
  explicit FontSystem(uint64_t glyph_bytes = kGlyphCacheBytes);
  ~FontSystem();
  FontSystem(const FontSystem&) = delete;
  FontSystem& operator=(const FontSystem&) = delete;

  // The font file a face name resolves to ("" when fontconfig finds none at all).
  std::string ResolveFontFile(std::string_view name, bool bold = false);

  // Width (sum of advances) and height (the font's line height) of a UTF-8 text.
  Size MeasureText(const FontSpec& font, std::string_view utf8);

  // Draws a UTF-8 text with its cell's top-left corner at (x, y) in the raw value `fore`;
  // unless transparent, the cell box is first filled with `back`. Returns the extent.
  Size DrawText(Surface& s, int32_t x, int32_t y, std::string_view utf8, const FontSpec& font,
                uint32_t fore, uint32_t back, bool transparent);

  // What the kept glyphs hold, in bytes, and how many glyphs were rendered so far.
  uint64_t GlyphBytesHeld() const;
  uint64_t GlyphsRendered() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velna::gfx
