#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_format.h"

namespace velna {

bool clsLayer5::SaveMap(const fs::Path& vPath, std::string_view Desc, MapFileOut* SkipClose) const {
  // A map that could not be loaded again is not written.
  if (GridWidth_ < 1 || GridHeight_ < 1 || GridWidth_ > kMaxMapSide || GridHeight_ > kMaxMapSide)
    return false;
  MapFileOut local;
  MapFileOut& file = SkipClose ? *SkipClose : local;
  file.Open(vPath);
  records::RecordWriter& w = file.Writer();

  w.Raw(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(MapFileSignature.data()),
                                 MapFileSignature.size()));
  w.Text(Desc, kMapDescriptionBytes);
  w.Int16(kMapFormatWord);
  w.Int16(static_cast<int16_t>(GridWidth_));
  w.Int16(static_cast<int16_t>(GridHeight_));
  // Whole rows of tiles at a time, then the layer-5 table, held in file order already.
  // The buffer is sized once, with room for an object part: a big map is not copied as
  // it grows.
  const size_t body = LayerPartBytes(GridWidth_, GridHeight_) - kLayerPartHeaderBytes;
  w.Reserve(body + body / 8 + 65536);
  std::vector<uint8_t> row(static_cast<size_t>(GridWidth_) * TileRecord::kBytes);
  for (int32_t y = 0; y < GridHeight_; ++y) {
    uint8_t* p = row.data();
    for (int32_t x = 0; x < GridWidth_; ++x, p += TileRecord::kBytes) Tile(x, y).Encode(p);
    w.Raw(row);
  }
  const size_t halves = 4 * static_cast<size_t>(GridWidth_) * static_cast<size_t>(GridHeight_);
  if (Fine_.Empty()) {
    w.Raw(std::vector<uint8_t>(halves, 0));
  } else {
    w.Raw(std::span<const uint8_t>(Fine_.Layer5Table(), halves));
  }

  if (SkipClose) return w.Ok();
  return file.Close();
}

std::string clsLayer5::LoadMap(const fs::Path& vPath, MapFileIn* SkipClose) {
  ResetViewState(false);
  MapFileIn local;
  MapFileIn& file = SkipClose ? *SkipClose : local;
  file.Open(vPath);
  records::RecordReader& r = file.Reader();

  // Size and length are checked before any grid is sized: a map file is outside input.
  LayerPartHeader header;
  if (ReadLayerPartHeader(r, header) != LayerPartCheck::Ok) {
    file.Close();
    EndOnBadMapFile(host_, vPath);
  }

  // The header check has made sure that the tiles and the layer-5 table are in the file.
  const size_t count = static_cast<size_t>(header.Width) * static_cast<size_t>(header.Height);
  const uint8_t* p = file.Bytes().data() + r.Pos();
  std::vector<TileRecord> tiles;
  tiles.reserve(count);
  for (size_t i = 0; i < count; ++i, p += TileRecord::kBytes) tiles.push_back(TileRecord::Decode(p));
  MakeGrids(header.Width, header.Height, true, &tiles);
  const size_t halves = 4 * static_cast<size_t>(GridWidth_) * static_cast<size_t>(GridHeight_);
  std::copy_n(p, halves, Fine_.Layer5Table());
  file.Seek(LayerPartBytes(header.Width, header.Height));
  file.MapWidth = header.Width;
  file.MapHeight = header.Height;
  if (!SkipClose) file.Close();

  // Skills of the previous map do not fly on the new one.
  Skills_.clear();
  EnsureSkillMarker();
  RefreshPrintXY();
  BltedCharacters_.assign(1, -1);
  ResizeVisibleSurface();
  return header.Description;
}

}  // namespace velna
