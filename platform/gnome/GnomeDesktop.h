#pragma once

#include <memory>
#include <optional>

#include "platform/Desktop.h"

namespace velmor::platform::gnome {

class FrameStream;
class MutterSession;

// The desktop of a GNOME (Mutter) Wayland session, through Mutter's own remote-desktop and
// screen-cast D-Bus interfaces: pointer events go to the compositor, the pixels come as a
// PipeWire stream of the primary monitor. Only that monitor is seen: a point elsewhere reads
// as 0. Needs a QCoreApplication; use each object from one thread.
//
// The stream delivers a picture some milliseconds after the screen changed: a pixel read right
// after a click may still show the screen from before it. Callers wait after input anyway
// (the table needs time to react); a read is never newer than the last picture received.
class GnomeDesktop final : public Desktop {
 public:
  // Throws SuiteError when Mutter's interface is not on the session bus, PipeWire cannot be
  // reached or no picture comes within a few seconds.
  GnomeDesktop();
  ~GnomeDesktop() override;

  void SetCursorPos(std::int32_t x, std::int32_t y) override;
  // The last point set by this object: the compositor does not tell where the pointer is.
  // False before the first SetCursorPos.
  bool GetCursorPos(std::int32_t& x, std::int32_t& y) override;
  void LeftButtonDown() override;
  void LeftButtonUp() override;
  // Only this object's own presses: the user's buttons cannot be read.
  bool ButtonHeld() override;
  bool KnowsPointer() const override { return false; }
  void SleepMs(unsigned milliseconds) override;
  std::uint32_t ReadPixel(std::int32_t x, std::int32_t y) override;
  // The primary monitor without the cursor: the compositor keeps the cursor out of the stream.
  ScreenImage CaptureScreen() override;
  // The rectangle of the latest frame, black off the monitor.
  ScreenImage CaptureArea(std::int32_t left, std::int32_t top, std::int32_t width,
                          std::int32_t height) override;
  // Nothing can take the pointer from the compositor: picking is not available.
  std::unique_ptr<PointerPick> OpenPointerPick() override { return nullptr; }

 private:
  std::unique_ptr<MutterSession> session_;
  std::unique_ptr<FrameStream> frames_;
  struct Point {
    std::int32_t x, y;
  };
  std::optional<Point> pointer_;
  bool pressed_ = false;
};

// Throws SuiteError with a one-line text when the desktop cannot be opened.
std::unique_ptr<Desktop> OpenGnomeDesktop();

}  // namespace velmor::platform::gnome
