#include "platform/wayland/LayerPick.h"

#include <linux/input-event-codes.h>
#include <unistd.h>
#include <wayland-client.h>

#include "base/SuiteError.h"
#include "platform/wayland/EventWait.h"
#include "wlr-layer-shell-unstable-v1-client.h"

namespace velmor::platform::wayland {

namespace {

constexpr std::chrono::milliseconds kAnswerLimit{2000};
constexpr std::int32_t kCrossSize = 17;  // odd: the hot spot is its middle pixel

LayerPick* Self(void* data) {
  return static_cast<LayerPick*>(data);
}

void SurfaceEnter(void* data, wl_surface*, wl_output* output) {
  Self(data)->EnteredOutput(output);
}
void SurfaceLeave(void*, wl_surface*, wl_output*) {}
const wl_surface_listener kSurfaceListener{SurfaceEnter, SurfaceLeave};

void LayerConfigure(void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t width,
                    std::uint32_t height) {
  Self(data)->Configured(serial, width, height);
}
void LayerClosed(void* data, zwlr_layer_surface_v1*) {
  Self(data)->Closed();
}
const zwlr_layer_surface_v1_listener kLayerListener{LayerConfigure, LayerClosed};

void PointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface*, wl_fixed_t x,
                  wl_fixed_t y) {
  Self(data)->PointerEntered(pointer, serial);
  Self(data)->PointerAt(wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void PointerLeave(void*, wl_pointer*, std::uint32_t, wl_surface*) {}
void PointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
  Self(data)->PointerAt(wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void PointerButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                   std::uint32_t state) {
  Self(data)->PointerButton(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
}
void PointerAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
void PointerFrame(void*, wl_pointer*) {}
void PointerAxisSource(void*, wl_pointer*, std::uint32_t) {}
void PointerAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void PointerAxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
const wl_pointer_listener kPointerListener{
    PointerEnter, PointerLeave,      PointerMotion,   PointerButton,       PointerAxis,
    PointerFrame, PointerAxisSource, PointerAxisStop, PointerAxisDiscrete, nullptr};

// The key map is not needed: Esc and the space bar are told by their key codes.
void KeyboardKeymap(void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) {
  close(fd);
}
void KeyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void KeyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void KeyboardKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                 std::uint32_t state) {
  Self(data)->Key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}
void KeyboardModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                       std::uint32_t, std::uint32_t) {}
void KeyboardRepeat(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
const wl_keyboard_listener kKeyboardListener{KeyboardKeymap, KeyboardEnter,     KeyboardLeave,
                                             KeyboardKey,    KeyboardModifiers, KeyboardRepeat};

// A black cross with a white edge, readable on any page.
void DrawCross(std::uint8_t* pixels) {
  const std::int32_t middle = kCrossSize / 2;
  for (std::int32_t y = 0; y < kCrossSize; ++y) {
    for (std::int32_t x = 0; x < kCrossSize; ++x) {
      const std::int32_t dx = x > middle ? x - middle : middle - x;
      const std::int32_t dy = y > middle ? y - middle : middle - y;
      std::uint32_t argb = 0;
      if (dx == 0 || dy == 0) {
        argb = 0xFF000000;
      } else if (dx == 1 || dy == 1) {
        argb = 0xFFFFFFFF;
      }
      std::uint8_t* p = pixels + (static_cast<std::size_t>(y) * kCrossSize + x) * 4;
      p[0] = static_cast<std::uint8_t>(argb);
      p[1] = static_cast<std::uint8_t>(argb >> 8);
      p[2] = static_cast<std::uint8_t>(argb >> 16);
      p[3] = static_cast<std::uint8_t>(argb >> 24);
    }
  }
}

}  // namespace

LayerPick::LayerPick() {
  if (globals_.layer_shell() == nullptr || globals_.seat() == nullptr ||
      globals_.compositor() == nullptr || globals_.shm() == nullptr)
    throw SuiteError("The Wayland compositor offers no layer shell to pick a point with");
  globals_.WatchSeat([this](std::uint32_t capabilities) { Capabilities(capabilities); });
}

LayerPick::~LayerPick() {
  End();
  globals_.WatchSeat(nullptr);
  cursor_buffer_.reset();
  if (cursor_surface_ != nullptr) wl_surface_destroy(cursor_surface_);
  if (pointer_ != nullptr) wl_pointer_destroy(pointer_);
  if (keyboard_ != nullptr) wl_keyboard_destroy(keyboard_);
  wl_display_flush(globals_.display());
}

void LayerPick::Capabilities(std::uint32_t capabilities) {
  const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (pointer && pointer_ == nullptr) {
    pointer_ = wl_seat_get_pointer(globals_.seat());
    wl_pointer_add_listener(pointer_, &kPointerListener, this);
  } else if (!pointer && pointer_ != nullptr) {
    wl_pointer_destroy(pointer_);
    pointer_ = nullptr;
  }
  if (keyboard && keyboard_ == nullptr) {
    keyboard_ = wl_seat_get_keyboard(globals_.seat());
    wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
  } else if (!keyboard && keyboard_ != nullptr) {
    wl_keyboard_destroy(keyboard_);
    keyboard_ = nullptr;
  }
}

bool LayerPick::Begin() {
  if (active()) return true;
  configured_ = false;
  closed_ = false;
  inputs_.clear();
  left_down_ = false;
  right_down_ = false;
  surface_ = wl_compositor_create_surface(globals_.compositor());
  wl_surface_add_listener(surface_, &kSurfaceListener, this);
  layer_ = zwlr_layer_shell_v1_get_layer_surface(globals_.layer_shell(), surface_, nullptr,
                                                 ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "velmor-pick");
  zwlr_layer_surface_v1_add_listener(layer_, &kLayerListener, this);
  zwlr_layer_surface_v1_set_anchor(
      layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                  ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
  zwlr_layer_surface_v1_set_size(layer_, 0, 0);
  zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);  // over panels too
  zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, 1);
  wl_surface_commit(surface_);
  const bool answered = DispatchUntil(
      globals_.display(), [this] { return configured_ || closed_; }, kAnswerLimit);
  if (!answered || closed_ || width_ <= 0 || height_ <= 0) {
    End();
    return false;
  }
  // All zero: a transparent surface that still takes every event over the output.
  buffer_.emplace(globals_.shm(),
                  FrameLayout{WL_SHM_FORMAT_ARGB8888, width_, height_, width_ * 4, false});
  wl_surface_attach(surface_, buffer_->buffer(), 0, 0);
  wl_surface_damage(surface_, 0, 0, width_, height_);
  wl_surface_commit(surface_);
  Sync(globals_.display(), kAnswerLimit);
  return true;
}

void LayerPick::Configured(std::uint32_t serial, std::uint32_t width, std::uint32_t height) {
  zwlr_layer_surface_v1_ack_configure(layer_, serial);
  width_ = static_cast<std::int32_t>(width);
  height_ = static_cast<std::int32_t>(height);
  configured_ = true;
}

void LayerPick::PointerEntered(wl_pointer* pointer, std::uint32_t serial) {
  if (cursor_surface_ == nullptr) {
    cursor_buffer_.emplace(globals_.shm(), FrameLayout{WL_SHM_FORMAT_ARGB8888, kCrossSize,
                                                       kCrossSize, kCrossSize * 4, false});
    DrawCross(cursor_buffer_->pixels());
    cursor_surface_ = wl_compositor_create_surface(globals_.compositor());
    wl_surface_attach(cursor_surface_, cursor_buffer_->buffer(), 0, 0);
    wl_surface_damage(cursor_surface_, 0, 0, kCrossSize, kCrossSize);
    wl_surface_commit(cursor_surface_);
  }
  wl_pointer_set_cursor(pointer, serial, cursor_surface_, kCrossSize / 2, kCrossSize / 2);
}

std::int32_t LayerPick::ScreenX(double x) const {
  const OutputLayout layout = globals_.Layout();
  std::int32_t left = 0;
  for (const std::unique_ptr<Output>& output : globals_.outputs())
    if (output->output == output_) left = LogicalBox(*output).x;
  return left - layout.left() + static_cast<std::int32_t>(x);
}

std::int32_t LayerPick::ScreenY(double y) const {
  const OutputLayout layout = globals_.Layout();
  std::int32_t top = 0;
  for (const std::unique_ptr<Output>& output : globals_.outputs())
    if (output->output == output_) top = LogicalBox(*output).y;
  return top - layout.top() + static_cast<std::int32_t>(y);
}

void LayerPick::PointerAt(double x, double y) {
  if (!active()) return;
  last_x_ = ScreenX(x);
  last_y_ = ScreenY(y);
  const PickInput move{PickInput::kMove, last_x_, last_y_};
  if (!inputs_.empty() && inputs_.back().kind == PickInput::kMove) {
    inputs_.back() = move;  // only the latest position matters
  } else {
    inputs_.push_back(move);
  }
}

void LayerPick::PointerButton(std::uint32_t button, bool pressed) {
  if (!active()) return;
  if (button == BTN_LEFT) {
    // Reported on release, so that the release too has come to us once the pick ends.
    if (pressed) {
      left_down_ = true;
      press_x_ = last_x_;
      press_y_ = last_y_;
    } else if (left_down_) {
      left_down_ = false;
      inputs_.push_back({PickInput::kClick, press_x_, press_y_});
    }
  } else if (button == BTN_RIGHT) {
    if (pressed) {
      right_down_ = true;
    } else if (right_down_) {
      right_down_ = false;
      inputs_.push_back({PickInput::kCancel, last_x_, last_y_});
    }
  }
}

void LayerPick::Key(std::uint32_t key, bool pressed) {
  if (!active() || !pressed) return;
  if (key == KEY_ESC) inputs_.push_back({PickInput::kCancel, 0, 0});
  if (key == KEY_SPACE) inputs_.push_back({PickInput::kSkip, 0, 0});
}

std::vector<PickInput> LayerPick::TakeInput() {
  if (!active()) return {};
  DispatchArrived(globals_.display());
  if (closed_) End();
  std::vector<PickInput> taken;
  taken.swap(inputs_);
  return taken;
}

void LayerPick::End() {
  if (layer_ != nullptr) zwlr_layer_surface_v1_destroy(layer_);
  if (surface_ != nullptr) wl_surface_destroy(surface_);
  layer_ = nullptr;
  surface_ = nullptr;
  buffer_.reset();
  output_ = nullptr;
  wl_display_flush(globals_.display());
}

}  // namespace velmor::platform::wayland
