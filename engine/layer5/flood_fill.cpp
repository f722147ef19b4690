#include "engine/layer5/cls_layer5.h"

namespace velna {

bool clsLayer5::FloodBucket(uint8_t DestLayer, int32_t StartX, int32_t StartY, int32_t PutIndex, int32_t FloodIndex,
                            bool AllPutEmpty) {
  const int32_t map_w = std::min<int32_t>(WidthNumber_, GridWidth_);
  const int32_t map_h = std::min<int32_t>(HeightNumber_, GridHeight_);
  if (StartX < 0 || StartY < 0 || StartX >= map_w || StartY >= map_h) return false;
  // A filled tile must stop matching, or the waves never end.
  const auto put = static_cast<int16_t>(std::clamp<int32_t>(PutIndex, INT16_MIN, INT16_MAX));
  if (ClampTileIndex(put) == FloodIndex) return false;

  FloodLayer_ = DestLayer;
  FloodPut_ = put;
  FloodValue_ = FloodIndex;
  FloodClearOthers_ = AllPutEmpty;

  // Breadth-first waves over flat lists: no recursion, every tile queued once.
  std::vector<std::pair<int32_t, int32_t>> wave{{StartX, StartY}};
  FloodNextWave_.clear();
  FloodBucketFill(StartX, StartY);
  FloodNextWave_.clear();  // the start tile is the first wave whether or not it matched
  while (true) {
    for (const auto& [x, y] : wave) {
      FloodBucketStep(x, y + 1);
      FloodBucketStep(x, y - 1);
      FloodBucketStep(x - 1, y);
      FloodBucketStep(x + 1, y);
    }
    if (FloodNextWave_.empty()) break;
    wave.swap(FloodNextWave_);
    FloodNextWave_.clear();
  }
  return true;
}

void clsLayer5::FloodBucketStep(int32_t X, int32_t Y) {
  if (X >= 0 && X <= WidthNumber_ - 1 && Y >= 0 && Y <= HeightNumber_ - 1 && X < GridWidth_ && Y < GridHeight_)
    FloodBucketFill(X, Y);
}

void clsLayer5::FloodBucketFill(int32_t X, int32_t Y) {
  switch (FloodLayer_) {
    case 0:
      if (Tile(X, Y).Layer1 == FloodValue_) {
        FloodNextWave_.emplace_back(X, Y);
        SetLayer1(X, Y, FloodPut_, true);
      }
      if (FloodClearOthers_) {
        SetLayer2(X, Y, 0, 0, true, false);
        TileRef(X, Y).Layer3 = 0;  // directly, without the host hook
      }
      break;
    case 4:
      if (Tile(X, Y).Layer3 == FloodValue_) {
        FloodNextWave_.emplace_back(X, Y);
        SetLayer3(X, Y, FloodPut_, true);
      }
      if (FloodClearOthers_) {
        SetLayer1(X, Y, 0, true);
        SetLayer2(X, Y, 0, 0, true, false);
      }
      break;
    default:
      break;
  }
}

}  // namespace velna
