#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/record_reader.h"
#include "platform/fs/game_folder.h"

namespace velna {

struct Host;

// Every map file starts with these 81 characters.
inline constexpr std::string_view MapFileSignature =
    "Parvolinquestria Kestorvane Games Layer 5 Tile System (c) Resh,Talu-Vim 1999-2001";
inline constexpr size_t kMapDescriptionBytes = 255;
inline constexpr int16_t kMapFormatWord = 2000;
inline constexpr size_t kLayerPartHeaderBytes = 342;  // signature, description, word, W, H
// The view's pixel geometry is 16-bit: 1023 tiles of 32 pixels stay below 32768.
inline constexpr int32_t kMaxMapSide = 1023;

// Tiles (17 bytes each) and layer-5 bytes (4 per tile) follow the header.
constexpr size_t LayerPartBytes(int32_t width, int32_t height) {
  return kLayerPartHeaderBytes + 21 * static_cast<size_t>(width) * static_cast<size_t>(height);
}

struct LayerPartHeader {
  std::string Description;  // blanks trimmed at both ends
  int16_t FormatWord = 0;   // written as 2000, ignored on reading
  int16_t Width = 0;
  int16_t Height = 0;
};

enum class LayerPartCheck {
  Ok,
  NotAMap,    // missing, empty, or another signature
  BadSize,    // width or height outside 1 .. kMaxMapSide
  Truncated,  // the tiles and layer-5 bytes do not fit in the file
};

// Reads the header from the reader's position and checks that the tiles and the layer-5
// bytes it announces are in the file. The reader stands at the first tile when Ok.
LayerPartCheck ReadLayerPartHeader(records::RecordReader& r, LayerPartHeader& out);

// The engine's box for a file that is not a loadable map, then the end of the program.
[[noreturn]] void EndOnBadMapFile(Host& host, const fs::Path& path);

}  // namespace velna
