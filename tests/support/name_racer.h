#pragma once
#include <string>

namespace velna::testsupport {

// While it lives, another writer wins the race for `name` in the folder `dir`, `times` times
// at most: each time this program removes that name (unlinkat, as the fresh-file maker does),
// the racer either puts a file of its own back in its place at once (PutsBack), or removes
// the name itself just before, so this program's removal finds nothing there (TakesAway). It
// copies what a real racer does at its best, and makes the race come out the same every run.
// One at a time.
class NameRacer {
 public:
  enum class Race { PutsBack, TakesAway };
  NameRacer(int dir, std::string name, int times, Race race = Race::PutsBack);
  ~NameRacer();
  NameRacer(const NameRacer&) = delete;
  NameRacer& operator=(const NameRacer&) = delete;

  int Removals() const { return removals_; }
  int Won() const { return won_; }
  static constexpr const char* kRacersBytes = "racer's";

  // Around a removal this program makes (the stand-in in front of unlinkat).
  void Removing(int dir, const char* name);
  void Removed(int dir, const char* name);

 private:
  int dir_;
  std::string name_;
  int times_;
  Race race_;
  int removals_ = 0;
  int won_ = 0;
};

}  // namespace velna::testsupport
