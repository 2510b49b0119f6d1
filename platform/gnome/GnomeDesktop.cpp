#include "platform/gnome/GnomeDesktop.h"

#include <chrono>
#include <thread>

#include "platform/gnome/Frame.h"
#include "platform/gnome/FrameStream.h"
#include "platform/gnome/MutterSession.h"

namespace velmor::platform::gnome {

namespace {

// Mutter sends the first picture as soon as the stream is connected.
constexpr std::chrono::milliseconds kFirstFrameBound{10000};

}  // namespace

GnomeDesktop::GnomeDesktop()
    : session_(std::make_unique<MutterSession>()),
      frames_(std::make_unique<FrameStream>(session_->node())) {
  frames_->WaitFirstFrame(kFirstFrameBound);
}

// The stream goes first: it reads from the session's node.
GnomeDesktop::~GnomeDesktop() {
  frames_.reset();
  session_.reset();
}

void GnomeDesktop::SetCursorPos(std::int32_t x, std::int32_t y) {
  session_->MovePointer(static_cast<double>(x) - session_->left(),
                        static_cast<double>(y) - session_->top());
  pointer_ = Point{x, y};
}

bool GnomeDesktop::GetCursorPos(std::int32_t& x, std::int32_t& y) {
  if (!pointer_) return false;
  x = pointer_->x;
  y = pointer_->y;
  return true;
}

void GnomeDesktop::LeftButtonDown() {
  session_->LeftButton(true);
  pressed_ = true;
}

void GnomeDesktop::LeftButtonUp() {
  session_->LeftButton(false);
  pressed_ = false;
}

bool GnomeDesktop::ButtonHeld() {
  return pressed_;
}

void GnomeDesktop::SleepMs(unsigned milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::uint32_t GnomeDesktop::ReadPixel(std::int32_t x, std::int32_t y) {
  std::uint32_t colour = 0;
  const std::int64_t on_x = static_cast<std::int64_t>(x) - session_->left();
  const std::int64_t on_y = static_cast<std::int64_t>(y) - session_->top();
  if (on_x < 0 || on_y < 0 || on_x > INT32_MAX || on_y > INT32_MAX) return 0;
  frames_->WithLatest([&](const Frame& frame) {
    colour = PixelAt(frame, static_cast<std::int32_t>(on_x), static_cast<std::int32_t>(on_y));
  });
  return colour;
}

ScreenImage GnomeDesktop::CaptureScreen() {
  ScreenImage image;
  frames_->WithLatest([&](const Frame& frame) { image = ToScreenImage(frame); });
  return image;
}

ScreenImage GnomeDesktop::CaptureArea(std::int32_t left, std::int32_t top, std::int32_t width,
                                      std::int32_t height) {
  ScreenImage image = BlackImage(width, height);
  if (image.rgb.empty()) return image;
  const std::int64_t on_left = static_cast<std::int64_t>(left) - session_->left();
  const std::int64_t on_top = static_cast<std::int64_t>(top) - session_->top();
  frames_->WithLatest([&](const Frame& frame) {
    std::uint8_t* out = image.rgb.data();
    for (std::int32_t y = 0; y < height; ++y) {
      const std::int64_t on_y = on_top + y;
      for (std::int32_t x = 0; x < width; ++x, out += 3) {
        const std::int64_t on_x = on_left + x;
        if (on_x < 0 || on_y < 0 || on_x >= frame.width || on_y >= frame.height) continue;
        const std::uint32_t colour =
            PixelAt(frame, static_cast<std::int32_t>(on_x), static_cast<std::int32_t>(on_y));
        out[0] = static_cast<std::uint8_t>(colour & 0xFF);
        out[1] = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
        out[2] = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
      }
    }
  });
  return image;
}

std::unique_ptr<Desktop> OpenGnomeDesktop() {
  return std::make_unique<GnomeDesktop>();
}

}  // namespace velmor::platform::gnome
