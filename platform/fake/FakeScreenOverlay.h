#pragma once

#include <cstdint>
#include <vector>

#include "platform/ScreenOverlay.h"

namespace velmor::platform {

// The desktop's own overlay on the fake desktop: it keeps the picture last shown, for the test
// to look at.
class FakeScreenOverlay : public ScreenOverlay {
 public:
  ScreenSize Size() override { return size; }
  void Show(const OverlayPicture& picture) override;
  void Hide() override { shown = false; }

  // Test side: the pixel of the last picture, as the picture gives it (premultiplied ARGB); 0
  // outside it or while nothing is shown.
  std::uint32_t Pixel(int x, int y) const;

  ScreenSize size;
  bool shown = false;
  int shows = 0;
  int width = 0;  // of the last picture
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

}  // namespace velmor::platform
