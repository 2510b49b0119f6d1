// One reading of a 200x60 result box ("27", white on red): capture on the X server, preparation,
// recognition and colour check; the same without the capture; and the `tesseract` command on the
// same picture, in the same run. Run it on an X server of its own:
//   tests/tools/run-test.sh xvfb build/bin/bench_text_reading
// Without one the capture is skipped.
// Qt before Xlib, whose macros (Status, Bool) break Qt's headers.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/BenchSupport.h"
#include "platform/Desktop.h"
#include "reader/text/BoxReader.h"

namespace {

using velmor::platform::ScreenImage;

constexpr int kWidth = 200;
constexpr int kHeight = 60;

QImage DrawBox() {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(QColor(0xc8, 0x10, 0x1e));
  QPainter painter(&image);
  QFont font("DejaVu Sans");
  font.setPixelSize(28);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(image.rect(), Qt::AlignCenter, "27");
  return image;
}

ScreenImage ToScreenImage(const QImage& drawn) {
  const QImage image = drawn.convertToFormat(QImage::Format_RGB888);
  ScreenImage out{image.width(), image.height(), {}};
  for (int y = 0; y < image.height(); ++y) {
    const uchar* line = image.constScanLine(y);
    out.rgb.insert(out.rgb.end(), line, line + image.width() * 3);
  }
  return out;
}

// Shows the box at the top-left corner of the X server's screen as its root window's
// background; false without an X server.
bool ShowOnRoot(const QImage& box) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  const Pixmap pixmap =
      XCreatePixmap(display, root, kWidth, kHeight, DefaultDepth(display, screen));
  const QImage pixels = box.convertToFormat(QImage::Format_RGB32);  // 0xffRRGGBB, as TrueColor
  XImage* image =
      XCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                   0, const_cast<char*>(reinterpret_cast<const char*>(pixels.constBits())), kWidth,
                   kHeight, 32, static_cast<int>(pixels.bytesPerLine()));
  XPutImage(display, pixmap, DefaultGC(display, screen), image, 0, 0, 0, 0, kWidth, kHeight);
  image->data = nullptr;  // owned by the QImage
  XDestroyImage(image);
  XSetWindowBackgroundPixmap(display, root, pixmap);
  XClearWindow(display, root);
  XFreePixmap(display, pixmap);
  XSync(display, False);
  // The server keeps the background after the connection closes, with -noreset.
  XSetCloseDownMode(display, RetainPermanent);
  XCloseDisplay(display);
  return true;
}

velmor::text::BoxReader& Reader() {
  static velmor::text::BoxReader reader;
  return reader;
}

void BM_ReadCapturedBox(benchmark::State& state) {
  if (!std::getenv("DISPLAY") || !ShowOnRoot(DrawBox())) {
    state.SkipWithError("no X server");
    return;
  }
  auto desktop =
      velmor::bench::OpenOrSkip(state, [] { return velmor::platform::OpenSystemDesktop(); });
  if (!desktop) return;
  velmor::text::BoxReader& reader = Reader();
  int right = 0;
  for (auto _ : state) {
    const ScreenImage box = desktop->CaptureArea(0, 0, kWidth, kHeight);
    const velmor::text::BoxReading reading = reader.Read(box, velmor::NewestEnd::kRight);
    right += reading.number == 27;
    benchmark::DoNotOptimize(reading);
  }
  if (right != state.iterations()) state.SkipWithError("the captured box was not read as 27");
}

void BM_ReadBox(benchmark::State& state) {
  const ScreenImage box = ToScreenImage(DrawBox());
  velmor::text::BoxReader& reader = Reader();
  int right = 0;
  for (auto _ : state) {
    const velmor::text::BoxReading reading = reader.Read(box, velmor::NewestEnd::kRight);
    right += reading.number == 27;
    benchmark::DoNotOptimize(reading);
  }
  if (right != state.iterations()) state.SkipWithError("the box was not read as 27");
}

void BM_TesseractCommand(benchmark::State& state) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("velmor-bench-box-" + std::to_string(getpid()) + ".png");
  if (!DrawBox().save(QString::fromStdString(file.string()))) {
    state.SkipWithError("cannot write the picture");
    return;
  }
  for (auto _ : state) {
    if (!velmor::bench::RunQuietly({"tesseract", file.string(), "stdout", "--psm", "7", "-c",
                                    "tessedit_char_whitelist=0123456789"})) {
      state.SkipWithError("the tesseract command failed (package tesseract-ocr)");
      break;
    }
  }
  std::filesystem::remove(file);
}

}  // namespace

BENCHMARK(BM_ReadCapturedBox)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadBox)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TesseractCommand)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
