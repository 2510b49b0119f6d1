#pragma once

#include <cstdint>
#include <vector>

#include "platform/Desktop.h"

namespace velmor::reader {

// A baseline colour JPEG of the picture: libjpeg's defaults, then the floating-point DCT and
// quality 90 with baseline-compatible tables; not progressive. Throws SuiteError when libjpeg
// fails.
std::vector<std::uint8_t> EncodeJpeg(const platform::ScreenImage& image);

}  // namespace velmor::reader
