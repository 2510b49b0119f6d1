#include "reader/BoxOutline.h"

#include <algorithm>
#include <cstdint>

namespace velmor::reader {

namespace {

// Three pixels: a JPEG keeps the colour of two neighbouring pixels only together (chroma at half
// resolution), and three always hold such a pair whole.
constexpr int kWidth = 3;
// Magenta: seldom a table's colour, so the frame stands out on green, red and black alike.
constexpr std::uint8_t kFrame[3] = {255, 0, 255};

void FillRow(platform::ScreenImage& picture, std::int64_t y, std::int64_t x0, std::int64_t x1) {
  if (y < 0 || y >= picture.height) return;
  x0 = std::max<std::int64_t>(x0, 0);
  x1 = std::min<std::int64_t>(x1, picture.width);
  for (std::int64_t x = x0; x < x1; ++x) {
    std::uint8_t* pixel = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
    std::copy(kFrame, kFrame + 3, pixel);
  }
}

}  // namespace

void OutlineBox(platform::ScreenImage& picture, const ResultBox& box) {
  if (box.empty() || picture.width <= 0 || picture.height <= 0) return;
  if (picture.rgb.size() < static_cast<std::size_t>(picture.width) * picture.height * 3) return;
  // 64 bits: a box near the ends of the 32-bit range must not wrap around.
  const std::int64_t left = std::int64_t{box.left} - kWidth;
  const std::int64_t top = std::int64_t{box.top} - kWidth;
  const std::int64_t right = std::int64_t{box.left} + box.width + kWidth;  // exclusive
  const std::int64_t bottom = std::int64_t{box.top} + box.height + kWidth;
  const std::int64_t first = std::max<std::int64_t>(top, 0);
  const std::int64_t last = std::min<std::int64_t>(bottom, picture.height);
  for (std::int64_t y = first; y < last; ++y) {
    if (y < top + kWidth || y >= bottom - kWidth) {
      FillRow(picture, y, left, right);
    } else {
      FillRow(picture, y, left, left + kWidth);
      FillRow(picture, y, right - kWidth, right);
    }
  }
}

}  // namespace velmor::reader
