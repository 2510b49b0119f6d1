#pragma once

#include <string>
#include <vector>

namespace velmor::platform::wayland {

// What a trial connection to the compositor named by WAYLAND_DISPLAY told.
struct CompositorFacts {
  bool connects = false;
  std::vector<std::string> missing;  // the protocols the desktop needs that it lacks
};

CompositorFacts ProbeCompositor();

}  // namespace velmor::platform::wayland
