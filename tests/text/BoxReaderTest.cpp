// The recognition of numbers drawn with Qt as pages write them: every one read right, and the
// traps (wrong colour, blank, placeholder, cut, noise) read as no number.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <random>

#include "reader/text/BoxFingerprint.h"
#include "reader/text/BoxReader.h"
#include "shared/WheelColour.h"
#include "tests/text/DrawnBox.h"

namespace velmor::text {
namespace {

using testing::Drawing;
using testing::DrawNumber;
using testing::DrawStrip;
using testing::DrawText;
using testing::Look;
using testing::TestFonts;

// The switch has no default, so a compiler can warn when a new look lacks a case. Until it has
// one, such a look is named "strip" in the messages.
const char* LookName(Look look) {
  switch (look) {
    case Look::kPatch:
      return "patch";
    case Look::kFramedPatch:
      return "framed patch";
    case Look::kRoundPatch:
      return "round patch";
    case Look::kStrip:
      break;
  }
  return "strip";
}

// The width and height are those of the Drawing, before scaling: a box given as 200x60 at 150 % is
// printed that way but painted 300 by 90 pixels. The font index is not checked here.
std::string Describe(const Drawing& d) {
  return std::string(TestFonts()[d.font].name) + " " + std::to_string(d.pixels) + " px, " +
         std::to_string(d.scale) + " %, " + LookName(d.look) + ", box " + std::to_string(d.width) +
         "x" + std::to_string(d.height);
}

// One reader serves the whole suite: it is made before the first test and freed after the last,
// while the fixture object itself is new for each test. A reading must therefore not depend on the
// boxes read before it, since the tests can also run alone or in another order. Outside that span
// reader_ is null and Read must not be called.
class BoxReaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { reader_ = std::make_unique<BoxReader>(); }
  static void TearDownTestSuite() { reader_.reset(); }

  static BoxReading Read(const platform::ScreenImage& box, NewestEnd newest = NewestEnd::kRight) {
    return reader_->Read(box, newest);
  }

  static std::unique_ptr<BoxReader> reader_;
};
std::unique_ptr<BoxReader> BoxReaderTest::reader_;

TEST_F(BoxReaderTest, ReadsEveryNumberOnAPatchAndOnAStrip) {
  for (Look look : {Look::kPatch, Look::kStrip}) {
    const Drawing drawing{look, 0, 24, 100};
    for (int number = 0; number <= 36; ++number) {
      const BoxReading reading = Read(DrawNumber(drawing, number));
      EXPECT_EQ(reading.number, number)
          << number << ", " << Describe(drawing) << ": read \"" << reading.text << "\"";
      EXPECT_EQ(reading.reason, NoReading::kNone) << number << ", " << Describe(drawing);
    }
  }
}

// The practice table's own looks: its result box (white bold digits, 34 px, on a 120x56 patch)
// and its strip (coloured bold digits, 30 px, in slots of 64 px), in the default font.
platform::ScreenImage DrawTableLook(const std::vector<int>& numbers, bool strip) {
  // The list must not be empty. The last number is the newest; without strip it is the one drawn,
  // and the others are ignored.
  const int newest = numbers.back();
  const QColor patch = newest == 0                                  ? QColor(0, 140, 60)
                       : WheelColourOf(newest) == WheelColour::kRed ? QColor(190, 20, 30)
                                                                    : QColor(20, 20, 20);
  QImage image(strip ? 512 : 120, 56, QImage::Format_RGB32);
  image.fill(strip ? QColor(240, 236, 222) : patch);
  QPainter painter(&image);
  QFont font = painter.font();
  font.setPixelSize(strip ? 30 : 34);
  font.setBold(true);
  painter.setFont(font);
  if (!strip) {
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(newest));
  } else {
    // The strip has room for eight slots but is filled from the left. With three numbers the
    // newest lies in columns 128 to 191 and 320 blank columns follow, so the reader has to find
    // the last number and not just look at the right edge.
    for (std::size_t slot = 0; slot < numbers.size(); ++slot) {
      const int n = numbers[slot];
      painter.setPen(n == 0                                  ? QColor(0, 135, 55)
                     : WheelColourOf(n) == WheelColour::kRed ? QColor(200, 0, 20)
                                                             : QColor(20, 20, 20));
      painter.drawText(QRect(static_cast<int>(slot) * 64, 0, 64, 56), Qt::AlignCenter,
                       QString::number(n));
    }
  }
  painter.end();
  return testing::ToScreenImage(image);
}

