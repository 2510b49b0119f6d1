#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

#include "platform/Desktop.h"

namespace velmor::text::testing {

// The fonts the tests draw with (Debian's fonts-dejavu-core and fonts-liberation).
struct TestFont {
  const char* file;  // under /usr/share/fonts/truetype
  const char* name;  // for messages
};
const std::vector<TestFont>& TestFonts();

// How a page writes its numbers.
enum class Look {
  kPatch,        // white digits on a patch of the number's wheel colour, filling the box
  kFramedPatch,  // the same with the page around the patch and a gold frame
  kStrip,        // digits in the number's wheel colour on a light strip
  kRoundPatch,   // white digits on a round patch of the number's colour, the page around it
};

struct Drawing {
  Look look = Look::kPatch;
  int font = 0;     // index into TestFonts()
  int pixels = 24;  // the font's pixel size at 100 %
  int scale = 100;  // the screen's scale, percent
  int width = 200;  // the box at 100 %
  int height = 60;
};

QColor WheelQColor(int number);
// A picture drawn with Qt as a capture of the screen gives it.
platform::ScreenImage ToScreenImage(const QImage& drawn);
// One number as the look writes it, centred in the box.
platform::ScreenImage DrawNumber(const Drawing& drawing, int number);
// Any text in the given colours, centred in the box.
platform::ScreenImage DrawText(const Drawing& drawing, const QString& text, QColor ink,
                               QColor patch);
// A strip of numbers, each in its colour, the first at the left; shift moves them right (past
// the box's edge when large enough). With patches: white digits, each number on a square of its
// colour.
platform::ScreenImage DrawStrip(const Drawing& drawing, const std::vector<int>& numbers,
                                int shift = 0, bool patches = false);

}  // namespace velmor::text::testing
