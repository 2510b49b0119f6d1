#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace velmor::reader::testing {

// What a test wants to know of a JPEG file, read back with libjpeg.
struct DecodedJpeg {
  int width = 0;
  int height = 0;
  int components = 0;
  bool progressive = false;
  bool baseline_marker = false;                  // the frame is SOF0
  std::array<std::uint16_t, 64> luma_table{};    // natural order
  std::array<std::uint16_t, 64> chroma_table{};  // natural order
  std::vector<std::uint8_t> rgb;

  std::array<int, 3> Pixel(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
};

DecodedJpeg DecodeJpegFile(const std::filesystem::path& file);

// libjpeg's standard tables (natural order) scaled for a quality, as baseline allows.
std::array<std::uint16_t, 64> ScaledLumaTable(int quality);
std::array<std::uint16_t, 64> ScaledChromaTable(int quality);

}  // namespace velmor::reader::testing
