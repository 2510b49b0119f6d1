#pragma once

#include <QMainWindow>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <string>
#include <vector>

#include "runner/DesktopTable.h"
#include "runner/FileDialogs.h"
#include "runner/RunObserver.h"
#include "runner/ScriptFile.h"
#include "runner/TableObserver.h"
#include "runner/editor/ScriptEditor.h"
#include "runner/script/ScriptEngine.h"
#include "runner/script/ScriptView.h"
#include "shared/FieldTable.h"
#include "shared/SettingsStore.h"
#include "ui/ErrorGuard.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QSlider;
class QTableWidget;
class QTimer;

namespace velmor::runner {

// The runner's window: script editor, output grid, Run/Stop/Pause/Weiter, speed slider and the
// reader's end-scan-early check box, driven by three timers.
//
// The window does not poll. The counters under the editor and Run's enabled state follow the
// editor's own change signals and are brought up to date after every handler; the step interval
// follows the slider at once. Timer1 only does the start-up work (again later while the settings
// could not be read). Timer2 ticks only while it is enabled and a script runs.
//
// The window is the interpreter's view; the table the script plays is handed in. The window
// follows the table only to wait for the reader with it.
class TForm1 : public QMainWindow, public script::ScriptView, private TableObserver {
 public:
  static constexpr int kMaxRunLines = 100;
  static constexpr int kSpinPauseMs = 8000;
  static constexpr int kStartupRetryMs = 50;

  // table: where the script plays; the window hands it the field points from the store.
  // first_argument: the script named on the command line, or empty.
  TForm1(SettingsStore& store, DesktopTable& table, ErrorReporter& reporter, FileDialogs& dialogs,
         QString first_argument, QWidget* parent = nullptr);
  ~TForm1() override;

  // Handlers. Each reports its errors in the error box and returns.
  void Timer1Timer();  // the status tick: start-up work
  void Timer2Timer();  // one script step
  void Timer3Timer();  // end of the spin pause
  void TrackBar1Change();
  void Button1Click();  // Run
  void Button2Click();  // Stop
  void Button3Click();  // Pause
  void Button4Click();  // Weiter
  void CheckBox1Click();
  void Beenden1Click();
  void Laden1Click();
  void Speichern1Click();
  void Speichernunter1Click();

  // What the window shows and holds, for tests.
  QString GridCellText(int column, int row) const;
  bool StepTimerEnabled() const { return step_timer_enabled_; }
  bool SettingsLoaded() const { return settings_loaded_; }
  bool WaitingForReader() const { return waiting_for_reader_; }
  const FieldTable& Fields() const { return table_.Fields(); }
  DesktopTable& Table() { return table_; }
  const script::ScriptEngine& Engine() const { return engine_; }
  ScriptEncoding ScriptFileEncoding() const { return script_encoding_; }
  static int SpeedPercent(int position);

  // Observers are told when a script starts and stops; they must outlive the window. What the
  // table does they learn from the table.
  void AddRunObserver(RunObserver* observer) { observers_.push_back(observer); }

  // script::ScriptView
  int LineCount() override;
  std::string LineText(int index) override;
  void SetEditorEnabled(bool enabled) override;
  void SetEditorColour(script::EditorColour colour) override;
  void SetRunEnabled(bool enabled) override;
  void SetStopEnabled(bool enabled) override;
  int GridRowCount() override;
  void SetGridRowCount(int rows) override;
  void SetGridCell(int column, int row, const std::string& text) override;
  void SetLineCaption(const std::string& caption) override;
  void ShowError(const std::string& text) override;
  void ShowLineError(const std::string& text, int line) override;
  void SetStepTimerEnabled(bool enabled) override;
  void SetSpinPauseTimerEnabled(bool enabled) override;

  // The controls, named as on the original form.
  QMenuBar* MainMenu1;
  QMenu* Datei1;
  QAction* Laden1;
  QAction* Speichern1;
  QAction* Speichernunter1;
  QAction* Beenden1;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* Button4;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Label8;
  QLabel* Label9;
  QLabel* Label10;
  QLabel* Label11;
  QSlider* TrackBar1;
  QCheckBox* CheckBox1;
  ScriptEditor* Memo1;
  QTableWidget* StringGrid1;
  QTimer* Timer1;
  QTimer* Timer2;
  QTimer* Timer3;

  // The current script file; never cleared once set.
  QString ScriptFileName;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Counts the error boxes that are open, so that no script line runs behind one and the step
  // timer does not wake the program for nothing while a box waits for the user.
  class ModalReporter : public ErrorReporter {
   public:
    ModalReporter(ErrorReporter& inner, TForm1& form) : inner_(inner), form_(form) {}
    void ShowError(const QString& text) override;

   private:
    ErrorReporter& inner_;
    TForm1& form_;
  };

  void BuildControls();
  void ConnectHandlers();
  template <class Body>
  void Handle(Body&& body);
  void AfterHandler();
  void RefreshStatus();
  void ApplySpeed();
  void SyncStepTimer();
  void EndSpinPause();
  void LoadIntoEditor(const QString& path);
  void SaveEditorTo(const QString& path);
  void SaveAs();
  QString EditorText() const;
  void ShowGridRow(int row);
  void NotifyRunState();
  // TableObserver: while the reader runs, no line runs and no input is acted on.
  void ReaderStarting() override;
  void ReaderEnded(const script::QueryResult& result) override;

  SettingsStore& store_;
  DesktopTable& table_;
  int modal_depth_ = 0;
  ModalReporter reporter_;
  FileDialogs& dialogs_;
  const QString first_argument_;

  script::ScriptEngine engine_;
  ScriptEncoding script_encoding_ = ScriptEncoding::kUtf8;
  QPalette editor_palette_;
  QVector<QStringList> grid_cells_;  // every row ever written, also past the row count
  std::vector<RunObserver*> observers_;
  bool observed_running_ = false;

  bool startup_done_ = false;
  bool settings_loaded_ = false;
  bool step_timer_enabled_ = true;  // Timer2 as Pause/Weiter and the spin pause leave it
  bool waiting_for_reader_ = false;
  bool spin_pause_due_ = false;
  bool close_requested_ = false;
  bool centred_ = false;
};

}  // namespace velmor::runner
