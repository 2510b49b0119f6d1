// The recogniser as each platform's build has it (Debian's Tesseract, the MinGW build under
// Wine, with TESSDATA_PREFIX set by scripts/test-windows.sh): a number drawn with bars, without
// Qt, read right.
#include <gtest/gtest.h>

#include "reader/text/BoxReader.h"

namespace velmor::text {
namespace {

// A white "7" on red: a bar and a slanted stem.
platform::ScreenImage SevenOnRed() {
  platform::ScreenImage box{200, 60, {}};
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) {
      const bool bar = y >= 16 && y < 20 && x >= 90 && x < 110;
      const bool stem = y >= 16 && y < 44 && x >= 106 - (y - 16) / 3 && x < 110 - (y - 16) / 3;
      const bool white = bar || stem;
      box.rgb.insert(box.rgb.end(), {static_cast<std::uint8_t>(white ? 255 : 200),
                                     static_cast<std::uint8_t>(white ? 255 : 16),
                                     static_cast<std::uint8_t>(white ? 255 : 30)});
    }
  }
  return box;
}

TEST(BoxReaderOnEveryPlatformTest, ReadsADrawnNumber) {
  BoxReader reader;
  const BoxReading reading = reader.Read(SevenOnRed(), NewestEnd::kRight);
  EXPECT_EQ(reading.number, 7) << reading.text;
  EXPECT_EQ(DescribeReading(reading), "liest: 7 rot");
}

}  // namespace
}  // namespace velmor::text
