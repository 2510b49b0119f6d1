#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Desktop.h"
#include "setup/Calibration.h"
#include "setup/PickHint.h"
#include "setup/PointOverlay.h"
#include "ui/ErrorGuard.h"

namespace velmor::setup {

// Why a pick could not start: the desktop has no pick, or another program holds the pointer.
inline constexpr char kPickUnavailable[] = QT_TRANSLATE_NOOP(
    "velmor::setup::CalibrationStrip", "Zeigen ist auf diesem Desktop nicht möglich.");
inline constexpr char kPointerHeldElsewhere[] = QT_TRANSLATE_NOOP(
    "velmor::setup::CalibrationStrip",
    "Ein anderes Programm hält gerade Maus oder Tastatur fest. Zeigen ist jetzt nicht möglich; "
    "es wurde nichts geändert.");

// What the strip needs of the setup window.
class CalibrationHost {
 public:
  virtual ~CalibrationHost() = default;
  virtual SetupState& CalibrationState() = 0;
  // Points have changed: the next tick writes them; with showColour the readout shows the
  // colour at current_point.
  virtual void PointsChanged(bool showColour) = 0;
  // Makes `field` the chosen field, as its button would.
  virtual void SelectField(int field) = 0;
  // The pick has let the pointer go.
  virtual void PickEnded() {}
  // Whether the reader probes with the pointer on the banner (probeaway).
  virtual bool ProbesWithPointerAway() { return false; }
};

// The group "Kalibrieren" beside the original controls: pick a point on the screen (F2), walk
// all fields (Shift+F2 or the check box), fill the number grid (F3), show every point over the
// screen (F4) and undo (Ctrl+Z). These work whether "Einstellen" is checked or not. New
// options go into layout(), above the status line.
class CalibrationStrip : public QGroupBox {
  Q_OBJECT

 public:
  static constexpr int kWidth = 200;

  CalibrationStrip(CalibrationHost& host, platform::Desktop& desktop, ErrorReporter& reporter,
                   QWidget* parent);
  ~CalibrationStrip() override;

  QPushButton* pick_button() const { return pick_button_; }
  QCheckBox* walk_box() const { return walk_box_; }
  QPushButton* fill_button() const { return fill_button_; }
  QCheckBox* overlay_box() const { return overlay_box_; }
  QPushButton* undo_button() const { return undo_button_; }
  QLabel* point_label() const { return point_label_; }
  QLabel* status_label() const { return status_label_; }

  // Adds an option below the others, above the status line.
  void AddOption(QWidget* option);
  // After every tick of the window: buttons, point line and markers follow the points.
  void Refresh();

  void StartPick(bool walk);
  void FillGrid();
  void Undo();
  void ShowPoints(bool on);

  // The desktop's pick, shared by every option of the strip that lets the user point (one at a
  // time: whoever holds it is active()); nullptr on a desktop without one.
  platform::PointerPick* Pick();
  // Another option of the strip has changed something: Ctrl+Z now undoes it, through `undo`,
  // which returns what the status line then says. Undo goes back through that and the last
  // pick, walk or grid fill, newest first.
  void NoteOtherChange(std::function<QString()> undo);

  const Calibration& calibration() const { return calibration_; }
  PointOverlay& overlay() { return overlay_; }
  PickHint& hint() { return hint_; }

 private:
  void Guard(void (CalibrationStrip::*action)());
  void PollPick();
  void FinishPick();
  void ShowPickHint(int x, int y);
  void UpdateMarkers();
  // Where the pointer was before it went to the banner, and where it landed there.
  struct Parking {
    QPoint back;
    QPoint parked;
  };
  std::optional<Parking> ParkPointer(const FieldTable& fields);
  void UnparkPointer(const Parking& parking);

  CalibrationHost& host_;
  platform::Desktop& desktop_;
  ErrorReporter& reporter_;
  Calibration calibration_;
  QVBoxLayout* layout_;
  QPushButton* pick_button_;  // "Zeigen (F2)"
  QCheckBox* walk_box_;       // go on to the next field after each pick
  QPushButton* fill_button_;  // "Raster füllen (F3)"
  QCheckBox* overlay_box_;    // "Punkte anzeigen (F4)"
  QPushButton* undo_button_;  // "Rückgängig (Strg+Z)"
  QLabel* point_label_;       // the active field's point
  QLabel* status_label_;      // what the last action did, or what it waits for
  std::unique_ptr<platform::PointerPick> pick_;
  QTimer pick_poll_;
  QTimer marker_refresh_;
  PickHint hint_;
  PointOverlay overlay_;
  bool overlay_asked_ = false;  // whether the desktop was asked for an overlay of its own
  QPoint last_pointer_;
  std::function<QString()> other_undo_;
  bool other_change_is_newest_ = false;
};

}  // namespace velmor::setup
