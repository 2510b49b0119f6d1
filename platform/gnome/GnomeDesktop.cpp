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

std::unique_ptr<Desktop> OpenGnomeDesktop() {
  return std::make_unique<GnomeDesktop>();
}

}  // namespace velmor::platform::gnome
