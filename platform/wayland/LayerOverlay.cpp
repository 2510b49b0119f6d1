#include "platform/wayland/LayerOverlay.h"

#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "base/SuiteError.h"
#include "platform/wayland/EventWait.h"
#include "wlr-layer-shell-unstable-v1-client.h"

namespace velmor::platform::wayland {

namespace {

constexpr std::chrono::milliseconds kAnswerLimit{2000};

using Sheet = LayerOverlay::Sheet;

void LayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                    std::uint32_t width, std::uint32_t height) {
  auto* sheet = static_cast<Sheet*>(data);
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  sheet->width = static_cast<std::int32_t>(width);
  sheet->height = static_cast<std::int32_t>(height);
  sheet->configured = true;
}

void LayerClosed(void* data, zwlr_layer_surface_v1*) {
  static_cast<Sheet*>(data)->closed = true;
}

const zwlr_layer_surface_v1_listener kLayerListener{LayerConfigure, LayerClosed};

bool HasArea(const Output& output) {
  const OutputRect box = LogicalBox(output);
  return box.width > 0 && box.height > 0;
}

}  // namespace

LayerOverlay::LayerOverlay() {
  if (globals_.layer_shell() == nullptr || globals_.compositor() == nullptr ||
      globals_.shm() == nullptr)
    throw SuiteError("The Wayland compositor offers no layer shell to show the points on");
}

LayerOverlay::~LayerOverlay() {
  Hide();
}

ScreenSize LayerOverlay::Size() {
  DispatchArrived(globals_.display());  // outputs that came, went or changed
  const OutputLayout layout = globals_.Layout();
  return {layout.width(), layout.height()};
}

// One open sheet for every output that shows something, and none for another.
bool LayerOverlay::SheetsFitOutputs() const {
  std::size_t shown = 0;
  for (const std::unique_ptr<Output>& output : globals_.outputs()) {
    if (!HasArea(*output)) continue;
    ++shown;
    const bool covered = std::any_of(sheets_.begin(), sheets_.end(), [&](const auto& sheet) {
      return sheet->output == output->output && !sheet->closed;
    });
    if (!covered) return false;
  }
  return shown == sheets_.size();
}

void LayerOverlay::OpenSheets() {
  for (const std::unique_ptr<Output>& output : globals_.outputs()) {
    if (!HasArea(*output)) continue;
    auto sheet = std::make_unique<Sheet>();
    sheet->output = output->output;
    sheet->surface = wl_compositor_create_surface(globals_.compositor());
    // An empty input region: the pointer goes through to whatever lies under the surface.
    wl_region* nothing = wl_compositor_create_region(globals_.compositor());
    wl_surface_set_input_region(sheet->surface, nothing);
    wl_region_destroy(nothing);
    sheet->layer = zwlr_layer_shell_v1_get_layer_surface(
        globals_.layer_shell(), sheet->surface, output->output, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
        "velmor-points");
    zwlr_layer_surface_v1_add_listener(sheet->layer, &kLayerListener, sheet.get());
    zwlr_layer_surface_v1_set_anchor(
        sheet->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                          ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_size(sheet->layer, 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(sheet->layer, -1);  // over panels too
    zwlr_layer_surface_v1_set_keyboard_interactivity(sheet->layer, 0);
    wl_surface_commit(sheet->surface);
    sheets_.push_back(std::move(sheet));
  }
  const bool answered = DispatchUntil(
      globals_.display(),
      [this] {
        return std::all_of(sheets_.begin(), sheets_.end(),
                           [](const auto& sheet) { return sheet->configured || sheet->closed; });
      },
      kAnswerLimit);
  if (!answered) {
    Hide();
    throw SuiteError("The Wayland compositor does not answer");
  }
}

void LayerOverlay::Show(const OverlayPicture& picture) {
  DispatchArrived(globals_.display());
  if (!SheetsFitOutputs()) {
    Hide();
    OpenSheets();
  }
  const OutputLayout layout = globals_.Layout();
  // The buffers shown so far go once the compositor has the new ones.
  std::vector<std::unique_ptr<ShmBuffer>> shown;
  for (const std::unique_ptr<Sheet>& sheet : sheets_) {
    for (const std::unique_ptr<Output>& output : globals_.outputs()) {
      if (output->output != sheet->output) continue;
      const OutputRect box = LogicalBox(*output);
      shown.push_back(std::move(sheet->buffer));
      Draw(*sheet, picture, box.x - layout.left(), box.y - layout.top());
    }
  }
  Sync(globals_.display(), kAnswerLimit);
}

// The part of the picture that lies on the sheet's output, at (left, top) of the screen.
void LayerOverlay::Draw(Sheet& sheet, const OverlayPicture& picture, std::int32_t left,
                        std::int32_t top) {
  if (!sheet.configured || sheet.closed || sheet.width <= 0 || sheet.height <= 0) return;
  // A new buffer starts all zero: transparent wherever the picture does not reach.
  sheet.buffer = std::make_unique<ShmBuffer>(
      globals_.shm(),
      FrameLayout{WL_SHM_FORMAT_ARGB8888, sheet.width, sheet.height, sheet.width * 4, false});
  const std::int32_t from_x = std::max(left, 0);
  const std::int32_t to_x = std::min(left + sheet.width, picture.width);
  if (picture.pixels != nullptr && from_x < to_x) {
    const std::size_t row_bytes = static_cast<std::size_t>(to_x - from_x) * 4;
    for (std::int32_t y = std::max(top, 0); y < std::min(top + sheet.height, picture.height); ++y) {
      std::memcpy(sheet.buffer->pixels() + static_cast<std::size_t>(y - top) * sheet.width * 4 +
                      static_cast<std::size_t>(from_x - left) * 4,
                  picture.pixels + static_cast<std::size_t>(y) * picture.stride +
                      static_cast<std::size_t>(from_x) * 4,
                  row_bytes);
    }
  }
  wl_surface_attach(sheet.surface, sheet.buffer->buffer(), 0, 0);
  wl_surface_damage(sheet.surface, 0, 0, sheet.width, sheet.height);
  wl_surface_commit(sheet.surface);
}

void LayerOverlay::Hide() {
  if (sheets_.empty()) return;
  for (const std::unique_ptr<Sheet>& sheet : sheets_) {
    zwlr_layer_surface_v1_destroy(sheet->layer);
    wl_surface_destroy(sheet->surface);
  }
  sheets_.clear();
  wl_display_flush(globals_.display());
}

}  // namespace velmor::platform::wayland
