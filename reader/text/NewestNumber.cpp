#include "reader/text/NewestNumber.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace velmor::text {
namespace {

// A connected group of ink pixels.
struct Shape {
  int left = 0;
  int top = 0;
  int right = 0;  // inclusive
  int bottom = 0;
  int pixels = 0;
  int strongest = 0;  // the largest distance from the background in it
  bool at_top = false;
  bool at_bottom = false;
  bool at_left = false;
  bool at_right = false;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

// More shapes than any strip of numbers shows.
constexpr std::size_t kMaxShapes = 200;
// Noise too small to be part of a digit.
constexpr int kSpecklePixels = 3;
// Below this distance from the background nothing counts as ink: a blank box.
constexpr int kMinContrast = 48;
// Gaps between shapes, in digit heights: within a number, between numbers, unclear between.
constexpr double kSameNumberGap = 0.5;
constexpr double kOtherNumberGap = 0.8;
constexpr float kMaxScale = 6.0f;
// Between the copies of a number in the recogniser's picture, in digit heights.
constexpr float kCopyGap = 0.12f;

const std::uint8_t* PixelAt(const platform::ScreenImage& box, int x, int y) {
  return &box.rgb[(static_cast<std::size_t>(y) * box.width + x) * 3];
}

// The commonest colour (by 4 bits a channel) of the pixels `counts` takes, averaged over them.
template <typename Counts>
Rgb DominantColour(const platform::ScreenImage& box, Counts counts) {
  auto bin_of = [](const std::uint8_t* p) {
    return (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
  };
  std::vector<int> count(4096, 0);
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      if (counts(x, y)) ++count[bin_of(PixelAt(box, x, y))];
    }
  }
  const int bin = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
  long sum[3] = {0, 0, 0};
  long n = 0;
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      const std::uint8_t* p = PixelAt(box, x, y);
      if (!counts(x, y) || bin_of(p) != bin) continue;
      for (int c = 0; c < 3; ++c) sum[c] += p[c];
      ++n;
    }
  }
  if (n == 0) return {};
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
      shape.strongest = std::max(shape.strongest, distance[at]);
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

// A line, or a ring such as a frame: little of its box is ink.
bool IsThin(const Shape& shape) {
  return 10LL * shape.pixels < 3LL * shape.Width() * shape.Height();
}

// Inside the other's box, its edges included.
bool Within(const Shape& inner, const Shape& outer) {
  return outer.left <= inner.left && outer.right >= inner.right && outer.top <= inner.top &&
         outer.bottom >= inner.bottom;
}

bool Encloses(const Shape& outer, const Shape& inner) {
  return outer.left < inner.left && outer.right > inner.right && outer.top < inner.top &&
         outer.bottom > inner.bottom;
}

// A solid shape, about as wide as high or wider and almost half the box's height or more: a patch
// of its own colour with the number inside (white digits on a red square in a light strip, a round
// patch on the page). No single digit is that wide.
bool IsPatch(const Shape& shape, int box_height) {
  return shape.Height() >= 10 && 20 * shape.Height() >= 9 * box_height &&
         10 * shape.Width() >= 9 * shape.Height() &&
         10LL * shape.pixels >= 6LL * shape.Width() * shape.Height();
}

// Whether the outside reaches in between the patch's own pixels along a row or a column: a
// digit that runs over the patch's edge, which the cut-out would lose part of.
bool HasOpening(const std::vector<std::uint8_t>& outside, const std::vector<int>& labels, int label,
                const Shape& shape, int box_width) {
  const int width = shape.Width();
  const int height = shape.Height();
  auto mine = [&](int x, int y) {
    return labels[static_cast<std::size_t>(shape.top + y) * box_width + shape.left + x] == label;
  };
  auto out = [&](int x, int y) { return outside[static_cast<std::size_t>(y) * width + x] != 0; };
  for (int y = 0; y < height; ++y) {
    int first = width;
    int last = -1;
    for (int x = 0; x < width; ++x) {
      if (mine(x, y)) {
        first = std::min(first, x);
        last = x;
      }
    }
    for (int x = first + 1; x < last; ++x) {
      if (out(x, y)) return true;
    }
  }
  for (int x = 0; x < width; ++x) {
    int first = height;
    int last = -1;
    for (int y = 0; y < height; ++y) {
      if (mine(x, y)) {
        first = std::min(first, y);
        last = y;
      }
    }
    for (int y = first + 1; y < last; ++y) {
      if (out(x, y)) return true;
    }
  }
  return false;
}