TEST_F(BoxReaderTest, ReadsEveryNumberAsThePracticeTableWritesIt) {
  for (int number = 0; number <= 36; ++number) {
    const BoxReading in_box = Read(DrawTableLook({number}, false));
    EXPECT_EQ(in_box.number, number)
        << "box: read \"" << in_box.text << "\", reason " << static_cast<int>(in_box.reason);
    const BoxReading alone = Read(DrawTableLook({number}, true));
    EXPECT_EQ(alone.number, number) << "strip alone: read \"" << alone.text << "\"";
    // The offsets 11, 5 and 0 differ modulo 37, so the three numbers are distinct and a reading of
    // an older slot shows as an error. For 30 the strip is 4, 35, 30.
    const BoxReading last =
        Read(DrawTableLook({(number + 11) % 37, (number + 5) % 37, number}, true));
    EXPECT_EQ(last.number, number) << "strip, newest: read \"" << last.text << "\"";
  }
}

// A spread over fonts, sizes, scales and looks, each drawing with a few of the numbers, so that
// every number meets every font, size and look somewhere.
TEST_F(BoxReaderTest, ReadsNumbersInEveryFontSizeScaleAndLook) {
  const int sizes[] = {12, 16, 20, 28, 36, 48};
  const int scales[] = {100, 125, 150};
  const Look looks[] = {Look::kPatch, Look::kFramedPatch, Look::kStrip, Look::kRoundPatch};
  // The index counts drawings, 90 in all, and picks both the look and the first number. Any seven
  // drawings in a row cover the numbers 0 to 36, and as 4 and 7 share no factor, each look meets
  // each number within 28 drawings. A font has 18 drawings in a row. A size has three in a row per
  // font, and over the five fonts these take in all seven starting numbers. Changing the length of
  // a list can break this cover.
  int index = 0;
  for (int font = 0; font < static_cast<int>(TestFonts().size()); ++font) {
    for (int pixels : sizes) {
      for (int scale : scales) {
        const Drawing drawing{looks[index % 4], font, pixels, scale};
        // Drawing 9, for example, is a framed patch in font 0 at 28 px and 100 %, with the numbers
        // 2, 9, 16, 23 and 30.
        for (int number = index % 7; number <= 36; number += 7) {
          const BoxReading reading = Read(DrawNumber(drawing, number));
          EXPECT_EQ(reading.number, number)
              << number << ", " << Describe(drawing) << ": read \"" << reading.text << "\", reason "
              << static_cast<int>(reading.reason);
        }
        ++index;
      }
    }
  }
}

TEST_F(BoxReaderTest, ReadsTheNewestNumberOfAStripAtEitherEnd) {
  // In each strip of more than one number the two ends differ, so reading from the wrong end
  // cannot pass. The single 17 has to be found from both ends.
  const std::vector<std::vector<int>> strips = {
      {17}, {5, 32}, {0, 26, 3, 35, 12}, {1, 11, 36, 8, 19, 20}, {22, 9, 0}};
  const int sizes[] = {14, 20, 28};
  int index = 0;
  for (const auto& numbers : strips) {
    // Three sizes run for each strip, so index % 3 moves in step with them: 14 px goes with 100 %,
    // 20 px with 125 % and 28 px with 150 %, which draws digits of 14, 25 and 42 px. The font
    // moves on with each drawing, and the 15 drawings use each of the five fonts three times.
    for (int pixels : sizes) {
      // As wide as the numbers need.
      const Drawing drawing{Look::kStrip,
                            index % static_cast<int>(TestFonts().size()),
                            pixels,
                            (index % 3) * 25 + 100,
                            0,
                            50};
      ++index;
      const BoxReading right = Read(DrawStrip(drawing, numbers), NewestEnd::kRight);
      EXPECT_EQ(right.number, numbers.back())
          << "newest at the right, " << Describe(drawing) << ": read \"" << right.text << "\"";
      const BoxReading left = Read(DrawStrip(drawing, numbers), NewestEnd::kLeft);
      EXPECT_EQ(left.number, numbers.front())
          << "newest at the left, " << Describe(drawing) << ": read \"" << left.text << "\"";
      // White digits, each number on a square of its colour.
      const BoxReading on_patch = Read(DrawStrip(drawing, numbers, 0, true), NewestEnd::kRight);
      EXPECT_EQ(on_patch.number, numbers.back())
          << "on patches, " << Describe(drawing) << ": read \"" << on_patch.text << "\"";
    }
  }
}

