#include "gamedata/settings/location_label_place.h"

#include <cmath>

namespace velna {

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

}  // namespace velna
