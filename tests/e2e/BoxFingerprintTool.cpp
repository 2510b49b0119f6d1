// Prints the fingerprint of a rectangle of the screen as the runner hands it to the reader, so
// that an end-to-end test can start a reader as the runner would.
//   velmor_test_box_fingerprint LEFT TOP WIDTH HEIGHT
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/Desktop.h"
#include "reader/text/BoxFingerprint.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: velmor_test_box_fingerprint LEFT TOP WIDTH HEIGHT\n");
    return 2;
  }
  try {
    const auto desktop = velmor::platform::OpenSystemDesktop();
    const velmor::platform::ScreenImage box = desktop->CaptureArea(
        std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    std::printf("%s\n", velmor::text::BoxFingerprint::Of(box).ToText().c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velmor_test_box_fingerprint: %s\n", e.what());
    return 1;
  }
}
