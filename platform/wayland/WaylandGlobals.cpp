#include "platform/wayland/WaylandGlobals.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "base/SuiteError.h"
#include "platform/wayland/EventWait.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "wlr-screencopy-unstable-v1-client.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"

namespace velmor::platform::wayland {

namespace {

constexpr std::chrono::milliseconds kAnswerLimit{5000};

template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
        std::uint32_t offered, std::uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

void OutputGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t,
                    std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {
  auto* output = static_cast<Output*>(data);
  output->x = x;
  output->y = y;
}

void OutputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                std::int32_t height, std::int32_t) {
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  auto* output = static_cast<Output*>(data);
  output->mode_width = width;
  output->mode_height = height;
}

void OutputDone(void*, wl_output*) {}

void OutputScale(void* data, wl_output*, std::int32_t factor) {
  static_cast<Output*>(data)->scale = factor > 0 ? factor : 1;
}

const wl_output_listener kOutputListener{OutputGeometry, OutputMode, OutputDone,
                                         OutputScale,    nullptr,    nullptr};

void LogicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
  auto* output = static_cast<Output*>(data);
  output->logical.x = x;
  output->logical.y = y;
  output->has_logical = true;
}

void LogicalSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
  auto* output = static_cast<Output*>(data);
  output->logical.width = width;
  output->logical.height = height;
  output->has_logical = true;
}

void LogicalDone(void*, zxdg_output_v1*) {}
void LogicalText(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener kLogicalListener{LogicalPosition, LogicalSize, LogicalDone,
                                               LogicalText, LogicalText};

void DestroyOutput(Output& output) {
  if (output.xdg_output != nullptr) zxdg_output_v1_destroy(output.xdg_output);
  if (output.output != nullptr) wl_output_destroy(output.output);
}

}  // namespace

WaylandGlobals::WaylandGlobals() {
  display_ = wl_display_connect(nullptr);
  if (display_ == nullptr) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    throw SuiteError(std::string("Cannot connect to the Wayland compositor '") +
                     (name ? name : "wayland-0") + "'");
  }
  registry_ = wl_display_get_registry(display_);
  static const wl_registry_listener listener{Global, GlobalRemove};
  wl_registry_add_listener(registry_, &listener, this);
  try {
    Sync(display_, kAnswerLimit);  // the globals
    Sync(display_, kAnswerLimit);  // the outputs' first description
  } catch (...) {
    Release();
    throw;
  }
}

WaylandGlobals::~WaylandGlobals() {
  Release();
}

void WaylandGlobals::Release() {
  for (const std::unique_ptr<Output>& output : outputs_) DestroyOutput(*output);
  outputs_.clear();
  // Bound at version 1, which has no destroy request.
  if (layer_shell_ != nullptr) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(layer_shell_));
  if (screencopy_ != nullptr) zwlr_screencopy_manager_v1_destroy(screencopy_);
  if (pointer_manager_ != nullptr) zwlr_virtual_pointer_manager_v1_destroy(pointer_manager_);
  if (xdg_outputs_ != nullptr) zxdg_output_manager_v1_destroy(xdg_outputs_);
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (seat_ != nullptr) wl_seat_destroy(seat_);
  if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  if (display_ != nullptr) wl_display_disconnect(display_);
  layer_shell_ = nullptr;
  screencopy_ = nullptr;
  pointer_manager_ = nullptr;
  xdg_outputs_ = nullptr;
  shm_ = nullptr;
  seat_ = nullptr;
  compositor_ = nullptr;
  registry_ = nullptr;
  display_ = nullptr;
}

