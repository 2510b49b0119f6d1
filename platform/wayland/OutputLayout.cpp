#include "platform/wayland/OutputLayout.h"

#include <algorithm>
#include <limits>

namespace velmor::platform::wayland {

namespace {

// An output without a size yet (no mode, no logical size) covers nothing.
bool Covers(const OutputRect& r) {
  return r.width > 0 && r.height > 0;
}

}  // namespace

OutputLayout::OutputLayout(std::vector<OutputRect> outputs) : outputs_(std::move(outputs)) {
  std::int64_t left = std::numeric_limits<std::int32_t>::max();
  std::int64_t top = left;
  std::int64_t right = std::numeric_limits<std::int32_t>::min();
  std::int64_t bottom = right;
  bool any = false;
  for (const OutputRect& r : outputs_) {
    if (!Covers(r)) continue;
    any = true;
    left = std::min<std::int64_t>(left, r.x);
    top = std::min<std::int64_t>(top, r.y);
    right = std::max<std::int64_t>(right, std::int64_t{r.x} + r.width);
    bottom = std::max<std::int64_t>(bottom, std::int64_t{r.y} + r.height);
  }
  if (!any) return;
  left_ = static_cast<std::int32_t>(left);
  top_ = static_cast<std::int32_t>(top);
  width_ = static_cast<std::int32_t>(std::min<std::int64_t>(right - left, 0x7FFFFFFF));
  height_ = static_cast<std::int32_t>(std::min<std::int64_t>(bottom - top, 0x7FFFFFFF));
}

std::optional<OutputPoint> OutputLayout::Find(std::int32_t x, std::int32_t y) const {
  const std::int64_t lx = std::int64_t{x} + left_;
  const std::int64_t ly = std::int64_t{y} + top_;
  for (std::size_t i = 0; i < outputs_.size(); ++i) {
    const OutputRect& r = outputs_[i];
    if (Covers(r) && lx >= r.x && ly >= r.y && lx < std::int64_t{r.x} + r.width &&
        ly < std::int64_t{r.y} + r.height)
      return OutputPoint{i, static_cast<std::int32_t>(lx - r.x),
                         static_cast<std::int32_t>(ly - r.y)};
  }
  return std::nullopt;
}

}  // namespace velmor::platform::wayland
