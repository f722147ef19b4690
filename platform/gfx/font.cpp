/*
 * Measures and draws UTF-8 text with fonts found by fontconfig and rendered by FreeType as one-bit
 * glyphs. A request goes from a font name to a file (Resolve), from there to a face at a pixel
 * size and style (Get), and then character by character to glyphs, which sit in a cache bounded in
 * bytes that drops the least recently used first. Measuring needs only advances, so it loads
 * outlines without rendering them; drawing measures first, then renders what is not yet inked.
 */
#include "platform/gfx/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/fs/game_folder.h"
#include "platform/gfx/blit.h"
#include "platform/gfx/font_names.h"

namespace velna::gfx {
namespace {

// Decodes one UTF-8 character at `i`, advancing it; broken sequences give U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  // The lead byte gives the length; a continuation byte or 0xF8 and above gives 0. A broken
  // sequence is passed over one byte at a time, so decoding picks up again at the next good lead
  // byte and the caller's loop always moves on.
  int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload bits: for EA B0 80 the mask is 0x0F, and 0xA, 0x30 and 0 join to
  // 0xAC00.
  char32_t cp = len == 1 ? b : b & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    unsigned char c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += static_cast<size_t>(len);
  return cp;
}

}  // namespace

// Owns the FreeType and fontconfig handles and the caches. `faces` owns the open faces and
// SizedFace only borrows them. `resolved` and `sized` never drop entries, so references and
// pointers into these maps stay good.
struct FontSystem::Impl {
  struct Glyph {
    int32_t left = 0;   // from the pen position
    int32_t top = 0;    // above the baseline
    int32_t width = 0;
    int32_t rows = 0;
    int32_t advance = 0;
    std::vector<uint8_t> ink;  // width * rows, 1 where the glyph covers the pixel
  };

  struct ResolvedFace {
    std::string file;
    int index = 0;
    bool embolden = false;
  };

  // One face at one pixel size and style; its glyphs are kept under its id.
  struct SizedFace {
    FT_Face face = nullptr;
    uint32_t id = 0;
    int32_t px = 0;
    bool embolden = false;
    bool italic = false;
    // Whole pixels above the baseline; descender counts downwards, so their sum is the line
    // height.
    int32_t ascender = 0;
    int32_t descender = 0;
  };

  // A kept glyph, most recently used first; one measured only has no ink yet.
  struct Kept {
    uint64_t key = 0;
    bool inked = false;
    Glyph glyph;
  };
  // What an entry costs beside its ink: the list node, the index's node, the glyph.
  static constexpr uint64_t kKeptOverhead = 96;

  bool loaded = false;
  FT_Library library = nullptr;
  FcConfig* config = nullptr;
  std::map<std::pair<std::string, bool>, ResolvedFace> resolved;
  std::map<std::pair<std::string, int>, FT_Face> faces;
  std::map<std::tuple<std::string, int, int32_t, bool, bool>, SizedFace> sized;
  std::list<Kept> kept;
  std::unordered_map<uint64_t, std::list<Kept>::iterator> kept_index;
  uint64_t kept_bytes = 0;
  uint64_t kept_bound = kGlyphCacheBytes;
  uint64_t rendered = 0;
  Glyph unkept;  // a glyph too large to keep, drawn from here

  explicit Impl(uint64_t glyph_bytes) : kept_bound(glyph_bytes) {}
  // FreeType and the font list load with the first text: each program's context has a font
  // system, and one that draws none pays nothing for it.
  void Load() {
    if (loaded) return;
    // Set before the calls, so a failed load is not tried again at each text.
    loaded = true;
    FT_Init_FreeType(&library);
    config = FcInitLoadConfigAndFonts();
  }
  ~Impl() {
    // Faces go before the library, which would otherwise free them itself and leave these pointers
    // dead.
    for (auto& [key, face] : faces) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
    if (config) FcConfigDestroy(config);
  }

