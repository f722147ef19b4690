// BMP files: the in-memory decoders, and the surface wrapper's loaders that read them from
// disk (LoadBitmap8 through a DirectMode surface, CreateSurfaceFromFile, the palette file,
// GetPalsFromBitmap).
// Build: scripts/fuzz          Run: scripts/fuzz run bmp [seconds]
// A file the wrapper refuses ends with a box and ProgramEnd; the harness answers and catches.
#include <cstdint>
#include <span>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/directdraw/direct_draw_object.h"
#include "fuzz/fuzz_support.h"
#include "platform/gfx/bmp.h"
#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"

namespace {

using namespace velna;

void Decoders(std::span<const uint8_t> file) {
  gfx::BmpInfo info;
  const bool whole = gfx::ParseBmp(file, info) == gfx::BmpError::None;
  if (whole) {
    FUZZ_CHECK(info.width > 0 && info.height > 0);
    FUZZ_CHECK(uint64_t{info.data_offset} + info.data_size <= file.size());
    if (info.compression == gfx::kBmpRgb || info.compression == gfx::kBmpBitFields)
      FUZZ_CHECK(info.data_size == info.stride * static_cast<size_t>(info.height));
  }
  gfx::BmpInfo colors;
  (void)gfx::ParseBmpColors(file, colors);
  FUZZ_CHECK(colors.colors_used <= 256);
  gfx::Bmp8 bmp;
  if (gfx::ReadBmp8(file, bmp) == gfx::BmpError::None) {
    FUZZ_CHECK(bmp.bottom_up.size() ==
               static_cast<size_t>(bmp.width) * static_cast<size_t>(bmp.height));
    // A whole file reads alike in both decoders (a short one only in ReadBmp8, its missing
    // bytes as 0): against its own colours nothing is remapped.
    if (whole) {
      gfx::PictureBudget budget;
      auto s = gfx::DecodeBmpSurface(file, gfx::PixelFormat::Indexed8, bmp.colors, budget);
      FUZZ_CHECK(s && s->Width() == bmp.width && s->Height() == bmp.height);
      for (int32_t y = 0; y < bmp.height; ++y)
        for (int32_t x = 0; x < bmp.width; ++x)
          FUZZ_CHECK(s->GetPixel(x, y) ==
                     bmp.bottom_up[static_cast<size_t>(bmp.height - 1 - y) * static_cast<size_t>(bmp.width) +
                                   static_cast<size_t>(x)]);
    }
    // And the writer keeps it.
    gfx::Bmp8 again;
    FUZZ_CHECK(gfx::ReadBmp8(gfx::WriteBmp8(bmp.width, bmp.height, bmp.bottom_up, bmp.colors), again) ==
               gfx::BmpError::None);
    FUZZ_CHECK(again.bottom_up == bmp.bottom_up && again.colors == bmp.colors);
  }
  const auto reference = gfx::DefaultPaletteEntries();
  for (auto format : {gfx::PixelFormat::Indexed8, gfx::PixelFormat::Rgb32}) {
    gfx::BmpError why = gfx::BmpError::None;
    gfx::PictureBudget budget;
    auto s = gfx::DecodeBmpSurface(file, format, reference, budget, &why);
    if (s) {
      FUZZ_CHECK(why == gfx::BmpError::None && s->Width() > 0 && s->Height() > 0);
      FUZZ_CHECK(gfx::SurfaceBytes(s->Width(), s->Height(), format) <= gfx::kMaxSurfaceBytes);
    } else {
      FUZZ_CHECK(why != gfx::BmpError::None);
    }
  }
}

template <class F>
void EndsOrRuns(ui::ScriptedMessageBoxes& boxes, F&& f) {
  boxes.Expect(ui::MsgAnswer::Ok);
  try {
    f();
  } catch (const sys::ProgramEnd&) {
  } catch (const DirectDrawError&) {
  }
}

void Loaders(const uint8_t* data, size_t size) {
  const auto path = fuzz::WriteInput("input.bmp", data, size).string();
  for (int bits : {8, 32}) {
    ui::ScriptedMessageBoxes boxes;
    gfx::FontSystem fonts;
    DirectDrawObject dd(boxes, fonts);
    dd.SetDisplayMode(640, 480, bits);
    {
      clsDirectDraw s;
      InitializeSurfaceArgs a;
      a.FilePath = path;
      EndsOrRuns(boxes, [&] { s.InitializeSurface(&dd, a); });
    }
    {
      clsDirectDraw s;
      InitializeSurfaceArgs a;
      a.FilePath = path;
      a.DirectMode = true;
      EndsOrRuns(boxes, [&] { s.InitializeSurface(&dd, a); });
    }
    {
      clsDirectDraw s;
      InitializeSurfaceArgs a;
      a.Width = 8;
      a.Height = 8;
      a.PalettePath = path;
      EndsOrRuns(boxes, [&] { s.InitializeSurface(&dd, a); });
      gfx::PaletteEntries pal{};
      EndsOrRuns(boxes, [&] { s.GetPalsFromBitmap(path, pal); });
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Decoders(std::span<const uint8_t>(data, size));
  Loaders(data, size);
  return 0;
}
