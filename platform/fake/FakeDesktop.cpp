#include "platform/fake/FakeDesktop.h"

#include <algorithm>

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

FakeDesktop::FakeDesktop(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, 0) {
  overlay.size = {width, height};
}

void FakeDesktop::SetCursorPos(std::int32_t x, std::int32_t y) {
  cursor_x_ = std::clamp(x, 0, width_ - 1);
  cursor_y_ = std::clamp(y, 0, height_ - 1);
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
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const std::uint32_t painted = pixels_[static_cast<std::size_t>(y) * width_ + x];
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
  ScreenImage screen = CaptureScreen();  // logs the capture
  return CropImage(screen, left, top, width, height);
}

std::unique_ptr<PointerPick> FakeDesktop::OpenPointerPick() {
  return std::make_unique<PickForwarder>(pick);
}

std::unique_ptr<ScreenOverlay> FakeDesktop::OpenScreenOverlay() {
  if (!offers_overlay) return nullptr;
  return std::make_unique<OverlayForwarder>(overlay);
}

void FakeDesktop::SetPixel(int x, int y, std::uint32_t colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = colour & 0xFFFFFFu;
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
