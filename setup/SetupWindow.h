#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/Desktop.h"
#include "setup/CalibrationStrip.h"
#include "setup/ProbeAwayStrip.h"
#include "setup/SetupState.h"
#include "shared/SettingsStore.h"
#include "ui/ErrorGuard.h"

namespace velmor::setup {

// The window of the table setup tool: choose a field, nudge its point while the cursor shows
// where it lies, and keep the settings store and the setup file in step with it.
//
// The status tick is not a free-running timer: it runs once at start and whenever a handler has
// changed something a tick shows or writes, so that the idle tool costs no CPU. Several clicks
// before the tick still fold into one write-back.
class TForm1 : public QWidget, private CalibrationHost {
 public:
  TForm1(SettingsStore& store, platform::Desktop& desktop, ErrorReporter& reporter,
         std::filesystem::path workingFolder, QWidget* parent = nullptr);

  const SetupState& state() const { return state_; }
  // Probes the screen at one point into LastColour.
  void xBMP1(std::uint16_t x, std::uint16_t y);

  QGroupBox* GroupBox1;
  QCheckBox* CheckBox1;   // "Einstellen": enables Pos and the arrows
  QCheckBox* CheckBox2;   // "T": steps of 3 pixels
  QPushButton* Button38;  // up
  QPushButton* Button39;  // down
  QPushButton* Button40;  // left
  QPushButton* Button41;  // right
  QPushButton* Button42;  // Pos
  QPushButton* Button53;  // hidden: next field
  QPushButton* Button54;  // hidden: previous field
  QPushButton* Button44;  // load the setup file
  QPushButton* Button56;  // save the setup file
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;  // red
  QLabel* Label5;  // green
  QLabel* Label6;  // blue
  QLabel* Label24;
  QLabel* Label73;  // the selected field
  QLabel* Image1;
  std::array<QPushButton*, kFieldCount> FieldButtons{};  // indexed by field number
  // Beside the original layout, which keeps its client area of 241 x 776 at the left.
  CalibrationStrip* CalibrationStrip1;
  ProbeAwayStrip* ProbeAway;  // inside the calibration strip

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class Direction { kUp, kDown, kLeft, kRight };

  void CreateControls();
  void ConnectHandlers();
  void Handle(QPushButton* button, void (TForm1::*handler)());

  void FieldButtonClick(int field);
  void Button53Click();
  void Button54Click();
  void Button38Click() { MoveField(Direction::kUp); }
  void Button39Click() { MoveField(Direction::kDown); }
  void Button40Click() { MoveField(Direction::kLeft); }
  void Button41Click() { MoveField(Direction::kRight); }
  void Button42Click();
  void Button44Click();
  void Button56Click();
  void Timer1Timer();

  void MoveField(Direction direction);
  void ShowPointColour();
  void PlaceCursor(FieldPoint point);
  void SyncWithStore();
  void RequestTick();

  SetupState& CalibrationState() override { return state_; }
  void PointsChanged(bool showColour) override;
  void SelectField(int field) override;
  void PickEnded() override;
  bool ProbesWithPointerAway() override;

  SettingsStore& store_;
  platform::Desktop& desktop_;
  ErrorReporter& reporter_;
  std::filesystem::path working_folder_;
  SetupState state_;
  std::vector<QPushButton*> buttons_in_creation_order_;  // who gets a shared accelerator letter
  QTimer Timer1;
  // A number field's point set by a pick, looked at once more when the pick has let the
  // pointer go (the table sees no pointer while the pick holds it).
  std::optional<FieldPoint> picked_number_point_;
  bool store_failing_ = false;  // the store refused the last pass; its error is already shown
};

}  // namespace velmor::setup
