/*
 * Works out where the overlay draws each field's marker and which kind it is. Points outside the
 * screen are pulled inside its edge; the desktop is asked for a pixel only for number fields that
 * lie on it.
 */
#include "setup/OverlayMarkers.h"

#include <algorithm>

#include "platform/ScreenProbe.h"

namespace velmor::setup {

std::vector<Marker> PlaceMarkers(const FieldTable& fields, const ScreenArea& screen,
                                 platform::Desktop& desktop) {
  std::vector<Marker> markers;
  markers.reserve(kFieldCount);
  const int right = screen.left + screen.width - 1;
  const int bottom = screen.top + screen.height - 1;
  for (int field = 0; field < kFieldCount; ++field) {
    Marker marker;
    marker.field = field;
    marker.x = fields[field].x;
    marker.y = fields[field].y;
    const bool onScreen = marker.x >= screen.left && marker.x <= right && marker.y >= screen.top &&
                          marker.y <= bottom;
    if (!onScreen) {
      marker.kind = Marker::Kind::kOffScreen;
      // On a screen 1920 wide from 0, right is 1919 and a point at x 2500 is drawn at 1907. The
      // std::max keeps the upper bound from falling below the lower on a tiny screen, which
      // std::clamp doesn't allow.
      marker.x = std::clamp(marker.x, screen.left + kOffScreenInset,
                            std::max(screen.left + kOffScreenInset, right - kOffScreenInset));
      marker.y = std::clamp(marker.y, screen.top + kOffScreenInset,
                            std::max(screen.top + kOffScreenInset, bottom - kOffScreenInset));
    } else if (field < kNumberFieldCount) {
      const bool lit = IsLitColour(desktop.ReadPixel(marker.x, marker.y));
      marker.kind = lit ? Marker::Kind::kNumberLit : Marker::Kind::kNumberDark;
    }
    markers.push_back(marker);
  }
  return markers;
}

}  // namespace velmor::setup
