#include "platform/wayland/ScreenCopy.h"

#include <wayland-client.h>

#include "base/SuiteError.h"
#include "platform/wayland/EventWait.h"
#include "wlr-screencopy-unstable-v1-client.h"

namespace velmor::platform::wayland {

namespace {

// A compositor serves a copy with its next frame; a second is plenty even at a low rate.
constexpr std::chrono::milliseconds kCopyLimit{2000};

struct FrameState {
  FrameLayout offered;  // the shm kind, when the compositor offers one
  bool has_shm = false;
  bool buffers_told = false;  // version 3: after buffer_done; before it: after the first shm
  bool ready = false;
  bool failed = false;
  bool y_invert = false;
};

void OnBuffer(void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width,
              std::uint32_t height, std::uint32_t stride) {
  auto* state = static_cast<FrameState*>(data);
  // Of several shm kinds, the first readable one.
  if (state->has_shm && IsReadableFormat(state->offered.format)) return;
  state->offered = {format, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                    static_cast<std::int32_t>(stride), false};
  state->has_shm = true;
}

void OnFlags(void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) {
  static_cast<FrameState*>(data)->y_invert = (flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
}

void OnReady(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {
  static_cast<FrameState*>(data)->ready = true;
}

void OnFailed(void* data, zwlr_screencopy_frame_v1*) {
  static_cast<FrameState*>(data)->failed = true;
}

void OnDamage(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t,
              std::uint32_t) {}

void OnDmabuf(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {}

void OnBufferDone(void* data, zwlr_screencopy_frame_v1*) {
  static_cast<FrameState*>(data)->buffers_told = true;
}

const zwlr_screencopy_frame_v1_listener kFrameListener{OnBuffer, OnFlags,  OnReady,     OnFailed,
                                                       OnDamage, OnDmabuf, OnBufferDone};

struct FrameDeleter {
  void operator()(zwlr_screencopy_frame_v1* frame) const {
    zwlr_screencopy_frame_v1_destroy(frame);
  }
};

}  // namespace

const ShmBuffer& ScreenCopy::Copy(const Output& output, const std::optional<OutputRect>& region,
                                  bool with_cursor) {
  wl_display* display = globals_.display();
  const int cursor = with_cursor ? 1 : 0;
  std::unique_ptr<zwlr_screencopy_frame_v1, FrameDeleter> frame(
      region ? zwlr_screencopy_manager_v1_capture_output_region(globals_.screencopy(), cursor,
                                                                output.output, region->x, region->y,
                                                                region->width, region->height)
             : zwlr_screencopy_manager_v1_capture_output(globals_.screencopy(), cursor,
                                                         output.output));
  FrameState state;
  zwlr_screencopy_frame_v1_add_listener(frame.get(), &kFrameListener, &state);
  const bool told_when_done = zwlr_screencopy_frame_v1_get_version(frame.get()) >= 3;
  const bool offered = DispatchUntil(
      display,
      [&] { return state.failed || (told_when_done ? state.buffers_told : state.has_shm); },
      kCopyLimit);
  if (!offered) throw SuiteError("The Wayland compositor does not answer a screen copy");
  if (state.failed) throw SuiteError("The Wayland compositor refused a screen copy");
  if (!state.has_shm || !IsReadableFormat(state.offered.format))
    throw SuiteError("The Wayland compositor offers no screen copy in a readable pixel format");

  const FrameLayout& want = state.offered;
  if (!buffer_ || buffer_->layout().format != want.format ||
      buffer_->layout().width != want.width || buffer_->layout().height != want.height ||
      buffer_->layout().stride != want.stride) {
    buffer_.reset();
    buffer_ = std::make_unique<ShmBuffer>(globals_.shm(), want);
  }
  zwlr_screencopy_frame_v1_copy(frame.get(), buffer_->buffer());
  if (!DispatchUntil(
          display, [&] { return state.ready || state.failed; }, kCopyLimit))
    throw SuiteError("The Wayland compositor does not answer a screen copy");
  if (state.failed) throw SuiteError("The Wayland compositor refused a screen copy");
  buffer_->set_y_invert(state.y_invert);
  return *buffer_;
}

}  // namespace velmor::platform::wayland
