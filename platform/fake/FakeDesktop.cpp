#include "platform/fake/FakeDesktop.h"

#include <algorithm>
#include <cstdint>

namespace velmor::platform {

namespace {

class PickForwarder final : public PointerPick {
 public:
  explicit PickForwarder(FakePointerPick& pick) : pick_(pick) {}
  bool Begin() override { return pick_.Begin(); }
  std::vector<PickInput> TakeInput() override { return pick_.TakeInput(); }
  void End() override { pick_.End(); }
  bool active() const override { return pick_.active(); }

 private:
  FakePointerPick& pick_;
};

class OverlayForwarder final : public ScreenOverlay {
 public:
  explicit OverlayForwarder(FakeScreenOverlay& overlay) : overlay_(overlay) {}
  ScreenSize Size() override { return overlay_.Size(); }
  void Show(const OverlayPicture& picture) override { overlay_.Show(picture); }
  void Hide() override { overlay_.Hide(); }

 private:
  FakeScreenOverlay& overlay_;
};

}  // namespace

FakeDesktop::FakeDesktop(int width, int height, int left, int top)
    : width_(width),
      height_(height),
      left_(left),
      top_(top),
      cursor_x_(std::clamp(0, left, left + width - 1)),
      cursor_y_(std::clamp(0, top, top + height - 1)),
      pixels_(static_cast<std::size_t>(width) * height, 0) {
  overlay.size = {width, height};
}

bool FakeDesktop::OnScreen(std::int32_t x, std::int32_t y) const {
  return x >= left_ && y >= top_ && x - left_ < width_ && y - top_ < height_;
}

std::size_t FakeDesktop::PixelIndex(std::int32_t x, std::int32_t y) const {
  return static_cast<std::size_t>(y - top_) * width_ + static_cast<std::size_t>(x - left_);
}

void FakeDesktop::SetCursorPos(std::int32_t x, std::int32_t y) {
  cursor_x_ = std::clamp(x, left_, left_ + width_ - 1);
  cursor_y_ = std::clamp(y, top_, top_ + height_ - 1);
  events_.push_back({Event::kMove, cursor_x_, cursor_y_});
}

bool FakeDesktop::GetCursorPos(std::int32_t& x, std::int32_t& y) {
  x = cursor_x_;
  y = cursor_y_;
  return true;
}

void FakeDesktop::LeftButtonDown() {
  events_.push_back({Event::kDown, cursor_x_, cursor_y_});
  held_ = true;
}

void FakeDesktop::LeftButtonUp() {
  events_.push_back({Event::kUp, cursor_x_, cursor_y_});
  held_ = false;
  if (on_click) on_click(cursor_x_, cursor_y_);
}

bool FakeDesktop::ButtonHeld() {
  return held_;
}

void FakeDesktop::SleepMs(unsigned milliseconds) {
  events_.push_back({Event::kSleep, static_cast<std::int32_t>(milliseconds), 0});
}

std::uint32_t FakeDesktop::ReadPixel(std::int32_t x, std::int32_t y) {
  events_.push_back({Event::kProbe, x, y});
  if (!OnScreen(x, y)) return 0;
  const std::uint32_t painted = pixels_[PixelIndex(x, y)];
  return on_read ? on_read(x, y, painted) : painted;
}

ScreenImage FakeDesktop::CaptureScreen() {
  events_.push_back({Event::kCapture, cursor_x_, cursor_y_});
  ScreenImage image;
  image.width = width_;
  image.height = height_;
  image.rgb.reserve(pixels_.size() * 3);
  for (std::uint32_t c : pixels_) {
    image.rgb.push_back(static_cast<std::uint8_t>(c & 0xFF));
    image.rgb.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
    image.rgb.push_back(static_cast<std::uint8_t>((c >> 16) & 0xFF));
  }
  return image;
}

ScreenImage FakeDesktop::CaptureArea(std::int32_t left, std::int32_t top, std::int32_t width,
                                     std::int32_t height) {
  // In screen coordinates, as the real desktops take them (the screen may begin left of or
  // above 0). Only the rectangle is copied: a reader's test captures a small box dozens of
  // times, and a copy of the whole screen each time made such a test slow under the sanitizers.
  events_.push_back({Event::kCapture, cursor_x_, cursor_y_});
  ScreenImage image = BlackImage(width, height);
  if (image.rgb.empty()) return image;
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const std::int64_t sx = static_cast<std::int64_t>(left) + x;
      const std::int64_t sy = static_cast<std::int64_t>(top) + y;
      if (sx < INT32_MIN || sx > INT32_MAX || sy < INT32_MIN || sy > INT32_MAX) continue;
      if (!OnScreen(static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy))) continue;
      const std::uint32_t c =
          pixels_[PixelIndex(static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy))];
      const std::size_t to = (static_cast<std::size_t>(y) * width + x) * 3;
      image.rgb[to] = static_cast<std::uint8_t>(c & 0xFF);
      image.rgb[to + 1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
      image.rgb[to + 2] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
    }
  }
  return image;
}

std::unique_ptr<PointerPick> FakeDesktop::OpenPointerPick() {
  return std::make_unique<PickForwarder>(pick);
}

std::unique_ptr<ScreenOverlay> FakeDesktop::OpenScreenOverlay() {
  if (!offers_overlay) return nullptr;
  return std::make_unique<OverlayForwarder>(overlay);
}

void FakeDesktop::SetPixel(int x, int y, std::uint32_t colour) {
  if (!OnScreen(x, y)) return;
  pixels_[PixelIndex(x, y)] = colour & 0xFFFFFFu;
}

void FakeDesktop::FillRect(int x, int y, int w, int h, std::uint32_t colour) {
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col) SetPixel(col, row, colour);
}

std::vector<std::pair<std::int32_t, std::int32_t>> FakeDesktop::Clicks() const {
  std::vector<std::pair<std::int32_t, std::int32_t>> clicks;
  bool down = false;
  for (const Event& e : events_) {
    if (e.kind == Event::kDown) down = true;
    if (e.kind == Event::kUp && down) {
      clicks.emplace_back(e.x, e.y);
      down = false;
    }
  }
  return clicks;
}

}  // namespace velmor::platform
