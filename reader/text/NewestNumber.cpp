#include "reader/text/NewestNumber.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace velmor::text {
namespace {

// A connected group of ink pixels.
struct Shape {
  int left = 0;
  int top = 0;
  int right = 0;  // inclusive
  int bottom = 0;
  int pixels = 0;
  bool at_top = false;
  bool at_bottom = false;
  bool at_left = false;
  bool at_right = false;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

// Noise too small to be part of a digit.
constexpr int kSpecklePixels = 3;
// Below this distance from the background nothing counts as ink: a blank box.
constexpr int kMinContrast = 48;
// Gaps between shapes, in digit heights: within a number, between numbers, unclear between.
constexpr double kSameNumberGap = 0.5;
constexpr double kOtherNumberGap = 0.8;
constexpr int kMaxScale = 6;

const std::uint8_t* PixelAt(const platform::ScreenImage& box, int x, int y) {
  return &box.rgb[(static_cast<std::size_t>(y) * box.width + x) * 3];
}

// The commonest colour of the box (by 4 bits a channel), averaged over its pixels.
Rgb DominantColour(const platform::ScreenImage& box) {
  std::vector<int> count(4096, 0);
  const std::size_t pixels = static_cast<std::size_t>(box.width) * box.height;
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* p = &box.rgb[i * 3];
    ++count[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
  }
  const int bin = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
  long sum[3] = {0, 0, 0};
  long n = 0;
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* p = &box.rgb[i * 3];
    if (((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)) != bin) continue;
    for (int c = 0; c < 3; ++c) sum[c] += p[c];
    ++n;
  }
  return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
}

int Distance(const std::uint8_t* p, Rgb background) {
  return std::max({std::abs(p[0] - background.r), std::abs(p[1] - background.g),
                   std::abs(p[2] - background.b)});
}

// Otsu's threshold of a histogram of 256 values: the split with the most variance between.
int OtsuThreshold(const std::array<long, 256>& histogram) {
  long total = 0;
  double sum = 0;
  for (int i = 0; i < 256; ++i) {
    total += histogram[i];
    sum += static_cast<double>(i) * histogram[i];
  }
  long below = 0;
  double sum_below = 0;
  double best = -1;
  int threshold = 0;
  for (int i = 0; i < 256; ++i) {
    below += histogram[i];
    if (below == 0) continue;
    const long above = total - below;
    if (above == 0) break;
    sum_below += static_cast<double>(i) * histogram[i];
    const double mean_below = sum_below / below;
    const double mean_above = (sum - sum_below) / above;
    const double between =
        static_cast<double>(below) * above * (mean_below - mean_above) * (mean_below - mean_above);
    if (between > best) {
      best = between;
      threshold = i;
    }
  }
  return threshold;
}

// Labels the 8-connected shapes of pixels with distance above threshold; -1 elsewhere.
std::vector<Shape> FindShapes(const std::vector<int>& distance, int width, int height,
                              int threshold, std::vector<int>& labels) {
  std::vector<Shape> shapes;
  labels.assign(distance.size(), -1);
  std::vector<int> stack;
  for (int start = 0; start < width * height; ++start) {
    if (distance[start] <= threshold || labels[start] >= 0) continue;
    const int label = static_cast<int>(shapes.size());
    Shape shape;
    shape.left = shape.right = start % width;
    shape.top = shape.bottom = start / width;
    labels[start] = label;
    stack.push_back(start);
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      const int x = at % width;
      const int y = at / width;
      ++shape.pixels;
      shape.left = std::min(shape.left, x);
      shape.right = std::max(shape.right, x);
      shape.top = std::min(shape.top, y);
      shape.bottom = std::max(shape.bottom, y);
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx;
          const int ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const int next = ny * width + nx;
          if (distance[next] <= threshold || labels[next] >= 0) continue;
          labels[next] = label;
          stack.push_back(next);
        }
      }
    }
    shape.at_left = shape.left == 0;
    shape.at_right = shape.right == width - 1;
    shape.at_top = shape.top == 0;
    shape.at_bottom = shape.bottom == height - 1;
    shapes.push_back(shape);
  }
  return shapes;
}

