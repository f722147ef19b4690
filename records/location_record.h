#pragma once
#include <cstdint>
#include <string>

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna {

// One map location on a half-tile cell; its tile tag is its index + 1.
struct LocationRecord {
  int32_t X = 0;
  int32_t Y = 0;
  std::string Directions;  // "S", "N", "W", "E" in this order: facings that ignore it
  std::string CrashEvent;
  std::string SurveyEvent;

  static constexpr size_t kMinBytes = 14;
  void Write(records::RecordWriter& w) const {
    w.Int32(X);
    w.Int32(Y);
    w.String(Directions);
    w.String(CrashEvent);
    w.String(SurveyEvent);
  }
  void Read(records::RecordReader& r) {
    X = r.Int32();
    Y = r.Int32();
    Directions = r.String();
    CrashEvent = r.String();
    SurveyEvent = r.String();
  }
  bool operator==(const LocationRecord&) const = default;
};

}  // namespace velna