// The patch cut out of the box: outside it (and along its blended rim) its own mean colour, so
// that what lies inside reads as on a box of its own. Nothing when a digit runs over its edge.
std::optional<platform::ScreenImage> PatchPicture(const platform::ScreenImage& box,
                                                  const std::vector<int>& labels, int label,
                                                  const Shape& shape) {
  const int width = shape.Width();
  const int height = shape.Height();
  auto label_at = [&](int x, int y) {
    return labels[static_cast<std::size_t>(shape.top + y) * box.width + shape.left + x];
  };
  const Rgb own = DominantColour(box, [&](int x, int y) {
    return x >= shape.left && x <= shape.right && y >= shape.top && y <= shape.bottom &&
           labels[static_cast<std::size_t>(y) * box.width + x] == label;
  });
  // Outside: what the border reaches without crossing the patch.
  std::vector<std::uint8_t> outside(static_cast<std::size_t>(width) * height, 0);
  std::vector<int> stack;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((x == 0 || y == 0 || x == width - 1 || y == height - 1) && label_at(x, y) != label) {
        outside[static_cast<std::size_t>(y) * width + x] = 1;
        stack.push_back(y * width + x);
      }
    }
  }
  while (!stack.empty()) {
    const int at = stack.back();
    stack.pop_back();
    const int x = at % width;
    const int y = at / width;
    const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[1] < 0 || n[0] >= width || n[1] >= height) continue;
      const std::size_t i = static_cast<std::size_t>(n[1]) * width + n[0];
      if (outside[i] || label_at(n[0], n[1]) == label) continue;
      outside[i] = 1;
      stack.push_back(n[1] * width + n[0]);
    }
  }
  if (HasOpening(outside, labels, label, shape, box.width)) return std::nullopt;
  const std::uint8_t fill[3] = {static_cast<std::uint8_t>(own.r), static_cast<std::uint8_t>(own.g),
                                static_cast<std::uint8_t>(own.b)};
  constexpr int kRim = 2;
  platform::ScreenImage patch{width, height, {}};
  patch.rgb.resize(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool near_outside = false;
      for (int dy = -kRim; dy <= kRim && !near_outside; ++dy) {
        for (int dx = -kRim; dx <= kRim && !near_outside; ++dx) {
          const int nx = x + dx;
          const int ny = y + dy;
          near_outside = nx < 0 || ny < 0 || nx >= width || ny >= height ||
                         outside[static_cast<std::size_t>(ny) * width + nx];
        }
      }
      const std::uint8_t* from = near_outside ? fill : PixelAt(box, shape.left + x, shape.top + y);
      std::copy_n(from, 3, &patch.rgb[(static_cast<std::size_t>(y) * width + x) * 3]);
    }
  }
  return patch;
}

struct Group {
  int left = 0;
  int right = 0;
  std::vector<int> members;  // shape indices
  bool patch = false;        // one patch with the number inside
};

constexpr int kRim = 2;

bool OnRim(const platform::ScreenImage& box, int x, int y) {
  return x < kRim || y < kRim || x >= box.width - kRim || y >= box.height - kRim;
}

Rgb BackgroundOf(const platform::ScreenImage& box, Background background) {
  if (background == Background::kRim) {
    return DominantColour(box, [&](int x, int y) { return OnRim(box, x, y); });
  }
  return DominantColour(box, [](int, int) { return true; });
}

