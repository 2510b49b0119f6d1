// The resident memory of a process that reads the box the text way, as the reader does: Qt Core,
// the session's desktop when there is one, a BoxReader, one capture and one reading.
//   tests/tools/run-test.sh xvfb build/bin/bench_text_memory
#include <QCoreApplication>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "base/SuiteError.h"
#include "platform/Desktop.h"
#include "reader/text/BoxReader.h"

namespace {

// A white "7" on red, drawn with bars.
velmor::platform::ScreenImage SevenOnRed() {
  velmor::platform::ScreenImage box{200, 60, {}};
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

std::string StatusLine(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return line;
  }
  return key + ": ?";
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::unique_ptr<velmor::platform::Desktop> desktop;
  try {
    desktop = velmor::platform::OpenSystemDesktop();
  } catch (const velmor::SuiteError& error) {
    std::cerr << "no desktop (" << error.what() << "): the box is read from memory only\n";
  }
  velmor::text::BoxReader reader;
  if (desktop) {
    const auto captured = desktop->CaptureArea(0, 0, 200, 60);
    reader.Read(captured, velmor::NewestEnd::kRight);
  }
  const velmor::text::BoxReading reading = reader.Read(SevenOnRed(), velmor::NewestEnd::kRight);
  std::cout << "read: " << velmor::text::DescribeReading(reading) << "\n"
            << StatusLine("VmRSS") << "\n"
            << StatusLine("VmHWM") << "\n";
  return 0;
}
