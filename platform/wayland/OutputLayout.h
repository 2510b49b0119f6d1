#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace velmor::platform::wayland {

// Where one output lies in the compositor's layout, in logical pixels.
struct OutputRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// A screen point on one output: which one (its index in the layout's list) and where on it.
struct OutputPoint {
  std::size_t output = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The outputs as one screen: its origin is the top-left corner of the box around them all, so
// that screen points never go negative when an output sits left of or above another.
class OutputLayout {
 public:
  explicit OutputLayout(std::vector<OutputRect> outputs);

  const std::vector<OutputRect>& outputs() const { return outputs_; }
  // The box around all outputs; 0x0 without any.
  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  // The layout position of the screen's origin.
  std::int32_t left() const { return left_; }
  std::int32_t top() const { return top_; }

  // None when the point lies on no output (outside the box, or in a gap between outputs).
  std::optional<OutputPoint> Find(std::int32_t x, std::int32_t y) const;

 private:
  std::vector<OutputRect> outputs_;
  std::int32_t left_ = 0;
  std::int32_t top_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

}  // namespace velmor::platform::wayland
