#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/wayland/OutputLayout.h"

struct wl_display;
struct wl_registry;
struct wl_shm;
struct wl_compositor;
struct wl_seat;
struct wl_output;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_screencopy_manager_v1;
struct zwlr_layer_shell_v1;

namespace velmor::platform::wayland {

// One output as the compositor describes it. The logical box (xdg-output) wins over the one
// derived from the mode and the scale.
struct Output {
  std::uint32_t name = 0;  // the registry's name of the global
  wl_output* output = nullptr;
  zxdg_output_v1* xdg_output = nullptr;
  std::int32_t x = 0;  // from wl_output.geometry
  std::int32_t y = 0;
  std::int32_t mode_width = 0;
  std::int32_t mode_height = 0;
  std::int32_t scale = 1;
  bool has_logical = false;
  OutputRect logical;
};

// Where the output lies in the layout: its logical box, else the one of its mode and scale.
OutputRect LogicalBox(const Output& output);

// A connection to the compositor named by WAYLAND_DISPLAY and the globals the suite uses,
// bound once at the start. The outputs follow the compositor's events as they are dispatched.
class WaylandGlobals {
 public:
  // Throws SuiteError when no compositor answers.
  WaylandGlobals();
  ~WaylandGlobals();
  WaylandGlobals(const WaylandGlobals&) = delete;
  WaylandGlobals& operator=(const WaylandGlobals&) = delete;

  // The protocols the desktop needs that this compositor does not offer, by interface name.
  std::vector<std::string> Missing() const;

  wl_display* display() const { return display_; }
  wl_shm* shm() const { return shm_; }
  // The first seat and the compositor, for a surface of our own (the pick); may be null.
  wl_compositor* compositor() const { return compositor_; }
  wl_seat* seat() const { return seat_; }
  zwlr_virtual_pointer_manager_v1* pointer_manager() const { return pointer_manager_; }
  zwlr_screencopy_manager_v1* screencopy() const { return screencopy_; }
  zwlr_layer_shell_v1* layer_shell() const { return layer_shell_; }
  const std::vector<std::unique_ptr<Output>>& outputs() const { return outputs_; }
  // Calls the watcher with the seat's capabilities now and on every change (the compositor
  // tells them once, right after the seat is bound).
  void WatchSeat(std::function<void(std::uint32_t)> watcher);
  // The outputs as they are now, in the order of the vector above.
  OutputLayout Layout() const;

 private:
  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version);
  static void GlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
  void WatchLogicalBox(Output& output);
  static void SeatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
  void Release();

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_seat* seat_ = nullptr;
  std::uint32_t seat_capabilities_ = 0;
  std::function<void(std::uint32_t)> seat_watcher_;
  zxdg_output_manager_v1* xdg_outputs_ = nullptr;
  zwlr_virtual_pointer_manager_v1* pointer_manager_ = nullptr;
  zwlr_screencopy_manager_v1* screencopy_ = nullptr;
  zwlr_layer_shell_v1* layer_shell_ = nullptr;
  std::vector<std::unique_ptr<Output>> outputs_;
};

}  // namespace velmor::platform::wayland
