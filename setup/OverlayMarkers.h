#pragma once

#include <vector>

#include "platform/Desktop.h"
#include "shared/FieldTable.h"

namespace velmor::setup {

// The screen as the overlay covers it, in physical pixels.
struct ScreenArea {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// One field's marker on the overlay.
struct Marker {
  enum class Kind { kOther, kNumberDark, kNumberLit, kOffScreen };
  int field = 0;
  int x = 0;  // where it is drawn: the point, or the nearest spot inside the screen's edge
  int y = 0;
  Kind kind = Kind::kOther;
  bool operator==(const Marker&) const = default;
};

// How far inside the edge an off-screen point is shown, so that its whole marker is visible.
inline constexpr int kOffScreenInset = 12;

// The markers of all 48 fields. A number field on the screen is read once, with the reader's
// rule, to tell whether the reader would take it as lit right now.
std::vector<Marker> PlaceMarkers(const FieldTable& fields, const ScreenArea& screen,
                                 platform::Desktop& desktop);

}  // namespace velmor::setup