void WaylandGlobals::Global(void* data, wl_registry* registry, std::uint32_t name,
                            const char* interface, std::uint32_t version) {
  auto* self = static_cast<WaylandGlobals*>(data);
  const std::string_view kind(interface);
  if (kind == wl_shm_interface.name && self->shm_ == nullptr) {
    self->shm_ = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (kind == wl_compositor_interface.name && self->compositor_ == nullptr) {
    self->compositor_ = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
  } else if (kind == wl_seat_interface.name && self->seat_ == nullptr) {
    self->seat_ = Bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
    static const wl_seat_listener listener{SeatCapabilities, [](void*, wl_seat*, const char*) {}};
    wl_seat_add_listener(self->seat_, &listener, self);
  } else if (kind == wl_output_interface.name) {
    auto output = std::make_unique<Output>();
    output->name = name;
    output->output = Bind<wl_output>(registry, name, &wl_output_interface, version, 2);
    wl_output_add_listener(output->output, &kOutputListener, output.get());
    if (self->xdg_outputs_ != nullptr) self->WatchLogicalBox(*output);
    self->outputs_.push_back(std::move(output));
  } else if (kind == zxdg_output_manager_v1_interface.name && self->xdg_outputs_ == nullptr) {
    self->xdg_outputs_ =
        Bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, 2);
    for (const std::unique_ptr<Output>& output : self->outputs_) self->WatchLogicalBox(*output);
  } else if (kind == zwlr_virtual_pointer_manager_v1_interface.name &&
             self->pointer_manager_ == nullptr) {
    self->pointer_manager_ = Bind<zwlr_virtual_pointer_manager_v1>(
        registry, name, &zwlr_virtual_pointer_manager_v1_interface, version, 1);
  } else if (kind == zwlr_screencopy_manager_v1_interface.name && self->screencopy_ == nullptr) {
    // Version 3 says when all buffer kinds are told; the older ones send the shm kind at once.
    self->screencopy_ = Bind<zwlr_screencopy_manager_v1>(
        registry, name, &zwlr_screencopy_manager_v1_interface, version, 3);
  } else if (kind == zwlr_layer_shell_v1_interface.name && self->layer_shell_ == nullptr) {
    self->layer_shell_ =
        Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 1);
  }
}

void WaylandGlobals::GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  auto* self = static_cast<WaylandGlobals*>(data);
  std::erase_if(self->outputs_, [name](const std::unique_ptr<Output>& output) {
    if (output->name != name) return false;
    DestroyOutput(*output);
    return true;
  });
}

void WaylandGlobals::SeatCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
  auto* self = static_cast<WaylandGlobals*>(data);
  self->seat_capabilities_ = capabilities;
  if (self->seat_watcher_) self->seat_watcher_(capabilities);
}

void WaylandGlobals::WatchSeat(std::function<void(std::uint32_t)> watcher) {
  seat_watcher_ = std::move(watcher);
  if (seat_watcher_) seat_watcher_(seat_capabilities_);
}

void WaylandGlobals::WatchLogicalBox(Output& output) {
  output.xdg_output = zxdg_output_manager_v1_get_xdg_output(xdg_outputs_, output.output);
  zxdg_output_v1_add_listener(output.xdg_output, &kLogicalListener, &output);
}

std::vector<std::string> WaylandGlobals::Missing() const {
  std::vector<std::string> missing;
  if (pointer_manager_ == nullptr)
    missing.push_back(zwlr_virtual_pointer_manager_v1_interface.name);
  if (screencopy_ == nullptr) missing.push_back(zwlr_screencopy_manager_v1_interface.name);
  if (shm_ == nullptr) missing.push_back(wl_shm_interface.name);
  if (outputs_.empty()) missing.push_back(wl_output_interface.name);
  return missing;
}

OutputRect LogicalBox(const Output& output) {
  if (output.has_logical) return output.logical;
  return {output.x, output.y, output.mode_width / output.scale, output.mode_height / output.scale};
}

OutputLayout WaylandGlobals::Layout() const {
  std::vector<OutputRect> boxes;
  for (const std::unique_ptr<Output>& output : outputs_) boxes.push_back(LogicalBox(*output));
  return OutputLayout(std::move(boxes));
}

}  // namespace velmor::platform::wayland
