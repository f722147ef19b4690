#pragma once
#include <string>

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna {

// One event: map events live in the map file, public events in public.evt.
struct EventRecord {
  std::string Name;
  std::string Description;
  std::string Script;  // SET lines separated by CR LF

  static constexpr size_t kPlainBytes = 0;
  static constexpr size_t kStrings = 3;
  static constexpr size_t kMinBytes = 2 * kStrings;
  void Write(records::RecordWriter& w) const {
    w.String(Name);
    w.String(Description);
    w.String(Script);
  }
  void Read(records::RecordReader& r) {
    Name = r.String();
    Description = r.String();
    Script = r.String();
  }
  bool operator==(const EventRecord&) const = default;
};

}  // namespace velna
