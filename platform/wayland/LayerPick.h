#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/PointerPick.h"
#include "platform/wayland/ShmBuffer.h"
#include "platform/wayland/WaylandGlobals.h"

struct wl_surface;
struct wl_pointer;
struct wl_keyboard;
struct wl_output;
struct zwlr_layer_surface_v1;

namespace velmor::platform::wayland {

// A pick through a transparent layer surface over the whole output, in the overlay layer and
// with the keyboard to itself: every pointer and key event of the pick comes to it, none to the
// window under it. On a connection of its own, like the desktop's.
class LayerPick final : public PointerPick {
 public:
  // Throws SuiteError when no compositor answers or it has no layer shell, seat or compositor.
  LayerPick();
  ~LayerPick() override;
  LayerPick(const LayerPick&) = delete;
  LayerPick& operator=(const LayerPick&) = delete;

  bool Begin() override;
  std::vector<PickInput> TakeInput() override;
  void End() override;
  bool active() const override { return surface_ != nullptr; }

  // Event handlers of the protocol objects (public for the C listeners).
  void Configured(std::uint32_t serial, std::uint32_t width, std::uint32_t height);
  void Closed() { closed_ = true; }
  void EnteredOutput(wl_output* output) { output_ = output; }
  void PointerAt(double x, double y);
  void PointerButton(std::uint32_t button, bool pressed);
  void Key(std::uint32_t key, bool pressed);
  void Capabilities(std::uint32_t capabilities);
  void PointerEntered(wl_pointer* pointer, std::uint32_t serial);

 private:
  std::int32_t ScreenX(double x) const;
  std::int32_t ScreenY(double y) const;
  void Dispatch();

  WaylandGlobals globals_;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  wl_surface* surface_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  wl_surface* cursor_surface_ = nullptr;
  std::optional<ShmBuffer> buffer_;
  std::optional<ShmBuffer> cursor_buffer_;
  wl_output* output_ = nullptr;
  bool configured_ = false;
  bool closed_ = false;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::int32_t last_x_ = 0;
  std::int32_t last_y_ = 0;
  bool left_down_ = false;
  bool right_down_ = false;
  std::int32_t press_x_ = 0;
  std::int32_t press_y_ = 0;
  std::vector<PickInput> inputs_;
};

}  // namespace velmor::platform::wayland
