#pragma once
#include <string>

namespace velna::testsupport {

// While it lives, another writer wins the race for `name` in the folder `dir`: each time this
// program removes that name (unlinkat, as the fresh-file maker does), a file of the racer's
// is put back in its place at once, `times` times at most. It copies what a real racer does
// at its best, and makes the race come out the same every run. One at a time.
class NameRacer {
 public:
  NameRacer(int dir, std::string name, int times);
  ~NameRacer();
  NameRacer(const NameRacer&) = delete;
  NameRacer& operator=(const NameRacer&) = delete;

  int Removals() const { return removals_; }
  int PutBack() const { return put_back_; }
  static constexpr const char* kRacersBytes = "racer's";

  // For the removal this program makes (the stand-in in front of unlinkat).
  void Removed(int dir, const char* name);

 private:
  int dir_;
  std::string name_;
  int times_;
  int removals_ = 0;
  int put_back_ = 0;
};

}  // namespace velna::testsupport
