#pragma once

#include <memory>
#include <optional>

#include "platform/wayland/ShmBuffer.h"
#include "platform/wayland/WaylandGlobals.h"

namespace velmor::platform::wayland {

// Copies of one output, or of a region of it, through the screencopy protocol: the compositor
// fills our buffer with its next frame. Keeps its buffer for the next copy of the same size.
class ScreenCopy {
 public:
  explicit ScreenCopy(WaylandGlobals& globals) : globals_(globals) {}

  // The region in the output's logical pixels, or the whole output when none. The cursor is
  // drawn in when asked for and the compositor can. The buffer stays valid until the next copy.
  // Throws SuiteError when the compositor refuses the copy or does not answer.
  const ShmBuffer& Copy(const Output& output, const std::optional<OutputRect>& region,
                        bool with_cursor);

 private:
  WaylandGlobals& globals_;
  std::unique_ptr<ShmBuffer> buffer_;
};

}  // namespace velmor::platform::wayland