// A frame, a line along the box's side, or the page around a patch: a shape along most of one
// edge of the box, or touching three of them. A digit cut by the edge is neither.
bool IsFrame(const Shape& shape, int width, int height) {
  const int edges = shape.at_top + shape.at_bottom + shape.at_left + shape.at_right;
  if (edges >= 3) return true;
  if ((shape.at_top || shape.at_bottom) && 4 * shape.Width() >= 3 * width) return true;
  if ((shape.at_left || shape.at_right) && 4 * shape.Height() >= 3 * height) return true;
  return false;
}

bool Encloses(const Shape& outer, const Shape& inner) {
  return outer.left < inner.left && outer.right > inner.right && outer.top < inner.top &&
         outer.bottom > inner.bottom;
}

struct Group {
  int left = 0;
  int right = 0;
  std::vector<int> members;  // shape indices
};

}  // namespace

PreparedBox PrepareNewestNumber(const platform::ScreenImage& box, NewestEnd newest,
                                int digit_pixels) {
  PreparedBox prepared;
  const int width = box.width;
  const int height = box.height;
  if (width < 3 || height < 3 || box.rgb.size() < static_cast<std::size_t>(width) * height * 3) {
    return prepared;
  }
  const Rgb background = DominantColour(box);
  std::vector<int> distance(static_cast<std::size_t>(width) * height);
  std::array<long, 256> histogram{};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int d = Distance(PixelAt(box, x, y), background);
      distance[static_cast<std::size_t>(y) * width + x] = d;
      ++histogram[d];
    }
  }
  const int threshold = std::max(OtsuThreshold(histogram), kMinContrast);
  std::vector<int> labels;
  std::vector<Shape> shapes = FindShapes(distance, width, height, threshold, labels);

  // The shapes that may be digits: no frame, no speckle, nothing around other shapes (a frame
  // inside the box).
  std::vector<int> candidates;
  for (int i = 0; i < static_cast<int>(shapes.size()); ++i) {
    if (shapes[i].pixels <= kSpecklePixels || IsFrame(shapes[i], width, height)) continue;
    candidates.push_back(i);
  }
  std::erase_if(candidates, [&](int i) {
    return std::any_of(candidates.begin(), candidates.end(),
                       [&](int j) { return j != i && Encloses(shapes[i], shapes[j]); });
  });
  if (candidates.empty()) return prepared;

  // A shape that runs into the top, the bottom or the newest end may be the newest number, cut.
  // One at the oldest end of a strip is an old number pushed out: kept for the grouping only.
  int digit_height = 0;
  for (int i : candidates) {
    const Shape& s = shapes[i];
    const bool at_newest_end = newest == NewestEnd::kRight ? s.at_right : s.at_left;
    if (s.at_top || s.at_bottom || at_newest_end) {
      prepared.content = BoxContent::kCut;
      return prepared;
    }
    if (!s.at_left && !s.at_right) digit_height = std::max(digit_height, s.Height());
  }
  if (digit_height == 0) {
    prepared.content = BoxContent::kCut;
    return prepared;
  }

  // Group the shapes into numbers by the gaps between them, from the left.
  std::sort(candidates.begin(), candidates.end(),
            [&](int a, int b) { return shapes[a].left < shapes[b].left; });
  std::vector<Group> groups;
  std::vector<bool> unclear_gap_before;  // per group: the gap to the previous one was unclear
  for (int i : candidates) {
    const Shape& s = shapes[i];
    if (!groups.empty()) {
      const int gap = s.left - groups.back().right - 1;
      if (gap < kSameNumberGap * digit_height) {
        groups.back().right = std::max(groups.back().right, s.right);
        groups.back().members.push_back(i);
        continue;
      }
      unclear_gap_before.push_back(gap < kOtherNumberGap * digit_height);
    } else {
      unclear_gap_before.push_back(false);
    }
    groups.push_back({s.left, s.right, {i}});
  }
  const std::size_t chosen = newest == NewestEnd::kRight ? groups.size() - 1 : 0;
  const bool unclear_left = unclear_gap_before[chosen];
  const bool unclear_right = chosen + 1 < groups.size() && unclear_gap_before[chosen + 1];
  if (unclear_left || unclear_right) {
    prepared.content = BoxContent::kUnclear;
    return prepared;
  }
  const Group& group = groups[chosen];
  std::vector<bool> member(shapes.size(), false);
  int top = height;
  int bottom = 0;
  int group_height = 0;
  for (int i : group.members) {
    const Shape& s = shapes[i];
    if (s.at_left || s.at_right) {
      prepared.content = BoxContent::kCut;
      return prepared;
    }
    member[i] = true;
    top = std::min(top, s.top);
    bottom = std::max(bottom, s.bottom);
  }
  group_height = bottom - top + 1;

  // The colours: the digits' strong ink, and the background close around them.
  long ink[4] = {0, 0, 0, 0};
  long around[4] = {0, 0, 0, 0};
  const int margin = std::max(2, group_height / 3);
  int strongest = threshold;
  for (int y = top; y <= bottom; ++y) {
    for (int x = group.left; x <= group.right; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * width + x;
      if (labels[at] >= 0 && member[labels[at]]) strongest = std::max(strongest, distance[at]);
    }
  }
  const int strong = (threshold + strongest) / 2;
  for (int y = std::max(0, top - margin); y <= std::min(height - 1, bottom + margin); ++y) {
    for (int x = std::max(0, group.left - margin); x <= std::min(width - 1, group.right + margin);
         ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * width + x;
      const std::uint8_t* p = PixelAt(box, x, y);
      long* sum = nullptr;
      if (labels[at] >= 0 && member[labels[at]] && distance[at] >= strong) {
        sum = ink;
      } else if (distance[at] <= threshold / 2) {
        sum = around;
      }
      if (!sum) continue;
      for (int c = 0; c < 3; ++c) sum[c] += p[c];
      ++sum[3];
    }
  }
  NumberPicture& number = prepared.number;
  number.shapes = static_cast<int>(group.members.size());
  if (ink[3] > 0) {
    number.digits = {static_cast<int>(ink[0] / ink[3]), static_cast<int>(ink[1] / ink[3]),
                     static_cast<int>(ink[2] / ink[3])};
  }
  number.patch = around[3] > 0 ? Rgb{static_cast<int>(around[0] / around[3]),
                                     static_cast<int>(around[1] / around[3]),
                                     static_cast<int>(around[2] / around[3])}
                               : background;

  // The picture: the group's ink alone, scaled up smoothly, dark on white, with a margin.
  const int scale = std::clamp((digit_pixels + group_height / 2) / group_height, 1, kMaxScale);
  const int pad = std::max(4, group_height / 2);
  const int left = group.left - pad;
  const int top_edge = top - pad;
  const int span_x = group.right - group.left + 1 + 2 * pad;
  const int span_y = group_height + 2 * pad;
  // The distances of the region, other shapes and the outside blanked.
  std::vector<float> region(static_cast<std::size_t>(span_x) * span_y, 0.0f);
  for (int y = 0; y < span_y; ++y) {
    const int sy = top_edge + y;
    if (sy < 0 || sy >= height) continue;
    for (int x = 0; x < span_x; ++x) {
      const int sx = left + x;
      if (sx < 0 || sx >= width) continue;
      const std::size_t at = static_cast<std::size_t>(sy) * width + sx;
      if (labels[at] >= 0 && !member[labels[at]]) continue;
      region[static_cast<std::size_t>(y) * span_x + x] = static_cast<float>(distance[at]);
    }
  }
  number.width = span_x * scale;
  number.height = span_y * scale;
  number.grey.assign(static_cast<std::size_t>(number.width) * number.height, 255);
  const float ramp = std::max(8.0f, threshold / 4.0f);
  for (int oy = 0; oy < number.height; ++oy) {
    const float fy = std::clamp((oy + 0.5f) / scale - 0.5f, 0.0f, span_y - 1.0f);
    const int y0 = static_cast<int>(fy);
    const int y1 = std::min(y0 + 1, span_y - 1);
    const float wy = fy - y0;
    for (int ox = 0; ox < number.width; ++ox) {
      const float fx = std::clamp((ox + 0.5f) / scale - 0.5f, 0.0f, span_x - 1.0f);
      const int x0 = static_cast<int>(fx);
      const int x1 = std::min(x0 + 1, span_x - 1);
      const float wx = fx - x0;
      const float value =
          (1 - wy) * ((1 - wx) * region[y0 * span_x + x0] + wx * region[y0 * span_x + x1]) +
          wy * ((1 - wx) * region[y1 * span_x + x0] + wx * region[y1 * span_x + x1]);
      const float darkness = std::clamp((value - threshold) * 127.5f / ramp + 127.5f, 0.0f, 255.0f);
      number.grey[static_cast<std::size_t>(oy) * number.width + ox] =
          static_cast<std::uint8_t>(255.0f - darkness);
    }
  }
  prepared.content = BoxContent::kNumber;
  return prepared;
}

}  // namespace velmor::text
