#pragma once

#include <QRegion>
#include <QWidget>
#include <vector>

#include "setup/OverlayMarkers.h"

namespace velmor::setup {

// A window over the whole screen that shows only the field markers: its shape is cut to them,
// so everything between them is the desktop itself, and it takes no input at all, so the page
// underneath stays usable. The marker leaves the point itself open: the pixel that the reader
// probes, and that the lit verdict is read from, is the page's own.
class PointOverlay : public QWidget {
 public:
  PointOverlay();

  // The screen in physical pixels, as the points are given.
  ScreenArea area() const;
  void SetMarkers(std::vector<Marker> markers);
  // Back above every window: a window manager may stack a page that it raises above a window
  // that it does not manage.
  void KeepOnTop();
  const std::vector<Marker>& markers() const { return markers_; }

  // The marker colours, for tests that look for them on the screen.
  static QColor ColourOf(Marker::Kind kind);
  static QString CaptionOf(const Marker& marker);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPoint Local(const Marker& marker) const;
  QRegion RingAt(QPoint centre) const;
  QRect CaptionRect(const Marker& marker) const;

  std::vector<Marker> markers_;
  double ratio_ = 1.0;
};

}  // namespace velmor::setup
