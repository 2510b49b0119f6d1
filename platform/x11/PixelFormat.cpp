#include "platform/x11/PixelFormat.h"

#include <bit>

namespace velmor::platform::x11 {

PixelFormat::Channel::Channel(unsigned long channel_mask) : mask(channel_mask) {
  if (mask == 0) return;
  shift = std::countr_zero(mask);
  bits = std::popcount(mask);
}

PixelFormat::PixelFormat(unsigned long red_mask, unsigned long green_mask, unsigned long blue_mask)
    : red_(red_mask), green_(green_mask), blue_(blue_mask) {}

std::optional<PixelFormat::ByteShifts> PixelFormat::byte_shifts() const {
  if (red_.bits != 8 || green_.bits != 8 || blue_.bits != 8) return std::nullopt;
  return ByteShifts{red_.shift, green_.shift, blue_.shift};
}

}  // namespace velmor::platform::x11
