#pragma once

#include <QDialog>
#include <QString>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "runner/simulation/Simulation.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QThread;

namespace velmor::runner::simulation {

class BankChart;
class FinalBankHistogram;

// "Simulation ...": plays the script of the editor on simulated tables, on a thread of its own
// so that the window stays live, and shows the bank of the last session, how the final banks
// spread, and the figures. Touches neither the mouse, the reader, the settings nor the game log.
class SimulationDialog : public QDialog {
  Q_OBJECT

 public:
  // lines: the editor's script as it stands; log_folder: where "Spielprotokoll" takes numbers.
  SimulationDialog(std::vector<std::string> lines, QString log_folder, QWidget* parent = nullptr);
  ~SimulationDialog() override;

  // Starts with the settings in the fields; an error in them is shown in the status line.
  void Start();
  void Cancel();
  // Writes the per-game rows of the last run as CSV; false (and the status line says why) when
  // there are none or the file cannot be written.
  bool SaveRows(const QString& path);

  bool running() const { return worker_ != nullptr; }
  const SimulationResult& result() const { return result_; }
  // The figures as the table shows them, one "name: value" line each.
  const QString& summary() const { return summary_; }

  QSpinBox* Games;
  QSpinBox* Sessions;
  QSpinBox* Bank;
  QSpinBox* Seed;
  QComboBox* Source;  // the wheel, a number file, the game log
  QLineEdit* NumberFile;
  QDateEdit* LogFrom;
  QDateEdit* LogTo;
  QCheckBox* KeepRows;
  QPushButton* StartButton;
  QPushButton* CancelButton;
  QPushButton* SaveButton;
  QProgressBar* Progress;
  QLabel* Status;
  BankChart* Chart;
  FinalBankHistogram* Histogram;
  QTableWidget* Figures;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  SimulationSettings SettingsFromFields();
  void Finished();
  void ShowFigures();

  const std::vector<std::string> lines_;
  const QString log_folder_;
  SimulationSettings settings_;
  SimulationResult result_;
  QString summary_;
  std::atomic<bool> cancel_{false};
  QThread* worker_ = nullptr;
};

}  // namespace velmor::runner::simulation