  // fontconfig's best font for a family with Korean, and whether it is that family.
  std::optional<ResolvedFace> Match(std::string_view family, bool bold, bool require_family) {
    Load();
    if (!config) return std::nullopt;
    FcPattern* pat = FcPatternCreate();
    std::string fam(family);
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(fam.c_str()));
    FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pat, &result);
    FcPatternDestroy(pat);
    if (!match) return std::nullopt;
    std::optional<ResolvedFace> out;
    FcChar8* file = nullptr;
    // fontconfig answers with its nearest font even when the family is missing, so the names of
    // the match are compared with the one asked for.
    bool family_ok = !require_family;
    FcChar8* got = nullptr;
    for (int i = 0; !family_ok && FcPatternGetString(match, FC_FAMILY, i, &got) == FcResultMatch; ++i)
      family_ok = fs::EqualsNoCase(reinterpret_cast<const char*>(got), family);
    FcCharSet* charset = nullptr;
    // U+AC00 is the first Hangul syllable. With require_family a font without it is refused; the
    // last resort in Resolve takes whatever comes.
    bool hangul = FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
                  FcCharSetHasChar(charset, 0xAC00);
    if (family_ok && (hangul || !require_family) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      ResolvedFace r;
      r.file = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(match, FC_INDEX, 0, &r.index);
      FcBool emb = FcFalse;
      if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &emb) == FcResultMatch) r.embolden = emb;
      out = r;
    }
    FcPatternDestroy(match);
    return out;
  }

  const ResolvedFace& Resolve(std::string_view name, bool bold) {
    auto key = std::make_pair(std::string(name), bold);
    auto it = resolved.find(key);
    if (it != resolved.end()) return it->second;
    std::optional<ResolvedFace> r;
    std::string_view stand_in = HangulStandIn(name);
    if (!stand_in.empty()) r = Match(stand_in, bold, true);
    if (!r && stand_in.empty() && !name.empty()) r = Match(name, bold, true);
    if (!r) r = Match(kHangulSans, bold, true);
    if (!r) r = Match("sans-serif", bold, false);
    return resolved.emplace(key, r.value_or(ResolvedFace{})).first->second;
  }

  SizedFace* Get(const FontSpec& spec) {
    Load();
    const ResolvedFace& rf = Resolve(spec.name, spec.bold);
    if (rf.file.empty() || !library) return nullptr;
    int32_t px = std::max(1, PointsToPixels(spec.size));
    auto key = std::make_tuple(rf.file, rf.index, px, rf.embolden, spec.italic);
    auto it = sized.find(key);
    if (it != sized.end()) return it->second.face ? &it->second : nullptr;
    // The entry goes in with a null face before the font is opened, so a failure is remembered and
    // the lookup above returns null for it. Counting after the insertion makes ids unique, as
    // entries are never removed.
    SizedFace& sf = sized[key];
    sf.id = static_cast<uint32_t>(sized.size());
    FT_Face face = nullptr;
    auto fkey = std::make_pair(rf.file, rf.index);
    auto fit = faces.find(fkey);
    if (fit != faces.end()) {
      face = fit->second;
    } else if (FT_New_Face(library, rf.file.c_str(), rf.index, &face) == 0) {
      faces.emplace(fkey, face);
    } else {
      return nullptr;
    }
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) != 0) return nullptr;
    sf.face = face;
    sf.px = px;
    sf.embolden = rf.embolden;
    sf.italic = spec.italic;
    // FreeType gives 1/64 pixels; adding 63 rounds up, so 833 gives 14. Its descender is negative
    // below the baseline, hence the sign.
    sf.ascender = static_cast<int32_t>((face->size->metrics.ascender + 63) >> 6);
    sf.descender = static_cast<int32_t>((-face->size->metrics.descender + 63) >> 6);
    return &sf;
  }

  static uint64_t KeyOf(const SizedFace& sf, char32_t cp) { return (uint64_t{sf.id} << 32) | cp; }
  static uint64_t Cost(const Glyph& g) { return kKeptOverhead + g.ink.size(); }

  // The kept entry for `key`, moved to the front; null when none.
  Kept* Find(uint64_t key) {
    auto it = kept_index.find(key);
    if (it == kept_index.end()) return nullptr;
    // splice moves the node without invalidating iterators, so kept_index needs no update.
    kept.splice(kept.begin(), kept, it->second);
    return &kept.front();
  }

  void Forget(std::list<Kept>::iterator it) {
    kept_bytes -= Cost(it->glyph);
    kept_index.erase(it->key);
    kept.erase(it);
  }

  // Keeps `g` under `key` in place of what was kept there, letting the least used go until
  // it fits; null when it alone passes the bound (`g` is then left to the caller).
  Kept* Keep(uint64_t key, bool inked, Glyph&& g) {
    // Also how a glyph only measured so far makes way for its rendered form. The old cost comes
    // off before room is made for the new.
    if (auto it = kept_index.find(key); it != kept_index.end()) Forget(it->second);
    const uint64_t cost = Cost(g);
    if (cost > kept_bound) return nullptr;
    while (!kept.empty() && kept_bytes + cost > kept_bound) Forget(std::prev(kept.end()));
    kept.push_front(Kept{key, inked, std::move(g)});
    kept_index[key] = kept.begin();
    kept_bytes += cost;
    return &kept.front();
  }

  // Loads the glyph's outline at the face's size and style; the emboldening it takes.
  bool Load(SizedFace& sf, char32_t cp, FT_Pos& extra) {
    FT_Face face = sf.face;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(sf.px));  // the face is shared by sizes
    // The slant is 0x3000 / 0x10000, 3 pixels right for each 16 up. It is reset after the load
    // because upright styles share the face.
    FT_Matrix shear{0x10000, sf.italic ? 0x3000 : 0, 0, 0x10000};
    FT_Set_Transform(face, &shear, nullptr);
    const bool ok = FT_Load_Char(face, cp, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) == 0;
    FT_Set_Transform(face, nullptr, nullptr);
    extra = 0;
    if (ok && sf.embolden && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      // In 1/64 pixels: one whole pixel up to size 24, two at size 48.
      extra = std::max<FT_Pos>(64, sf.px * 64 / 24);
      FT_Outline_Embolden(&face->glyph->outline, extra);
    }
    return ok;
  }

  static int32_t AdvanceOf(FT_GlyphSlot slot, FT_Pos extra) {
    // Rounds 1/64 pixels to the nearest: 544, or 8.5 pixels, gives 9.
    return static_cast<int32_t>((slot->advance.x + extra + 32) >> 6);
  }

  // What the pen moves for a character: from a kept glyph, or from its outline, unrendered.
  int32_t Advance(SizedFace& sf, char32_t cp) {
    const uint64_t key = KeyOf(sf, cp);
    if (const Kept* k = Find(key)) return k->glyph.advance;
    Glyph g;
    FT_Pos extra = 0;
    // A character that fails to load is kept with advance 0 and takes no room.
    if (Load(sf, cp, extra)) g.advance = AdvanceOf(sf.face->glyph, extra);
    const int32_t advance = g.advance;
    Keep(key, false, std::move(g));
    return advance;
  }

  // An entry without ink is not enough here, so it is rendered and replaced. A glyph that fails is
  // kept as inked but empty, and not tried again while it stays in the cache. The reference holds
  // until the next call that changes the cache or `unkept`.
  const Glyph& GlyphOf(SizedFace& sf, char32_t cp) {
    const uint64_t key = KeyOf(sf, cp);
    if (const Kept* k = Find(key); k && k->inked) return k->glyph;
    Glyph g;
    FT_Pos extra = 0;
    if (Load(sf, cp, extra) && FT_Render_Glyph(sf.face->glyph, FT_RENDER_MODE_MONO) == 0) {
      ++rendered;
      FT_GlyphSlot slot = sf.face->glyph;
      const FT_Bitmap& bm = slot->bitmap;
      g.left = slot->bitmap_left;
      g.top = slot->bitmap_top;
      g.width = static_cast<int32_t>(bm.width);
      g.rows = static_cast<int32_t>(bm.rows);
      g.advance = AdvanceOf(slot, extra);
      g.ink.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows), 0);
      for (int32_t y = 0; y < g.rows; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int32_t x = 0; x < g.width; ++x) {
          // One-bit rows put the leftmost pixel in the high bit: x = 10 is byte 1, shifted by 5.
          // Other bitmaps count as ink from 128.
          bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
          g.ink[static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x)] = on;
        }
      }
    }
    if (Kept* k = Keep(key, true, std::move(g))) return k->glyph;
    unkept = std::move(g);
    return unkept;
  }

  Size Measure(SizedFace& sf, std::string_view utf8) {
    int64_t w = 0;
    for (size_t i = 0; i < utf8.size();) w += Advance(sf, NextCodePoint(utf8, i));
    return {static_cast<int32_t>(std::min<int64_t>(w, INT32_MAX)), sf.ascender + sf.descender};
  }
};

