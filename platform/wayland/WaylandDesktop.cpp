#include "platform/wayland/WaylandDesktop.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "base/SuiteError.h"
#include "platform/wayland/EventWait.h"
#include "platform/wayland/LayerOverlay.h"
#include "platform/wayland/LayerPick.h"
#include "platform/wayland/ShmPixels.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

namespace velmor::platform::wayland {

namespace {

constexpr std::chrono::milliseconds kAnswerLimit{2000};
// How far a cursor image may reach from its hot spot: theme cursors are at most 256 pixels.
constexpr std::int32_t kCursorReach = 256;

std::uint32_t Now() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

WaylandDesktop::WaylandDesktop() {
  const std::vector<std::string> missing = globals_.Missing();
  if (!missing.empty()) throw SuiteError("The Wayland compositor lacks " + Joined(missing));
  pointer_ =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals_.pointer_manager(), nullptr);
  Flush();
}

WaylandDesktop::~WaylandDesktop() {
  if (button_held_) {
    // A button left down would stay down for the compositor when the device goes.
    zwlr_virtual_pointer_v1_button(pointer_, Now(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer_);
  }
  zwlr_virtual_pointer_v1_destroy(pointer_);
  wl_display_flush(globals_.display());
}

void WaylandDesktop::Flush() {
  // Like XSync: once the compositor answers, it has moved the pointer and told the window.
  Sync(globals_.display(), kAnswerLimit);
}

void WaylandDesktop::SetCursorPos(std::int32_t x, std::int32_t y) {
  Sync(globals_.display(), kAnswerLimit);  // the layout as it is now
  const OutputLayout layout = globals_.Layout();
  if (layout.width() <= 0 || layout.height() <= 0)
    throw SuiteError("The Wayland compositor shows no output");
  // Beyond the edge the pointer stops at it, as it does on X11.
  const Point point{std::clamp(x, 0, layout.width() - 1), std::clamp(y, 0, layout.height() - 1)};
  Move(point, layout);
  cursor_ = point;
}

void WaylandDesktop::Move(Point point, const OutputLayout& layout) {
  zwlr_virtual_pointer_v1_motion_absolute(
      pointer_, Now(), static_cast<std::uint32_t>(point.x), static_cast<std::uint32_t>(point.y),
      static_cast<std::uint32_t>(layout.width()), static_cast<std::uint32_t>(layout.height()));
  zwlr_virtual_pointer_v1_frame(pointer_);
  Flush();
}

bool WaylandDesktop::GetCursorPos(std::int32_t& x, std::int32_t& y) {
  if (!cursor_) return false;
  x = cursor_->x;
  y = cursor_->y;
  return true;
}

void WaylandDesktop::Button(bool pressed) {
  zwlr_virtual_pointer_v1_button(
      pointer_, Now(), BTN_LEFT,
      pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
  zwlr_virtual_pointer_v1_frame(pointer_);
  Flush();
  button_held_ = pressed;
}

void WaylandDesktop::LeftButtonDown() {
  Button(true);
}

void WaylandDesktop::LeftButtonUp() {
  Button(false);
}

bool WaylandDesktop::ButtonHeld() {
  return button_held_;
}

void WaylandDesktop::SleepMs(unsigned milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::uint32_t WaylandDesktop::ReadPixel(std::int32_t x, std::int32_t y) {
  const OutputLayout layout = globals_.Layout();
  const std::optional<OutputPoint> at = layout.Find(x, y);
  if (!at) return 0;
  // A compositor that draws the cursor in software (no cursor plane, as on a headless output)
  // has it in every copy, whatever the request says: a probe under our own pointer would read
  // the cursor instead of the page. The pointer steps aside for the copy and comes back; not
  // with the button held, which would drag.
  const bool park = cursor_ && !button_held_ && std::abs(cursor_->x - x) <= kCursorReach &&
                    std::abs(cursor_->y - y) <= kCursorReach;
  if (park) {
    Move({x < layout.width() / 2 ? layout.width() - 1 : 0,
          y < layout.height() / 2 ? layout.height() - 1 : 0},
         layout);
  }
  const ShmBuffer& copy =
      pixel_copy_.Copy(*globals_.outputs()[at->output], OutputRect{at->x, at->y, 1, 1}, false);
  // With a scale factor the buffer holds more than one pixel: its first one is the point's.
  const std::uint32_t colour = FramePixel(copy.layout(), copy.data(), 0, 0).value_or(0);
  if (park) Move(*cursor_, layout);
  return colour;
}

ScreenImage WaylandDesktop::CaptureScreen() {
  Sync(globals_.display(), kAnswerLimit);
  const OutputLayout layout = globals_.Layout();
  if (layout.width() <= 0 || layout.height() <= 0)
    throw SuiteError("The Wayland compositor shows no output");
  ScreenImage image;
  image.width = layout.width();
  image.height = layout.height();
  image.rgb.assign(static_cast<std::size_t>(image.width) * image.height * 3, 0);
  for (const std::unique_ptr<Output>& output : globals_.outputs()) {
    OutputRect place = LogicalBox(*output);
    if (place.width <= 0 || place.height <= 0) continue;
    place.x -= layout.left();
    place.y -= layout.top();
    const ShmBuffer& copy = screen_copy_.Copy(*output, std::nullopt, true);
    DrawFrame(copy.layout(), copy.data(), place, image);
  }
  return image;
}

ScreenImage WaylandDesktop::CaptureArea(std::int32_t left, std::int32_t top, std::int32_t width,
                                        std::int32_t height) {
  ScreenImage image = BlackImage(width, height);
  if (image.rgb.empty()) return image;
  Sync(globals_.display(), kAnswerLimit);
  const OutputLayout layout = globals_.Layout();
  const std::int64_t right = std::int64_t{left} + width;
  const std::int64_t bottom = std::int64_t{top} + height;
  // As for a probe: a cursor drawn in software would be in the copy.
  const bool park = cursor_ && !button_held_ && cursor_->x >= left - kCursorReach &&
                    cursor_->x < right + kCursorReach && cursor_->y >= top - kCursorReach &&
                    cursor_->y < bottom + kCursorReach;
  if (park) {
    const std::int64_t middle_x = left + width / 2;
    const std::int64_t middle_y = top + height / 2;
    Move({middle_x < layout.width() / 2 ? layout.width() - 1 : 0,
          middle_y < layout.height() / 2 ? layout.height() - 1 : 0},
         layout);
  }
  try {
    for (const std::unique_ptr<Output>& output : globals_.outputs()) {
      const OutputRect box = LogicalBox(*output);
      if (box.width <= 0 || box.height <= 0) continue;
      const std::int64_t box_left = std::int64_t{box.x} - layout.left();
      const std::int64_t box_top = std::int64_t{box.y} - layout.top();
      const std::int64_t x0 = std::max<std::int64_t>(left, box_left);
      const std::int64_t y0 = std::max<std::int64_t>(top, box_top);
      const std::int64_t x1 = std::min<std::int64_t>(right, box_left + box.width);
      const std::int64_t y1 = std::min<std::int64_t>(bottom, box_top + box.height);
      if (x0 >= x1 || y0 >= y1) continue;
      const OutputRect region{
          static_cast<std::int32_t>(x0 - box_left), static_cast<std::int32_t>(y0 - box_top),
          static_cast<std::int32_t>(x1 - x0), static_cast<std::int32_t>(y1 - y0)};
      const ShmBuffer& copy = area_copy_.Copy(*output, region, false);
      DrawFrame(copy.layout(), copy.data(),
                OutputRect{static_cast<std::int32_t>(x0 - left),
                           static_cast<std::int32_t>(y0 - top), region.width, region.height},
                image);
    }
  } catch (...) {
    if (park) Move(*cursor_, layout);
    throw;
  }
  if (park) Move(*cursor_, layout);
  return image;
}

std::unique_ptr<PointerPick> WaylandDesktop::OpenPointerPick() {
  return std::make_unique<LayerPick>();
}

std::unique_ptr<ScreenOverlay> WaylandDesktop::OpenScreenOverlay() {
  return std::make_unique<LayerOverlay>();
}

}  // namespace velmor::platform::wayland
