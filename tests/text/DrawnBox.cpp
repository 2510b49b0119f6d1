/*
 * Paints numbers and texts with Qt the way pages show them and returns them as plain RGB pictures
 * for the reader and fingerprint tests. A Drawing gives the look, font, digit size, box size and a
 * scale in percent, which is applied to the font and the box before painting. DrawNumber picks the
 * colours and leaves the painting to DrawText, while DrawStrip lays out a row of numbers itself;
 * both paths end in ToScreenImage. Fonts are loaded on first use and kept in a map without a lock,
 * so a QGuiApplication must exist and drawing belongs on one thread.
 */
#include "tests/text/DrawnBox.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <map>
#include <stdexcept>

#include "shared/WheelColour.h"

namespace velmor::text::testing {
namespace {

const QColor kStripColour(0xf4, 0xf1, 0xe8);
const QColor kPageColour(0x1e, 0x3a, 0x2a);
const QColor kFrameColour(0xd4, 0xaf, 0x37);

QString FontFamily(int font) {
  static std::map<int, QString> families;
  if (auto found = families.find(font); found != families.end()) return found->second;
  const QString path = QStringLiteral("/usr/share/fonts/truetype/") + TestFonts().at(font).file;
  const int id = QFontDatabase::addApplicationFont(path);
  // A font that cannot be loaded stops the test, as Qt would otherwise draw with some other font
  // and the result would say nothing about this one.
  if (id < 0) throw std::runtime_error("cannot load the font " + path.toStdString());
  const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
  families[font] = family;
  return family;
}

QFont FontOf(const Drawing& drawing) {
  QFont font(FontFamily(drawing.font));
  const QString file = TestFonts().at(drawing.font).file;
  // A bold file can share its family name with the regular one, so the family alone would not
  // select it. The weight is taken from the file name, which is why that name matters beyond
  // loading.
  font.setBold(file.contains("Bold"));
  // Multiplying first keeps the fraction until the end: 12 px at 125 % gives 15, while 125 / 100
  // alone would be 1. What remains is cut off, so 14 px gives 17.
  font.setPixelSize(drawing.pixels * drawing.scale / 100);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QSize BoxSize(const Drawing& drawing) {
  return {drawing.width * drawing.scale / 100, drawing.height * drawing.scale / 100};
}

}  // namespace

platform::ScreenImage ToScreenImage(const QImage& drawn) {
  const QImage image = drawn.convertToFormat(QImage::Format_RGB888);
  platform::ScreenImage out;
  out.width = image.width();
  out.height = image.height();
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  for (int y = 0; y < out.height; ++y) {
    const uchar* line = image.constScanLine(y);
    // Qt pads each line to a multiple of four bytes, 603 to 604 at a width of 201, so the rows are
    // copied one by one without the padding.
    std::copy(line, line + out.width * 3, out.rgb.begin() + static_cast<long>(y) * out.width * 3);
  }
  return out;
}

const std::vector<TestFont>& TestFonts() {
  // The position in this list is the font index that the tests write into a Drawing, so new fonts
  // belong at the end.
  static const std::vector<TestFont> fonts = {
      {"dejavu/DejaVuSans.ttf", "DejaVu Sans"},
      {"dejavu/DejaVuSans-Bold.ttf", "DejaVu Sans Bold"},
      {"dejavu/DejaVuSerif.ttf", "DejaVu Serif"},
      {"liberation/LiberationSans-Regular.ttf", "Liberation Sans"},
      {"liberation/LiberationSans-Bold.ttf", "Liberation Sans Bold"},
  };
  return fonts;
}

QColor WheelQColor(int number) {
  switch (WheelColourOf(number)) {
    case WheelColour::kGreen:
      return QColor(0x0b, 0x8a, 0x2f);
    case WheelColour::kRed:
      return QColor(0xc8, 0x10, 0x1e);
    case WheelColour::kBlack:
      break;
  }
  return QColor(0x1a, 0x1a, 0x1a);
}

platform::ScreenImage DrawText(const Drawing& drawing, const QString& text, QColor ink,
                               QColor patch) {
  const QSize size = BoxSize(drawing);
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setRenderHint(QPainter::Antialiasing);
  QRect inner(QPoint(0, 0), size);
  if (drawing.look == Look::kRoundPatch) {
    // A capsule around the text, on the light page.
    image.fill(kStripColour);
    const QFontMetrics metrics(FontOf(drawing));
    const int patch_height = size.height() - 4;
    // The extra height leaves room for the two round ends beside the text. In a box of 200 by 60,
    // a text 36 wide gets a patch of 92 by 56 starting at column 54.
    const int patch_width =
        std::min(size.width() - 4, metrics.horizontalAdvance(text) + patch_height);
    inner = QRect((size.width() - patch_width) / 2, 2, patch_width, patch_height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(patch);
    painter.drawRoundedRect(inner, patch_height / 2, patch_height / 2);
  } else if (drawing.look == Look::kFramedPatch) {
    image.fill(kPageColour);
    const int margin = std::max(3, size.height() / 10);
    inner = inner.adjusted(margin, margin, -margin, -margin);
    painter.setPen(QPen(kFrameColour, std::max(2, drawing.scale / 50)));
    painter.setBrush(patch);
    painter.drawRoundedRect(inner, margin, margin);
  } else {
    // A strip takes this branch too, so its paper colour arrives as the patch.
    image.fill(patch);
  }
  painter.setFont(FontOf(drawing));
  painter.setPen(ink);
  painter.drawText(inner, Qt::AlignCenter, text);
  painter.end();
  return ToScreenImage(image);
}

platform::ScreenImage DrawNumber(const Drawing& drawing, int number) {
  const QString text = QString::number(number);
  if (drawing.look == Look::kStrip)
    return DrawText(drawing, text, WheelQColor(number), kStripColour);
  return DrawText(drawing, text, Qt::white, WheelQColor(number));
}

platform::ScreenImage DrawStrip(const Drawing& drawing, const std::vector<int>& numbers, int shift,
                                bool patches) {
  const QFont font = FontOf(drawing);
  // Cells of two digits and a gap as wide as one and a half, as a page's row of last numbers.
  const QFontMetrics metrics(font);
  const int cell = metrics.horizontalAdvance("00") + metrics.horizontalAdvance("0") * 3 / 2;
  QSize size = BoxSize(drawing);
  // The spare cell makes room for the left margin. With digits 10 wide a cell is 35, so three
  // numbers get 140 columns and, unshifted, end at column 113.
  if (drawing.width == 0) size.setWidth(cell * static_cast<int>(numbers.size() + 1));
  QImage image(size, QImage::Format_RGB32);
  image.fill(kStripColour);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font);
  int x = std::max(2, cell / 4) + shift;
  for (int number : numbers) {
    const QRect place(x, 0, cell, size.height());
    if (patches) {
      // A fifth of the cell stays free between squares. The height can limit the side further, to
      // 34 at a height of 40, and the digits are not clipped to it.
      const int side = std::min(cell - cell / 5, size.height() - 6);
      painter.fillRect(
          QRect(place.center().x() - side / 2, place.center().y() - side / 2, side, side),
          WheelQColor(number));
      painter.setPen(Qt::white);
    } else {
      painter.setPen(WheelQColor(number));
    }
    painter.drawText(place, Qt::AlignCenter, QString::number(number));
    x += cell;
  }
  painter.end();
  return ToScreenImage(image);
}

}  // namespace velmor::text::testing
