#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/gfx/bmp.h"
#include "platform/gfx/picture_budget.h"
#include "platform/gfx/surface.h"

namespace velna::testsupport {

// A blank surface for a test's own drawing, charged to a budget of its own (the default
// bound); null where MakeSurface refuses.
inline std::shared_ptr<gfx::Surface> TestSurface(int32_t width, int32_t height, gfx::PixelFormat format) {
  gfx::PictureBudget budget;
  return gfx::MakeSurface(width, height, format, budget);
}

// DecodeBmpSurface charged to a budget of its own (the default bound).
inline std::shared_ptr<gfx::Surface> TestDecode(std::span<const uint8_t> file, gfx::PixelFormat format,
                                                const gfx::PaletteEntries& reference, gfx::BmpError* why = nullptr) {
  gfx::PictureBudget budget;
  return gfx::DecodeBmpSurface(file, format, reference, budget, why);
}

}  // namespace velna::testsupport