// An old number pushed out at the far end of a strip does not hide the newest.
TEST_F(BoxReaderTest, ReadsTheNewestNumberBesideACutOldOne) {
  // The width is fixed at 300, so the shift of -30 does not widen the picture but starts the first
  // cell left of its edge. The newest number still lies whole inside, and the damage is at the end
  // that the reader is not asked for.
  const Drawing drawing{Look::kStrip, 0, 20, 100, 300, 50};
  const BoxReading reading = Read(DrawStrip(drawing, {23, 4, 15, 29}, -30), NewestEnd::kRight);
  EXPECT_EQ(reading.number, 29) << reading.text;
}

platform::ScreenImage Noise(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  platform::ScreenImage image{width, height, {}};
  image.rgb.resize(static_cast<std::size_t>(width) * height * 3);
  for (auto& value : image.rgb) value = static_cast<std::uint8_t>(random());
  return image;
}

// The image is taken by value, so the caller's picture stays as it was. One speck falls for every
// twelve pixels, 1000 on a picture of 200 by 60, though some may hit the same pixel. Below twelve
// pixels the loop does not run, which also keeps an empty picture from a remainder by zero.
platform::ScreenImage Speckled(platform::ScreenImage image, unsigned seed) {
  std::mt19937 random(seed);
  for (int i = 0; i < image.width * image.height / 12; ++i) {
    // The remainder is taken in pixels and then multiplied by 3, so a speck starts on a red byte
    // and recolours one whole pixel.
    const std::size_t at = random() % (image.rgb.size() / 3) * 3;
    for (int c = 0; c < 3; ++c) image.rgb[at + c] = static_cast<std::uint8_t>(random());
  }
  return image;
}

// White "24" wider than the black circle they sit on, on a light page: the "2" and the "4" run
// over its edge, and what is left inside must not read as a number.
platform::ScreenImage DigitsOverACircle() {
  QImage image(120, 60, QImage::Format_RGB32);
  image.fill(QColor(0xf4, 0xf1, 0xe8));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x1a, 0x1a, 0x1a));
  painter.drawEllipse(QRect(40, 10, 40, 40));
  // Id 0 is the application font loaded first in this process, so a number or text must have been
  // drawn through the helpers of DrawnBox before this call. TrapsGiveNoReading does that with its
  // picture of 17. Without it the family would be empty and Qt would choose a font.
  QFont font(QFontDatabase::applicationFontFamilies(0).value(0));
  font.setPixelSize(36);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(image.rect(), Qt::AlignCenter, "24");
  painter.end();
  return testing::ToScreenImage(image);
}

