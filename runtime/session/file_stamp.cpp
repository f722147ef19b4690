#include "runtime/session/file_stamp.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace velna::runtime {
namespace {

int Digits(std::string_view s, size_t at, size_t n) {
  int v = 0;
  for (size_t i = at; i < at + n; ++i) v = v * 10 + (s[i] - '0');
  return v;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The years both the system clock and the file clock can hold (nanoseconds counted from 1970
// and from 2174): a stamp beyond them cannot be converted and is refused.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2261;

}  // namespace

namespace {

std::optional<std::string> StampOfWritten(std::filesystem::file_time_type written) {
  // In whole seconds, so a file time the system clock cannot hold does not overflow.
  const auto sys = std::chrono::file_clock::to_sys(std::chrono::time_point_cast<std::chrono::seconds>(written));
  return WrittenStampText(static_cast<std::time_t>(sys.time_since_epoch().count()));
}

}  // namespace

std::optional<std::string> FileStampText(const fs::Path& Path) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(Path, ec);
  if (ec) return std::nullopt;
  return StampOfWritten(written);
}

std::optional<std::string> FileStampText(int Fd) {
  struct stat st {};
  if (::fstat(Fd, &st) != 0) return std::nullopt;
  using namespace std::chrono;
  const sys_time<nanoseconds> sys{seconds{st.st_mtim.tv_sec} + nanoseconds{st.st_mtim.tv_nsec}};
  return StampOfWritten(time_point_cast<std::filesystem::file_time_type::duration>(file_clock::from_sys(sys)));
}

std::optional<std::string> WrittenStampText(std::time_t t) {
  std::tm local{};
  if (!localtime_r(&t, &local)) return std::nullopt;
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  if (!IsValidStamp(text)) return std::nullopt;
  return std::string(text);
}

bool IsValidStamp(std::string_view Stamp) {
  if (Stamp.size() != 14) return false;
  for (char c : Stamp)
    if (c < '0' || c > '9') return false;
  const int year = Digits(Stamp, 0, 4), month = Digits(Stamp, 4, 2), day = Digits(Stamp, 6, 2);
  const int hour = Digits(Stamp, 8, 2), minute = Digits(Stamp, 10, 2), second = Digits(Stamp, 12, 2);
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1) return false;
  const int days = kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
  return day <= days && hour < 24 && minute < 60 && second < 60;
}

bool SetFileStamp(int Fd, std::string_view Stamp) {
  if (!IsValidStamp(Stamp)) return false;
  std::tm local{};
  local.tm_year = Digits(Stamp, 0, 4) - 1900;
  local.tm_mon = Digits(Stamp, 4, 2) - 1;
  local.tm_mday = Digits(Stamp, 6, 2);
  local.tm_hour = Digits(Stamp, 8, 2);
  local.tm_min = Digits(Stamp, 10, 2);
  local.tm_sec = Digits(Stamp, 12, 2);
  local.tm_isdst = -1;
  const std::time_t t = std::mktime(&local);
  if (t == static_cast<std::time_t>(-1)) return false;
  // Access time left as it is; the write time set on the file itself, never on a path.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {t, 0}};
  return ::futimens(Fd, times) == 0;
}

}  // namespace velna::runtime
