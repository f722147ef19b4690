#include "gamedata/settings/location_label_place.h"

#include <cmath>
#include <vector>

#include "gamedata/script/script_text.h"

namespace velna {

namespace {

constexpr std::string_view kEllipsis = "...";
constexpr std::string_view kLineBreak = "\r\n";

std::string FitLine(std::string_view line, int32_t width, const std::function<int32_t(std::string_view)>& measure) {
  if (measure(line) <= width) return std::string(line);
  // The longest head of whole characters that still fits with the dots; widths grow with the
  // head, so the first that does not fit ends the search.
  std::vector<size_t> ends{0};
  for (size_t i = 0; i < line.size();) ends.push_back(i = script::NextChar(line, i));
  size_t lo = 0, hi = ends.size() - 1;  // ends[lo] fits; ends[hi] is the whole line, which does not
  while (hi - lo > 1) {
    const size_t mid = lo + (hi - lo) / 2;
    if (measure(std::string(line.substr(0, ends[mid])) + std::string(kEllipsis)) <= width)
      lo = mid;
    else
      hi = mid;
  }
  // Not even the dots fit: the frame shows nothing rather than a word it cannot hold.
  if (lo == 0 && measure(kEllipsis) > width) return {};
  return std::string(line.substr(0, ends[lo])) + std::string(kEllipsis);
}

}  // namespace

int32_t LocationLabelX(const ScreenComponentRecord& component, int32_t width) {
  switch (component.Align) {
    case 0: {
      const double x = (static_cast<double>(component.X) + component.Width) - component.Width / 2.0 - width / 2.0;
      return static_cast<int32_t>(std::nearbyint(x));  // the default rounding: halves to even
    }
    case 1: return component.X;
    case 2: return component.X + component.Width - width;
    default: return 0;
  }
}

std::string FitLocationTitle(const ScreenComponentRecord& component, std::string_view title,
                             const std::function<int32_t(std::string_view)>& measure) {
  if (component.Width <= 0) return std::string(title);
  std::string out;
  for (size_t at = 0;;) {
    const size_t end = title.find(kLineBreak, at);
    out += FitLine(title.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at), component.Width,
                   measure);
    if (end == std::string_view::npos) break;
    out += kLineBreak;
    at = end + kLineBreak.size();
  }
  return out;
}

}  // namespace velna