TEST_F(BoxReaderTest, TrapsGiveNoReading) {
  const Drawing patch{Look::kPatch, 0, 28, 100};
  const Drawing strip{Look::kStrip, 0, 28, 100};
  const Drawing round{Look::kRoundPatch, 0, 28, 100};
  const QColor red(0xc8, 0x10, 0x1e);
  const QColor black(0x1a, 0x1a, 0x1a);
  const QColor green(0x0b, 0x8a, 0x2f);
  const QColor grey(0x80, 0x80, 0x80);
  const QColor light(0xf4, 0xf1, 0xe8);
  const QColor blue(0x20, 0x40, 0xd0);
  struct Trap {
    const char* what;
    platform::ScreenImage box;
    NoReading reason;
  };
  // The text is centred, so each of the four crops below goes through the digits. What is left of
  // the 17 must not pass for a 1 or a 7.
  const platform::ScreenImage seventeen = DrawNumber(patch, 17);
  // The reason tells two refusals apart. A colour mismatch means that a number from 0 to 36 was
  // recognised but its ink or patch has another colour than the wheel gives it; grey and blue fit
  // no number. Anything else counts as no digits, also a value above 36. The "07" is on red, the
  // colour of 7, so the colour cannot be what refuses it; the leading zero has to be.
  const Trap traps[] = {
      {"17 on red", DrawText(patch, "17", Qt::white, red), NoReading::kColourMismatch},
      {"8 on red", DrawText(patch, "8", Qt::white, red), NoReading::kColourMismatch},
      {"0 on red", DrawText(patch, "0", Qt::white, red), NoReading::kColourMismatch},
      {"2 on green", DrawText(patch, "2", Qt::white, green), NoReading::kColourMismatch},
      {"17 on grey", DrawText(patch, "17", Qt::white, grey), NoReading::kColourMismatch},
      {"17 in red on a strip", DrawText(strip, "17", red, light), NoReading::kColourMismatch},
      {"20 in red on a strip", DrawText(strip, "20", red, light), NoReading::kColourMismatch},
      {"5 in blue on a strip", DrawText(strip, "5", blue, light), NoReading::kColourMismatch},
      {"empty patch", DrawText(patch, "", Qt::white, red), NoReading::kNoDigits},
      {"empty strip", DrawText(strip, "", black, light), NoReading::kNoDigits},
      {"??? on grey", DrawText(patch, "???", Qt::white, grey), NoReading::kNoDigits},
      {"??? on red", DrawText(patch, "???", Qt::white, red), NoReading::kNoDigits},
      {"? on black", DrawText(patch, "?", Qt::white, black), NoReading::kNoDigits},
      {"--", DrawText(patch, "--", Qt::white, green), NoReading::kNoDigits},
      {"37", DrawText(patch, "37", Qt::white, red), NoReading::kNoDigits},
      {"99 on a strip", DrawText(strip, "99", red, light), NoReading::kNoDigits},
      {"07", DrawText(patch, "07", Qt::white, red), NoReading::kNoDigits},
      {"17 cut at the right", CropImage(seventeen, 0, 0, 108, 60), NoReading::kNoDigits},
      {"17 cut at the left", CropImage(seventeen, 92, 0, 108, 60), NoReading::kNoDigits},
      {"17 cut at the top", CropImage(seventeen, 0, 32, 200, 28), NoReading::kNoDigits},
      {"17 cut at the bottom", CropImage(seventeen, 0, 0, 200, 28), NoReading::kNoDigits},
      {"24 over the edge of a round patch", DigitsOverACircle(), NoReading::kNoDigits},
      {"33 wider than its square in a strip",
       DrawStrip(Drawing{Look::kStrip, 1, 27, 100, 0, 40}, {33}, 0, true), NoReading::kNoDigits},
      {"empty round patch", DrawText(round, "", Qt::white, red), NoReading::kNoDigits},
      {"noise", Noise(200, 60, 1), NoReading::kNoDigits},
      {"noise on a patch", Speckled(DrawText(patch, "", Qt::white, red), 2), NoReading::kNoDigits},
      {"empty picture", platform::ScreenImage{}, NoReading::kNoDigits},
  };
  for (const Trap& trap : traps) {
    const BoxReading reading = Read(trap.box);
    // The streamed part runs just when the expectation fails, that is when there is a number, so
    // the dereference does not touch an empty value.
    EXPECT_FALSE(reading.number) << trap.what << ": read " << *reading.number;
    EXPECT_EQ(reading.reason, trap.reason) << trap.what << ": read \"" << reading.text << "\"";
  }
}

// Any two numbers differ in the box's fingerprint, also at the smallest size, and drawn again
// the same number does not.
TEST(BoxFingerprintOfDrawnNumbersTest, EveryOtherNumberIsAChange) {
  for (const Drawing& drawing :
       {Drawing{Look::kPatch, 0, 12, 100}, Drawing{Look::kStrip, 3, 12, 100},
        Drawing{Look::kPatch, 1, 28, 150}}) {
    // The prints are added from 0 upwards, so the position in the list is the number itself and
    // prints[a] belongs to a. The loops below compare 666 pairs for each drawing.
    std::vector<BoxFingerprint> prints;
    for (int number = 0; number <= 36; ++number) {
      prints.push_back(BoxFingerprint::Of(DrawNumber(drawing, number)));
      EXPECT_FALSE(prints.back().DiffersFrom(BoxFingerprint::Of(DrawNumber(drawing, number))));
    }
    for (int a = 0; a <= 36; ++a) {
      for (int b = a + 1; b <= 36; ++b) {
        EXPECT_TRUE(prints[a].DiffersFrom(prints[b]))
            << a << " and " << b << ", " << Describe(drawing);
      }
    }
  }
}

}  // namespace
}  // namespace velmor::text

int main(int argc, char** argv) {
  // Qt needs the application object before fonts are loaded or text is painted, and it has to
  // outlive the tests. That is why this program has its own main and creates it first.
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
