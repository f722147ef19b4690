#pragma once
#include <array>
#include <string>

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna {

// The map's own event hooks, 14 strings; the last twelve are kept but not used.
struct MapEventHeaderRecord {
  std::string MapLoadingEvent;  // run after the map is loaded
  std::string AllKilledEvent;   // run when every enemy of the map is killed
  std::array<std::string, 10> Unused;
  std::array<std::string, 2> Unused2;

  static constexpr size_t kMinBytes = 14 * 2;

  void Write(records::RecordWriter& w) const {
    w.String(MapLoadingEvent);
    w.String(AllKilledEvent);
    for (const auto& s : Unused) w.String(s);
    for (const auto& s : Unused2) w.String(s);
  }
  void Read(records::RecordReader& r) {
    MapLoadingEvent = r.String();
    AllKilledEvent = r.String();
    for (auto& s : Unused) s = r.String();
    for (auto& s : Unused2) s = r.String();
  }
  bool operator==(const MapEventHeaderRecord&) const = default;
};

}  // namespace velna
