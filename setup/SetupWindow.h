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
#include "setup/ResultBoxStrip.h"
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
class SetupWindow : public QWidget, private CalibrationHost {
  Q_OBJECT

 public:
  SetupWindow(SettingsStore& store, platform::Desktop& desktop, ErrorReporter& reporter,
              std::filesystem::path workingFolder, QWidget* parent = nullptr);

  const SetupState& state() const { return state_; }
  // Probes the screen at one point into last_colour.
  void ProbeAt(std::int32_t x, std::int32_t y);

  QGroupBox* controls_group() const { return controls_group_; }
  QCheckBox* adjust_box() const { return adjust_box_; }
  QCheckBox* three_steps_box() const { return three_steps_box_; }
  QPushButton* up_button() const { return up_button_; }
  QPushButton* down_button() const { return down_button_; }
  QPushButton* left_button() const { return left_button_; }
  QPushButton* right_button() const { return right_button_; }
  QPushButton* position_button() const { return position_button_; }
  QPushButton* next_field_button() const { return next_field_button_; }
  QPushButton* previous_field_button() const { return previous_field_button_; }
  QPushButton* load_button() const { return load_button_; }
  QPushButton* save_button() const { return save_button_; }
  QLabel* red_value() const { return red_value_; }
  QLabel* green_value() const { return green_value_; }
  QLabel* blue_value() const { return blue_value_; }
  QLabel* field_number() const { return field_number_; }
  QLabel* blank_image() const { return blank_image_; }
  QPushButton* field_button(int field) const { return field_buttons_[field]; }
  const std::array<QPushButton*, kFieldCount>& field_buttons() const { return field_buttons_; }
  CalibrationStrip* calibration_strip() const { return calibration_strip_; }
  ProbeAwayStrip* probe_away() const { return probe_away_; }
  ResultBoxStrip* result_box() const { return result_box_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class Direction { kUp, kDown, kLeft, kRight };

  void CreateControls();
  void ConnectHandlers();
  void Handle(QPushButton* button, void (SetupWindow::*handler)());

  void FieldButtonClick(int field);
  void NextFieldClick();
  void PreviousFieldClick();
  void UpClick() { MoveField(Direction::kUp); }
  void DownClick() { MoveField(Direction::kDown); }
  void LeftClick() { MoveField(Direction::kLeft); }
  void RightClick() { MoveField(Direction::kRight); }
  void PositionClick();
  void LoadClick();
  void SaveClick();
  void StatusTick();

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

  QGroupBox* controls_group_;
  QCheckBox* adjust_box_;       // "Einstellen": enables Pos and the arrows
  QCheckBox* three_steps_box_;  // "T": steps of 3 pixels
  QPushButton* up_button_;
  QPushButton* down_button_;
  QPushButton* left_button_;
  QPushButton* right_button_;
  QPushButton* position_button_;  // "Pos": the pointer onto the field's point, its colour read
  // Hidden, so that no key or click reaches them; they step the selection by one, even past
  // the fields (to 48, or from 0 to 255).
  QPushButton* next_field_button_;
  QPushButton* previous_field_button_;
  QPushButton* load_button_;  // from the setup file
  QPushButton* save_button_;  // into the setup file
  QLabel* red_value_;
  QLabel* green_value_;
  QLabel* blue_value_;
  QLabel* field_number_;  // the selected field
  // Never drawn in: the window has always had this empty frame beside the 0.
  QLabel* blank_image_;
  std::array<QPushButton*, kFieldCount> field_buttons_{};  // indexed by field number
  // Beside the original layout, which keeps its client area of 241 x 776 at the left.
  CalibrationStrip* calibration_strip_;
  ProbeAwayStrip* probe_away_;  // inside the calibration strip
  ResultBoxStrip* result_box_;  // inside the calibration strip

  std::vector<QPushButton*> buttons_in_creation_order_;  // who gets a shared accelerator letter
  QTimer status_tick_;
  // A number field's point set by a pick, looked at once more when the pick has let the
  // pointer go (the table sees no pointer while the pick holds it).
  std::optional<FieldPoint> picked_number_point_;
  bool store_failing_ = false;  // the store refused the last pass; its error is already shown
};

}  // namespace velmor::setup
