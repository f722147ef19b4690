#pragma once
#include <cstdint>
#include <string>

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna {

// A start position. In a map file only X and Y (fine cells) are used: where a run of that
// map alone begins; the game settings use every field.
struct StartPositionRecord {
  std::string MapName;
  int32_t X = 0;
  int32_t Y = 0;
  std::string NewGameEvent;
  std::string DeathEvent;

  static constexpr size_t kMinBytes = 14;

  void Write(records::RecordWriter& w) const {
    w.String(MapName);
    w.Int32(X);
    w.Int32(Y);
    w.String(NewGameEvent);
    w.String(DeathEvent);
  }
  void Read(records::RecordReader& r) {
    MapName = r.String();
    X = r.Int32();
    Y = r.Int32();
    NewGameEvent = r.String();
    DeathEvent = r.String();
  }
  bool operator==(const StartPositionRecord&) const = default;
};

}  // namespace velna
