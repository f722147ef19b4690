#include "platform/gfx/blit.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace velna::gfx {
namespace {

// Rectangles in 64 bits, so arithmetic on caller-supplied extremes cannot overflow.
struct R64 {
  int64_t left, top, right, bottom;
  bool Empty() const { return right <= left || bottom <= top; }
};

R64 Widen(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

R64 Cut(const R64& a, const R64& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

R64 WholeOr(const Rect& r, const Surface& s) { return r.IsAllZero() ? Widen(s.Bounds()) : Widen(r); }

// offset * from / to for non-negative values below 2^32, without overflow.
inline int64_t Scale(int64_t offset, int64_t from, int64_t to) {
  return static_cast<int64_t>(static_cast<uint64_t>(offset) * static_cast<uint64_t>(from) /
                              static_cast<uint64_t>(to));
}

inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Sixteen bytes as one value: the keyed copies below select a vector at a time whatever the
// optimisation level, where a plain loop is vectorised only at the highest.
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Words4 = uint32_t __attribute__((vector_size(16)));

template <typename V>
inline V LoadV(const uint8_t* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Copies the pixels of a row that are not the key. Select rather than branch: key pixels
// scatter unpredictably over sprites.
void KeyedCopy8(uint8_t* d, const uint8_t* s, int64_t width, uint8_t key) {
  const Bytes16 k = Bytes16{} + key;
  int64_t x = 0;
  for (; x + 16 <= width; x += 16) {
    const Bytes16 v = LoadV<Bytes16>(s + x);
    const auto keep = reinterpret_cast<Bytes16>(v == k);
    const Bytes16 out = (LoadV<Bytes16>(d + x) & keep) | (v & ~keep);
    std::memcpy(d + x, &out, sizeof out);
  }
  for (; x < width; ++x) d[x] = s[x] == key ? d[x] : s[x];
}

void KeyedCopy32(uint8_t* d, const uint8_t* s, int64_t width, uint32_t key) {
  const Words4 k = Words4{} + key;
  int64_t x = 0;
  for (; x + 4 <= width; x += 4) {
    const Words4 v = LoadV<Words4>(s + x * 4);
    const auto keep = reinterpret_cast<Words4>(v == k);
    const Words4 out = (LoadV<Words4>(d + x * 4) & keep) | (v & ~keep);
    std::memcpy(d + x * 4, &out, sizeof out);
  }
  for (; x < width; ++x) {
    const uint32_t v = Load32(s + x * 4);
    const uint32_t out = v == key ? Load32(d + x * 4) : v;
    std::memcpy(d + x * 4, &out, 4);
  }
}

// Copies the runs of a source row that fall within [from, to): `s` points at pixel `from`
// of the source row, `d` where it goes.
void CopyRuns(uint8_t* d, const uint8_t* s, std::span<const OpaqueRuns::Run> runs, int64_t from, int64_t to,
              size_t bpp) {
  // The first run that ends past `from`.
  auto it = std::partition_point(runs.begin(), runs.end(), [&](const OpaqueRuns::Run& r) { return r.end <= from; });
  for (; it != runs.end() && it->begin < to; ++it) {
    const int64_t b = std::max<int64_t>(it->begin, from), e = std::min<int64_t>(it->end, to);
    const size_t off = static_cast<size_t>(b - from) * bpp;
    std::memcpy(d + off, s + off, static_cast<size_t>(e - b) * bpp);
  }
}

// Copies a width x height block whose rectangles are already inside both surfaces.
void CopyBlock(Surface& dst, int64_t dx, int64_t dy, const Surface& src, int64_t sx, int64_t sy,
               int64_t width, int64_t height, std::optional<uint32_t> key) {
  const size_t bpp = static_cast<size_t>(BytesPerPixel(src.Format()));
  const size_t row_bytes = static_cast<size_t>(width) * bpp;
  // One surface on both sides: take the source rows first so overlap reads unchanged pixels.
  std::vector<uint8_t> copy;
  const uint8_t* src_base = nullptr;
  size_t src_pitch = src.Pitch();
  if (&dst == &src) {
    copy.resize(row_bytes * static_cast<size_t>(height));
    for (int64_t y = 0; y < height; ++y)
      std::memcpy(copy.data() + static_cast<size_t>(y) * row_bytes,
                  src.Row(static_cast<int32_t>(sy + y)) + static_cast<size_t>(sx) * bpp, row_bytes);
    src_base = copy.data();
    src_pitch = row_bytes;
  } else {
    src_base = src.Row(static_cast<int32_t>(sy)) + static_cast<size_t>(sx) * bpp;
  }
  const OpaqueRuns* runs = key && &dst != &src && width >= kNarrowestRunsBlit ? src.KeyedRuns(*key) : nullptr;
  for (int64_t y = 0; y < height; ++y) {
    const uint8_t* s = src_base + static_cast<size_t>(y) * src_pitch;
    if (runs && runs->CheaperThanPixels(static_cast<int32_t>(sy + y), width)) {
      uint8_t* d = dst.Row(static_cast<int32_t>(dy + y));
      CopyRuns(d + static_cast<size_t>(dx) * bpp, s, runs->Row(static_cast<int32_t>(sy + y)), sx, sx + width, bpp);
      continue;
    }
    uint8_t* d = dst.Row(static_cast<int32_t>(dy + y)) + static_cast<size_t>(dx) * bpp;
    if (!key) {
      std::memcpy(d, s, row_bytes);
    } else if (bpp == 1) {
      KeyedCopy8(d, s, width, static_cast<uint8_t>(*key));
    } else {
      KeyedCopy32(d, s, width, *key);
    }
  }
}

bool FastCopy(Surface& dst, int64_t dx, int64_t dy, const Surface& src, R64 r, bool keyed) {
  if (dst.Format() != src.Format()) return false;
  // Into the source...
  if (r.left < 0) { dx -= r.left; r.left = 0; }
  if (r.top < 0) { dy -= r.top; r.top = 0; }
  r.right = std::min<int64_t>(r.right, src.Width());
  r.bottom = std::min<int64_t>(r.bottom, src.Height());
  // ...and into the destination.
  if (dx < 0) { r.left -= dx; dx = 0; }
  if (dy < 0) { r.top -= dy; dy = 0; }
  r.right = std::min<int64_t>(r.right, r.left + (dst.Width() - dx));
  r.bottom = std::min<int64_t>(r.bottom, r.top + (dst.Height() - dy));
  if (r.Empty()) return true;
  CopyBlock(dst, dx, dy, src, r.left, r.top, r.right - r.left, r.bottom - r.top,
            keyed ? src.ColorKey() : std::nullopt);
  return true;
}

// A source rectangle reaching outside its surface is refused, as a display driver refuses
// it: callers rely on that (a tile or image number 0 has the position -1 and draws nothing).
bool InsideSource(const R64& r, const Surface& src) {
  return r.left >= 0 && r.top >= 0 && r.right <= src.Width() && r.bottom <= src.Height();
}

}  // namespace

bool BltFast(Surface& dst, int32_t dx, int32_t dy, const Surface& src, Rect src_rect, bool keyed) {
  R64 r = WholeOr(src_rect, src);
  if (r.Empty()) return dst.Format() == src.Format();
  if (!InsideSource(r, src)) return false;
  return FastCopy(dst, dx, dy, src, r, keyed);
}

bool Blt(Surface& dst, Rect dst_rect, const Surface& src, Rect src_rect, bool keyed, const Rect* clip) {
  if (dst.Format() != src.Format()) return false;
  R64 s = WholeOr(src_rect, src);
  R64 d = WholeOr(dst_rect, dst);
  if (s.Empty() || d.Empty()) return true;
  if (!InsideSource(s, src)) return false;
  R64 visible = Cut(d, Widen(dst.Bounds()));
  if (clip) visible = Cut(visible, Widen(*clip));
  if (visible.Empty()) return true;

  const int64_t sw = s.right - s.left, sh = s.bottom - s.top;
  const int64_t dw = d.right - d.left, dh = d.bottom - d.top;
  if (sw == dw && sh == dh) {
    R64 from{visible.left - d.left + s.left, visible.top - d.top + s.top,
             visible.right - d.left + s.left, visible.bottom - d.top + s.top};
    return FastCopy(dst, visible.left, visible.top, src, from, keyed);
  }

  // Stretching: each destination pixel samples the source pixel it falls on; destination
  // pixels whose sample lies outside the source are left alone.
  const Surface* from = &src;
  std::shared_ptr<Surface> snapshot;
  if (&dst == &src) {
    // Charged beside the surface: no room for the copy, no stretch.
    snapshot = CopySurface(src);
    if (!snapshot) return false;
    from = snapshot.get();
  }
  const size_t bpp = static_cast<size_t>(BytesPerPixel(src.Format()));
  const std::optional<uint32_t> key = keyed ? src.ColorKey() : std::nullopt;
  std::vector<int64_t> xs(static_cast<size_t>(visible.right - visible.left));
  for (int64_t x = visible.left; x < visible.right; ++x)
    xs[static_cast<size_t>(x - visible.left)] = s.left + Scale(x - d.left, sw, dw);
  for (int64_t y = visible.top; y < visible.bottom; ++y) {
    int64_t sy = s.top + Scale(y - d.top, sh, dh);
    if (sy < 0 || sy >= from->Height()) continue;
    const uint8_t* srow = from->Row(static_cast<int32_t>(sy));
    uint8_t* drow = dst.Row(static_cast<int32_t>(y));
    for (int64_t x = visible.left; x < visible.right; ++x) {
      int64_t sx = xs[static_cast<size_t>(x - visible.left)];
      if (sx < 0 || sx >= from->Width()) continue;
      if (bpp == 1) {
        uint8_t v = srow[sx];
        if (!key || v != static_cast<uint8_t>(*key)) drow[x] = v;
      } else {
        uint32_t v = Load32(srow + sx * 4);
        if (!key || v != *key) std::memcpy(drow + x * 4, &v, 4);
      }
    }
  }
  return true;
}

void MirrorVertical(Surface& s, Rect rect) {
  R64 r = Cut(WholeOr(rect, s), Widen(s.Bounds()));
  if (r.Empty()) return;
  const size_t bpp = static_cast<size_t>(BytesPerPixel(s.Format()));
  const size_t off = static_cast<size_t>(r.left) * bpp;
  const size_t n = static_cast<size_t>(r.right - r.left) * bpp;
  for (int64_t a = r.top, b = r.bottom - 1; a < b; ++a, --b)
    std::swap_ranges(s.Row(static_cast<int32_t>(a)) + off, s.Row(static_cast<int32_t>(a)) + off + n,
                     s.Row(static_cast<int32_t>(b)) + off);
}

void ColorFill(Surface& s, Rect rect, uint32_t raw, const Rect* clip) {
  R64 r = Cut(WholeOr(rect, s), Widen(s.Bounds()));
  if (clip) r = Cut(r, Widen(*clip));
  if (r.Empty()) return;
  const size_t bpp = static_cast<size_t>(BytesPerPixel(s.Format()));
  const size_t off = static_cast<size_t>(r.left) * bpp;
  const size_t n = static_cast<size_t>(r.right - r.left) * bpp;
  uint8_t* first = s.Row(static_cast<int32_t>(r.top)) + off;
  if (bpp == 1) {
    std::memset(first, static_cast<uint8_t>(raw), n);
  } else {
    for (size_t i = 0; i < n; i += 4) std::memcpy(first + i, &raw, 4);
  }
  for (int64_t y = r.top + 1; y < r.bottom; ++y) std::memcpy(s.Row(static_cast<int32_t>(y)) + off, first, n);
}

}  // namespace velna::gfx
