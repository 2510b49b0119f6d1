#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/wayland/ShmPixels.h"

struct wl_shm;
struct wl_buffer;

namespace velmor::platform::wayland {

// A wl_buffer in memory shared with the compositor, laid out as one frame. Kept from copy to
// copy while the frame's layout stays the same: a new one costs a file, a map and a pool.
class ShmBuffer {
 public:
  // Throws SuiteError when the memory cannot be had.
  ShmBuffer(wl_shm* shm, const FrameLayout& layout);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  const FrameLayout& layout() const { return layout_; }
  // Told with each copy, after the buffer was made.
  void set_y_invert(bool y_invert) { layout_.y_invert = y_invert; }
  wl_buffer* buffer() const { return buffer_; }
  const std::uint8_t* data() const { return static_cast<const std::uint8_t*>(data_); }
  // For a buffer we show ourselves; it starts all zero (transparent in ARGB8888).
  std::uint8_t* pixels() { return static_cast<std::uint8_t*>(data_); }

 private:
  FrameLayout layout_;
  std::size_t size_ = 0;
  void* data_ = nullptr;
  wl_buffer* buffer_ = nullptr;
};

}  // namespace velmor::platform::wayland
