#pragma once
#include <string>
#include <utility>

namespace velna {

// What a database file reader or saver reports. A missing file is no failure: the reader
// gives the defaults. A damaged or unreadable file is refused and the caller's table is left
// as it was; a failed save keeps the old file.
struct DataFileResult {
  enum class Status { Ok, Missing, Damaged, Unreadable, SaveFailed };

  Status status = Status::Ok;
  std::string message;  // names the file and the fault; empty when Ok
  bool out_of_memory = false;  // Unreadable because its bytes could not be held
  std::string text_without_cp949;  // SaveFailed because code page 949 cannot hold this text
  // Read, but the file ends before its last value (what is missing reads as empty): the words
  // that say so, after the file's name; empty for a whole file.
  std::string cut_short;

  static DataFileResult Ok() { return {}; }
  static DataFileResult Fail(Status s, std::string why) {
    DataFileResult r;
    r.status = s;
    r.message = std::move(why);
    return r;
  }

  // True when the table now holds the file's contents or the defaults of a missing file.
  explicit operator bool() const { return status == Status::Ok || status == Status::Missing; }
};

}  // namespace velna