int32_t PointsToPixels(double points) {
  // Written this way round so that NaN gives 0 too. 12 points give 16 pixels.
  if (!(points > 0)) return 0;
  return static_cast<int32_t>(std::lround(std::min(points, kMostFontPoints) * 96.0 / 72.0));
}

FontSystem::FontSystem(uint64_t glyph_bytes) : impl_(std::make_unique<Impl>(glyph_bytes)) {}
FontSystem::~FontSystem() = default;

uint64_t FontSystem::GlyphBytesHeld() const { return impl_->kept_bytes; }
uint64_t FontSystem::GlyphsRendered() const { return impl_->rendered; }

std::string FontSystem::ResolveFontFile(std::string_view name, bool bold) {
  return impl_->Resolve(name, bold).file;
}

Size FontSystem::MeasureText(const FontSpec& font, std::string_view utf8) {
  Impl::SizedFace* sf = impl_->Get(font);
  return sf ? impl_->Measure(*sf, utf8) : Size{};
}

Size FontSystem::DrawText(Surface& s, int32_t x, int32_t y, std::string_view utf8, const FontSpec& font,
                          uint32_t fore, uint32_t back, bool transparent) {
  Impl::SizedFace* sf = impl_->Get(font);
  if (!sf) return {};
  const Size ext = impl_->Measure(*sf, utf8);
  auto sat = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  // The box is filled before the glyphs are drawn, or it would cover them.
  if (!transparent && ext.cx > 0)
    ColorFill(s, Rect{x, y, sat(int64_t{x} + ext.cx), sat(int64_t{y} + ext.cy)}, back);
  const int64_t baseline = int64_t{y} + sf->ascender;
  int64_t pen = x;
  // Stops once the pen reaches the right edge; the size returned is still that of the whole text.
  for (size_t i = 0; i < utf8.size() && pen < s.Width();) {
    const Impl::Glyph& g = impl_->GlyphOf(*sf, NextCodePoint(utf8, i));
    const int64_t gx = pen + g.left, gy = baseline - g.top;
    pen += g.advance;
    if (gx >= s.Width() || gy >= s.Height() || gx + g.width <= 0 || gy + g.rows <= 0) continue;
    // Clips the glyph to the surface: gx = -3 with width 8 leaves columns 3 to 7.
    const int32_t x0 = static_cast<int32_t>(std::max<int64_t>(0, -gx));
    const int32_t x1 = static_cast<int32_t>(std::min<int64_t>(g.width, s.Width() - gx));
    const int32_t y0 = static_cast<int32_t>(std::max<int64_t>(0, -gy));
    const int32_t y1 = static_cast<int32_t>(std::min<int64_t>(g.rows, s.Height() - gy));
    for (int32_t row = y0; row < y1; ++row) {
      const uint8_t* ink = g.ink.data() + static_cast<size_t>(row) * static_cast<size_t>(g.width);
      for (int32_t col = x0; col < x1; ++col)
        if (ink[col]) s.SetPixel(static_cast<int32_t>(gx + col), static_cast<int32_t>(gy + row), fore);
    }
  }
  if ((font.underline || font.strikeout) && ext.cx > 0) {
    const int32_t thick = std::max(1, sf->px / 16);
    auto line = [&](int64_t top) {
      ColorFill(s, Rect{x, sat(top), sat(int64_t{x} + ext.cx), sat(top + thick)}, fore);
    };
    // A descender of 6 puts the underline 2 pixels below the baseline; an ascender of 12 puts the
    // strikeout 4 above it.
    if (font.underline) line(baseline + std::max(1, sf->descender / 3));
    if (font.strikeout) line(baseline - sf->ascender / 3);
  }
  return ext;
}

}  // namespace velna::gfx
