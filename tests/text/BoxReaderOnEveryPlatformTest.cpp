// The recogniser as each platform's build has it (Debian's Tesseract, the MinGW build under
// Wine): a number drawn with bars, without Qt, read right.
#include <gtest/gtest.h>

#include <cstdlib>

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
#ifdef _WIN32
  // Under Wine the language data is Debian's, on the drive that shows the Linux root.
  if (!std::getenv("TESSDATA_PREFIX")) {
    _putenv_s("TESSDATA_PREFIX", "Z:\\usr\\share\\tesseract-ocr\\5\\tessdata");
  }
#endif
  BoxReader reader;
  const BoxReading reading = reader.Read(SevenOnRed(), NewestEnd::kRight);
  EXPECT_EQ(reading.number, 7) << reading.text;
  EXPECT_EQ(DescribeReading(reading), "liest: 7 rot");
}

}  // namespace
}  // namespace velmor::text
