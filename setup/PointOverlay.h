#pragma once

#include <QRegion>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ScreenOverlay.h"
#include "setup/OverlayMarkers.h"
#include "shared/ResultBox.h"

class QPainter;

namespace velmor::setup {

// The field markers over the whole screen: only they are shown, so everything between them is
// the desktop itself, and they take no input at all, so the page underneath stays usable. The
// marker leaves the point itself open: the pixel that the reader probes, and that the lit
// verdict is read from, is the page's own.
//
// They are drawn in a window of their own, its shape cut to them, or, where the desktop offers
// one (see DrawOnDesktop), as a picture on the desktop's own overlay, cut the same way.
class PointOverlay : public QWidget {
  Q_OBJECT

 public:
  PointOverlay();
  ~PointOverlay() override;

  // From now on the markers go to the desktop's overlay in place of this window, which then
  // never shows. A null overlay keeps the window.
  void DrawOnDesktop(std::unique_ptr<platform::ScreenOverlay> screen);
  bool onDesktop() const { return screen_ != nullptr; }

  // Shows the markers over the screen, or takes them off.
  void SetShown(bool on);
  bool shown() const;
  // The screen in physical pixels, as the points are given (the desktop's overlay tells it as
  // it is now).
  ScreenArea area();
  void SetMarkers(std::vector<Marker> markers);
  // Outlines the box where the page writes the number (screen pixels), just outside it so that
  // its own pixels stay the page's; none or an empty box: no outline.
  void SetResultBox(std::optional<ResultBox> box);
  const std::optional<ResultBox>& result_box() const { return result_box_; }
  // Back above every window: a window manager may stack a page that it raises above a window
  // that it does not manage. (The desktop's overlay stays on top by itself.)
  void KeepOnTop();
  const std::vector<Marker>& markers() const { return markers_; }
  // Screen pixels per pixel of the drawing: the markers' sizes scale by it.
  double ratio() const { return ratio_; }

  // The marker colours, for tests that look for them on the screen.
  static QColor ColourOf(Marker::Kind kind);
  static QString CaptionOf(const Marker& marker);
  static QColor BoxColour() { return QColor(255, 210, 0); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Where the drawing lies, in its own pixels: the window's geometry, or the desktop's screen.
  QRect Canvas() const;
  QPoint Local(const Marker& marker) const;
  QRegion RingAt(QPoint centre) const;
  QRect CaptionRect(const Marker& marker) const;
  QRegion Shape() const;
  // The box's frame and its caption, in the drawing's pixels; empty without a box.
  QRegion BoxFrame() const;
  QRect BoxCaptionRect() const;
  // Puts the shape and the drawing in step with markers and box.
  void Reshape();
  void Paint(QPainter& painter) const;
  // Hands the markers over to the desktop's overlay, as the window would show them.
  void ShowOnDesktop();

  std::vector<Marker> markers_;
  std::optional<ResultBox> result_box_;
  double ratio_ = 1.0;
  std::unique_ptr<platform::ScreenOverlay> screen_;
  QSize screen_size_;
  bool shown_on_desktop_ = false;
};

}  // namespace velmor::setup
