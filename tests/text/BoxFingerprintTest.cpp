// The box's fingerprint: what counts as a change, and its text for a command line.
#include <gtest/gtest.h>

#include <random>

#include "reader/text/BoxFingerprint.h"

namespace velmor::text {
namespace {

// The bytes lie row by row, three to a pixel with no padding, so Flat(3, 1, 1, 2, 3) holds the
// nine bytes 1 2 3 1 2 3 1 2 3.
platform::ScreenImage Flat(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  platform::ScreenImage image{width, height, {}};
  for (int i = 0; i < width * height; ++i) image.rgb.insert(image.rgb.end(), {r, g, b});
  return image;
}

// Nothing is clipped: the rectangle has to lie inside the image, or the writes run past rgb. The
// rightmost stroke drawn here, by Digit(110, true), ends at column 117 of 200.
void FillRect(platform::ScreenImage& image, int left, int top, int width, int height,
              std::uint8_t value) {
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      for (int c = 0; c < 3; ++c)
        image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3 + c] = value;
    }
  }
}

// A white "digit" of strokes 2 px wide and 12 px high on red, at x.
platform::ScreenImage Digit(int x, bool closed_bottom_left) {
  platform::ScreenImage image = Flat(200, 60, 0xc8, 0x10, 0x1e);
  FillRect(image, x, 24, 8, 2, 255);
  FillRect(image, x, 29, 8, 2, 255);
  FillRect(image, x, 34, 8, 2, 255);
  FillRect(image, x + 6, 24, 2, 12, 255);
  FillRect(image, x, 24, 2, 6, 255);
  // The middle and bottom bars already fill rows 29, 30, 34 and 35, so this adds rows 31 to 33 of
  // two columns. Those six pixels are the whole difference between the two digits.
  if (closed_bottom_left) FillRect(image, x, 29, 2, 7, 255);
  return image;
}

TEST(BoxFingerprintTest, ChangesOfWhatThePageShowsCount) {
  const platform::ScreenImage eight = Digit(96, true);
  const BoxFingerprint print = BoxFingerprint::Of(eight);
  EXPECT_FALSE(print.DiffersFrom(BoxFingerprint::Of(eight)));
  EXPECT_TRUE(print.DiffersFrom(BoxFingerprint::Of(Digit(96, false)))) << "another digit";
  EXPECT_TRUE(print.DiffersFrom(BoxFingerprint::Of(Digit(110, true)))) << "moved";
  EXPECT_TRUE(print.DiffersFrom(BoxFingerprint::Of(Flat(200, 60, 0xc8, 0x10, 0x1e)))) << "blank";
  EXPECT_TRUE(print.DiffersFrom(BoxFingerprint::Of(Flat(201, 60, 0xc8, 0x10, 0x1e)))) << "size";
  EXPECT_TRUE(print.DiffersFrom(BoxFingerprint{})) << "nothing";
}

TEST(BoxFingerprintTest, AntiAliasingNoiseDoesNotCount) {
  platform::ScreenImage noisy = Digit(96, true);
  std::mt19937 random(7);
  for (auto& value : noisy.rgb) {
    // The noise is -12 to 12 on each channel. The clamp has to come before the cast: 255 + 12 =
    // 267 would wrap to 11 and turn a bright channel dark.
    value = static_cast<std::uint8_t>(
        std::clamp(int{value} + static_cast<int>(random() % 25) - 12, 0, 255));
  }
  EXPECT_FALSE(BoxFingerprint::Of(Digit(96, true)).DiffersFrom(BoxFingerprint::Of(noisy)));
}

TEST(BoxFingerprintTest, TextRoundTripsAndRefusesWhatOfCannotMake) {
  for (const platform::ScreenImage& image :
       {Digit(96, true), Flat(3, 1, 1, 2, 3), Flat(1000, 300, 9, 9, 9)}) {
    const BoxFingerprint print = BoxFingerprint::Of(image);
    const std::string text = print.ToText();
    EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(BoxFingerprint::FromText(text), print);
  }
  const std::string good = BoxFingerprint::Of(Digit(96, true)).ToText();
  // Length, alphabet and leading digits are broken one at a time, so a parser that skips one of
  // these checks fails on its own case.
  for (const std::string& bad :
       {std::string(), good.substr(0, good.size() - 2), good + "00", "G" + good.substr(1),
        std::string("00c8003c0000"), std::string("00c8003c2803") + good.substr(12)}) {
    EXPECT_FALSE(BoxFingerprint::FromText(bad)) << bad.substr(0, 20);
  }
}

}  // namespace
}  // namespace velmor::text