PreparedBox Prepare(const platform::ScreenImage& box, NewestEnd newest, int digit_pixels,
                    Background which, bool inside_patch) {
  PreparedBox prepared;
  const int width = box.width;
  const int height = box.height;
  if (width < 3 || height < 3 || box.rgb.size() < static_cast<std::size_t>(width) * height * 3) {
    return prepared;
  }
  const Rgb background = BackgroundOf(box, which);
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
  // Shapes of the fainter ink too, so that a thin stroke does not break apart; only those with
  // some ink above the threshold count.
  std::vector<Shape> shapes = FindShapes(distance, width, height, threshold * 3 / 4, labels);

  // The shapes that may be digits: no frame, no speckle, nothing around other shapes (a frame
  // inside the box).
  std::vector<int> candidates;
  for (int i = 0; i < static_cast<int>(shapes.size()); ++i) {
    if (shapes[i].pixels <= kSpecklePixels || shapes[i].strongest <= threshold ||
        IsFrame(shapes[i], width, height)) {
      continue;
    }
    candidates.push_back(i);
  }
  // More shapes than a strip of numbers has: noise, nothing to read.
  if (candidates.size() > kMaxShapes) return prepared;
  // A thin shape around others is a frame; a solid one that is no patch (say, a patch that digits
  // run out of) leaves only pieces inside it, which must not be read as digits. Inside a patch,
  // whatever lies there is read with the patch.
  auto encloses_any = [&](int i) {
    return std::any_of(candidates.begin(), candidates.end(),
                       [&](int j) { return j != i && Encloses(shapes[i], shapes[j]); });
  };
  for (int i : candidates) {
    if (!IsPatch(shapes[i], height) && !IsThin(shapes[i]) && encloses_any(i)) {
      prepared.content = BoxContent::kUnclear;
      return prepared;
    }
  }
  std::erase_if(candidates, [&](int i) {
    if (!IsPatch(shapes[i], height) && encloses_any(i)) return true;
    return std::any_of(candidates.begin(), candidates.end(), [&](int j) {
      return j != i && IsPatch(shapes[j], height) && Within(shapes[i], shapes[j]);
    });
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
    if (!s.at_left && !s.at_right && !IsPatch(s, height)) {
      digit_height = std::max(digit_height, s.Height());
    }
  }
  if (digit_height == 0) digit_height = height;

  // Group the shapes into numbers by the gaps between them, from the left. A patch holds a
  // number of its own.
  std::sort(candidates.begin(), candidates.end(),
            [&](int a, int b) { return shapes[a].left < shapes[b].left; });
  std::vector<Group> groups;
  std::vector<bool> unclear_gap_before;  // per group: the gap to the previous one was unclear
  for (int i : candidates) {
    const Shape& s = shapes[i];
    const bool patch = IsPatch(s, height) && !s.at_left && !s.at_right;
    if (patch || (!groups.empty() && groups.back().patch)) {
      unclear_gap_before.push_back(false);
      groups.push_back({s.left, s.right, {i}, patch});
      continue;
    }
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
    groups.push_back({s.left, s.right, {i}, false});
  }
  const std::size_t chosen = newest == NewestEnd::kRight ? groups.size() - 1 : 0;
  const bool unclear_left = unclear_gap_before[chosen];
  const bool unclear_right = chosen + 1 < groups.size() && unclear_gap_before[chosen + 1];
  if (unclear_left || unclear_right) {
    prepared.content = BoxContent::kUnclear;
    return prepared;
  }
  const Group& group = groups[chosen];
  // Far smaller than the rest: a piece of something, not a number.
  int tallest = 0;
  int group_top = height;
  int group_bottom = 0;
  for (int i : candidates) tallest = std::max(tallest, shapes[i].Height());
  for (int i : group.members) {
    group_top = std::min(group_top, shapes[i].top);
    group_bottom = std::max(group_bottom, shapes[i].bottom);
  }
  if (5 * (group_bottom - group_top + 1) < 2 * tallest) {
    prepared.content = BoxContent::kUnclear;
    return prepared;
  }
  if (group.patch) {
    const int label = group.members.front();
    const std::optional<platform::ScreenImage> patch =
        inside_patch ? std::nullopt : PatchPicture(box, labels, label, shapes[label]);
    if (!patch) {
      prepared.content = BoxContent::kCut;
      return prepared;
    }
    return Prepare(*patch, newest, digit_pixels, Background::kRim, true);
  }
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
  if (number.shapes == 1) {
    const Shape& only = shapes[group.members.front()];
    number.may_be_joined_pair = 10 * only.Width() >= 9 * only.Height();
  }
  if (ink[3] > 0) {
    number.digits = {static_cast<int>(ink[0] / ink[3]), static_cast<int>(ink[1] / ink[3]),
                     static_cast<int>(ink[2] / ink[3])};
  }
  number.patch = around[3] > 0 ? Rgb{static_cast<int>(around[0] / around[3]),
                                     static_cast<int>(around[1] / around[3]),
                                     static_cast<int>(around[2] / around[3])}
                               : background;

  // The picture: the group's ink alone, scaled smoothly to the height asked for, dark on white,
  // with a margin.
  const float scale = std::clamp(static_cast<float>(digit_pixels) / group_height, 0.5f, kMaxScale);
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
  // The number twice, a digit's gap apart: the recogniser often overlooks a digit on its own,
  // and the two copies must read alike.
  const int copy_width = std::max(1, static_cast<int>(std::lround(span_x * scale)));
  const int step = std::max(
      1, static_cast<int>(std::lround((span_x - 2 * pad + kCopyGap * group_height) * scale)));
  number.copies = 2;
  number.width = copy_width + step * (number.copies - 1);
  number.height = std::max(1, static_cast<int>(std::lround(span_y * scale)));
  number.grey.assign(static_cast<std::size_t>(number.width) * number.height, 255);
  const float ramp = std::max(8.0f, threshold / 4.0f);
  for (int oy = 0; oy < number.height; ++oy) {
    const float fy = std::clamp((oy + 0.5f) / scale - 0.5f, 0.0f, span_y - 1.0f);
    const int y0 = static_cast<int>(fy);
    const int y1 = std::min(y0 + 1, span_y - 1);
    const float wy = fy - y0;
    for (int ox = 0; ox < copy_width; ++ox) {
      const float fx = std::clamp((ox + 0.5f) / scale - 0.5f, 0.0f, span_x - 1.0f);
      const int x0 = static_cast<int>(fx);
      const int x1 = std::min(x0 + 1, span_x - 1);
      const float wx = fx - x0;
      const float value =
          (1 - wy) * ((1 - wx) * region[y0 * span_x + x0] + wx * region[y0 * span_x + x1]) +
          wy * ((1 - wx) * region[y1 * span_x + x0] + wx * region[y1 * span_x + x1]);
      const float darkness = std::clamp((value - threshold) * 127.5f / ramp + 127.5f, 0.0f, 255.0f);
      const auto grey = static_cast<std::uint8_t>(255.0f - darkness);
      for (int copy = 0; copy < number.copies; ++copy) {
        std::uint8_t& out =
            number.grey[static_cast<std::size_t>(oy) * number.width + copy * step + ox];
        out = std::min(out, grey);
      }
    }
  }
  prepared.content = BoxContent::kNumber;
  return prepared;
}

}  // namespace

bool RimShowsAnotherColour(const platform::ScreenImage& box) {
  if (box.width < 3 || box.height < 3 ||
      box.rgb.size() < static_cast<std::size_t>(box.width) * box.height * 3) {
    return false;
  }
  const Rgb rim = BackgroundOf(box, Background::kRim);
  const Rgb all = BackgroundOf(box, Background::kCommonest);
  return std::max({std::abs(rim.r - all.r), std::abs(rim.g - all.g), std::abs(rim.b - all.b)}) >=
         kMinContrast;
}

PreparedBox PrepareNewestNumber(const platform::ScreenImage& box, NewestEnd newest,
                                int digit_pixels, Background background) {
  return Prepare(box, newest, digit_pixels, background, false);
}

}  // namespace velmor::text
