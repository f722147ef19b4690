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
  for (const TileRecord& t : Tiles_) t.Write(w);
  // One layer-5 byte per half-tile cell: its top-left fine cell.
  for (int32_t y = 0; y < 2 * GridHeight_; ++y)
    for (int32_t x = 0; x < 2 * GridWidth_; ++x)
      w.Byte(Fine_.empty() ? uint8_t{0} : Fine(2 * x, 2 * y).Layer5);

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

  MakeGrids(header.Width, header.Height, true);
  for (TileRecord& t : Tiles_) t.Read(r);
  for (int32_t y = 0; y < 2 * GridHeight_; ++y)
    for (int32_t x = 0; x < 2 * GridWidth_; ++x) SetLayer5(x, y, r.Byte());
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
