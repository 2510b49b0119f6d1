// The user's hand in the headless GNOME session of the end-to-end tests: mutter has no virtual
// keyboard protocol, so keys go through its remote-desktop interface.
//   gnome_hand keys KEYSYM...   hex keysyms pressed in order, released in reverse (a chord)
//   gnome_hand shot FILE.png    the primary monitor as the suite sees it
//   gnome_hand find RRGGBB      "X Y" of the first pixel of that colour, row by row: mutter
//                               tells no window where it is, so a test finds it on the screen
#include <QCoreApplication>
#include <QImage>
#include <cstdio>
#include <exception>
#include <vector>

#include "platform/gnome/GnomeDesktop.h"
#include "platform/gnome/MutterSession.h"

namespace {

int PressChord(const QStringList& names) {
  std::vector<std::uint32_t> keys;
  for (const QString& name : names) {
    bool ok = false;
    keys.push_back(name.toUInt(&ok, 16));
    if (!ok) {
      std::fprintf(stderr, "not a hex keysym: %s\n", qPrintable(name));
      return 2;
    }
  }
  velmor::platform::gnome::MutterSession session;
  // The session's first key makes its keyboard device and can be lost on the way: a Shift
  // alone, which no window acts on, goes first.
  constexpr std::uint32_t kShift = 0xffe1;
  session.Key(kShift, true);
  session.Key(kShift, false);
  for (const std::uint32_t key : keys) session.Key(key, true);
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) session.Key(*key, false);
  return 0;
}

int SaveShot(const QString& file) {
  const auto desktop = velmor::platform::gnome::OpenGnomeDesktop();
  const velmor::platform::ScreenImage shot = desktop->CaptureScreen();
  const QImage image(shot.rgb.data(), shot.width, shot.height, shot.width * 3,
                     QImage::Format_RGB888);
  return image.save(file) ? 0 : 1;
}

int FindColour(const QString& hex) {
  bool ok = false;
  const std::uint32_t rgb = hex.toUInt(&ok, 16);
  if (!ok || hex.size() != 6) {
    std::fprintf(stderr, "not a colour RRGGBB: %s\n", qPrintable(hex));
    return 2;
  }
  const auto desktop = velmor::platform::gnome::OpenGnomeDesktop();
  const velmor::platform::ScreenImage shot = desktop->CaptureScreen();
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const std::uint8_t* pixel = &shot.rgb[(static_cast<std::size_t>(y) * shot.width + x) * 3];
      if ((std::uint32_t{pixel[0]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[2]) == rgb) {
        std::printf("%d %d\n", x, y);
        return 0;
      }
    }
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = app.arguments().mid(1);
  try {
    if (arguments.size() >= 2 && arguments[0] == QStringLiteral("keys"))
      return PressChord(arguments.mid(1));
    if (arguments.size() == 2 && arguments[0] == QStringLiteral("shot"))
      return SaveShot(arguments[1]);
    if (arguments.size() == 2 && arguments[0] == QStringLiteral("find"))
      return FindColour(arguments[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gnome_hand: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "usage: gnome_hand keys KEYSYM... | shot FILE.png | find RRGGBB\n");
  return 2;
}
