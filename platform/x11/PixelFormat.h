#pragma once

#include <cstdint>
#include <optional>

namespace velmor::platform::x11 {

// Turns a pixel value of a true-colour visual into 8-bit red, green and blue, whatever the
// width and place of each channel in the visual's masks.
class PixelFormat {
 public:
  PixelFormat(unsigned long red_mask, unsigned long green_mask, unsigned long blue_mask);

  // Red in bits 0-7, green 8-15, blue 16-23.
  std::uint32_t ToColour(unsigned long pixel) const {
    return Red(pixel) | (Green(pixel) << 8) | (Blue(pixel) << 16);
  }
  std::uint32_t Red(unsigned long pixel) const { return red_.Extract(pixel); }
  std::uint32_t Green(unsigned long pixel) const { return green_.Extract(pixel); }
  std::uint32_t Blue(unsigned long pixel) const { return blue_.Extract(pixel); }

  // Where each channel lies when all three are 8 bits wide (the usual case), so that a whole
  // picture can be converted with plain shifts.
  struct ByteShifts {
    int red;
    int green;
    int blue;
  };
  std::optional<ByteShifts> byte_shifts() const;

 private:
  struct Channel {
    explicit Channel(unsigned long mask);
    std::uint32_t Extract(unsigned long pixel) const {
      if (bits == 0) return 0;
      const unsigned long value = (pixel & mask) >> shift;
      if (bits >= 8) return static_cast<std::uint32_t>(value >> (bits - 8));
      const unsigned long top = (1ul << bits) - 1;
      return static_cast<std::uint32_t>((value * 255 + top / 2) / top);
    }
    unsigned long mask;
    int shift = 0;
    int bits = 0;
  };

  Channel red_;
  Channel green_;
  Channel blue_;
};

}  // namespace velmor::platform::x11
