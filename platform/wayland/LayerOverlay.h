#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ScreenOverlay.h"
#include "platform/wayland/ShmBuffer.h"
#include "platform/wayland/WaylandGlobals.h"

struct wl_surface;
struct wl_output;
struct zwlr_layer_surface_v1;

namespace velmor::platform::wayland {

// A picture over the screen on layer surfaces: one per output, in the overlay layer, anchored
// to all its edges, over panels too, with no keyboard and an empty input region, so that every
// click and key goes on to the window under it; a pick's surface (LayerPick), in the same
// layer, still takes them all. On a connection of its own, like the desktop's.
class LayerOverlay final : public ScreenOverlay {
 public:
  // Throws SuiteError when no compositor answers or it has no layer shell or compositor.
  LayerOverlay();
  ~LayerOverlay() override;
  LayerOverlay(const LayerOverlay&) = delete;
  LayerOverlay& operator=(const LayerOverlay&) = delete;

  ScreenSize Size() override;
  void Show(const OverlayPicture& picture) override;
  void Hide() override;

  // One output's surface (public for the C listeners).
  struct Sheet {
    wl_output* output = nullptr;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    std::int32_t width = 0;  // as configured: the output's logical size
    std::int32_t height = 0;
    bool configured = false;
    bool closed = false;
    std::unique_ptr<ShmBuffer> buffer;
  };

 private:
  bool SheetsFitOutputs() const;
  void OpenSheets();
  void Draw(Sheet& sheet, const OverlayPicture& picture, std::int32_t left, std::int32_t top);

  WaylandGlobals globals_;
  std::vector<std::unique_ptr<Sheet>> sheets_;
};

}  // namespace velmor::platform::wayland
