/*
 * Reads a JPEG file back with libjpeg so that tests can check its header, quantisation tables and
 * pixels, and computes the tables to expect for a given quality. Both kinds of table are in the
 * same order, so they can be compared entry by entry.
 */
#include "tests/reader/JpegInspection.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace velmor::reader::testing {
namespace {

// ITU T.81 Annex K, tables K.1 and K.2.
constexpr std::array<std::uint16_t, 64> kLuma = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<std::uint16_t, 64> kChroma = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Quality 50 gives factor 100 and leaves the table as it is; 75 gives 50, so 16 becomes (800 + 50)
// / 100 = 8. The 50 rounds to nearest. The clamp keeps a step from becoming 0 at quality 100 and
// within 8 bits at low ones. Quality must be at least 1, as it is a divisor.
std::array<std::uint16_t, 64> Scale(const std::array<std::uint16_t, 64>& table, int quality) {
  const int factor = quality < 50 ? 5000 / quality : 200 - 2 * quality;
  std::array<std::uint16_t, 64> scaled{};
  for (int i = 0; i < 64; ++i)
    scaled[i] = static_cast<std::uint16_t>(std::clamp((table[i] * factor + 50) / 100, 1, 255));
  return scaled;
}

}  // namespace

std::array<std::uint16_t, 64> ScaledLumaTable(int quality) {
  return Scale(kLuma, quality);
}
std::array<std::uint16_t, 64> ScaledChromaTable(int quality) {
  return Scale(kChroma, quality);
}

DecodedJpeg DecodeJpegFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  // A file that could not be opened yields no bytes and ends here too.
  if (bytes.size() < 4) throw std::runtime_error("no JPEG in " + file.string());
  DecodedJpeg out;
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) out.baseline_marker = true;

  jpeg_decompress_struct cinfo;
  jpeg_error_mgr error;
  // The handler must be set before the create call, which can already report errors. This standard
  // one ends the process on a fatal error instead of throwing.
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
  jpeg_read_header(&cinfo, TRUE);
  out.width = static_cast<int>(cinfo.image_width);
  out.height = static_cast<int>(cinfo.image_height);
  out.components = cinfo.num_components;
  out.progressive = cinfo.progressive_mode;
  for (int i = 0; i < 64; ++i) {
    // A slot without a table is null, and its array then stays all zero.
    if (cinfo.quant_tbl_ptrs[0]) out.luma_table[i] = cinfo.quant_tbl_ptrs[0]->quantval[i];
    if (cinfo.quant_tbl_ptrs[1]) out.chroma_table[i] = cinfo.quant_tbl_ptrs[1]->quantval[i];
  }
  // Must come after the header is read, which sets a default, and before decompression starts. It
  // fixes three bytes per pixel, on which the buffer size relies.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out.rgb.data() + static_cast<std::size_t>(cinfo.output_scanline) * out.width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return out;
}

}  // namespace velmor::reader::testing
