/*
 * Builds the file name and description proposed for a new map from one given time, without reading
 * a clock.
 */
#include "editor/mapeditor/documents/new_map_proposal.h"

#include <cstdio>

namespace velna::editor {

namespace {

// 2006 gives "06" and 7 gives "07"; the sign is dropped, so -5 gives "05".
std::string LastTwoDigits(int32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(v % 100 < 0 ? -(v % 100) : v % 100));
  return buf;
}

}  // namespace

std::string ProposedMapFileName(const sys::LocalDateTime& now) {
  return LastTwoDigits(now.Year) + LastTwoDigits(now.Month) + LastTwoDigits(now.Day) + ".map";
}

std::string ProposedMapDescription(const sys::LocalDateTime& now) {
  char year[16];
  std::snprintf(year, sizeof year, "%04d", static_cast<int>(now.Year));
  // Hours 0 and 12 both leave remainder 0 and show as 12; 23 shows as 11.
  const int32_t hour12 = now.Hour % 12 == 0 ? 12 : now.Hour % 12;
  return std::string(year) + "년 " + LastTwoDigits(now.Month) + "월 " + LastTwoDigits(now.Day) + "일 " + (now.Hour < 12 ? "오전" : "오후") +
         " " + LastTwoDigits(hour12) + "시 " + LastTwoDigits(now.Minute) + "분 " + LastTwoDigits(now.Second) + "초에 만든 맵";
}

}  // namespace velna::editor
