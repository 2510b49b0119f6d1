#pragma once

#include <QMainWindow>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QVector>
#include <string>

#include "runner/FileDialogs.h"
#include "runner/ScriptFile.h"
#include "runner/editor/ScriptEditor.h"
#include "runner/play/PlayDisplay.h"
#include "runner/play/PlayObserver.h"
#include "runner/play/PlaySession.h"
#include "runner/play/PlayTable.h"
#include "runner/play/TimerPacer.h"
#include "shared/SettingsStore.h"
#include "ui/ErrorGuard.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QTableWidget;
class QTimer;

namespace velmor::runner {

// The runner's window: script editor, output grid, Run/Stop/Pause/Weiter, speed slider and the
// reader's end-scan-early check box. It shows the play and hands the user's commands and the
// speed to its play session, which steps the script on the window's timers (a TimerPacer).
//
// The window does not poll. The counters under the editor and Run's enabled state follow the
// editor's own change signals and are brought up to date after every handler and everything the
// session did; the step interval follows the slider at once. The start-up timer only does the
// start-up work (again later while the settings could not be read).
class RunnerWindow : public QMainWindow, public play::PlayDisplay, private play::PlayObserver {
  Q_OBJECT

 public:
  static constexpr int kMaxRunLines = 100;
  static constexpr int kStartupRetryMs = 50;

  // table: where the script plays; it reads its settings at the start.
  // first_argument: the script named on the command line, or empty.
  RunnerWindow(SettingsStore& store, play::PlayTable& table, ErrorReporter& reporter,
               FileDialogs& dialogs, QString first_argument, QWidget* parent = nullptr);
  ~RunnerWindow() override;

  // Handlers. Each reports its errors in the error box and returns.
  void OnStartupTimer();
  void OnSpeedChanged();
  void OnRunClicked();
  void OnStopClicked();
  void OnPauseClicked();
  void OnResumeClicked();  // "Weiter"
  void OnFinishEarlyToggled();
  void OnQuit();
  void OnLoad();
  void OnSave();
  void OnSaveAs();

  // The play that the window shows; the game log and the stop key follow it too.
  play::PlaySession& Session() { return session_; }
  const play::PlaySession& Session() const { return session_; }
  const play::TimerPacer& Pacer() const { return pacer_; }

  // What the window shows and holds, for tests.
  QString GridCellText(int column, int row) const;
  bool SettingsLoaded() const { return settings_loaded_; }
  ScriptEncoding ScriptFileEncoding() const { return script_encoding_; }
  static int SpeedPercent(int position);

  // play::PlayDisplay
  int LineCount() override;
  std::string LineText(int index) override;
  std::uint64_t LinesRevision() override;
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
  void ShowNextLine(int line) override;

  // The controls, for tests.
  QMenu* FileMenu() const { return file_menu_; }
  QAction* LoadAction() const { return load_action_; }
  QAction* SaveAction() const { return save_action_; }
  QAction* SaveAsAction() const { return save_as_action_; }
  QAction* QuitAction() const { return quit_action_; }
  QPushButton* RunButton() const { return run_button_; }
  QPushButton* StopButton() const { return stop_button_; }
  QPushButton* PauseButton() const { return pause_button_; }
  QPushButton* ResumeButton() const { return resume_button_; }
  QLabel* LineCountCaption() const { return line_count_caption_; }
  QLabel* LineCountLabel() const { return line_count_label_; }
  QLabel* OutputCaption() const { return output_caption_; }
  QLabel* SpeedCaption() const { return speed_caption_; }
  QLabel* RunLineLabel() const { return run_line_label_; }
  QLabel* SpeedLabel() const { return speed_label_; }
  QLabel* RunLineCaption() const { return run_line_caption_; }
  QLabel* CaretSeparator() const { return caret_separator_; }
  QLabel* LineLimitCaption() const { return line_limit_caption_; }
  QLabel* CaretColumnLabel() const { return caret_column_label_; }
  QLabel* CaretLineLabel() const { return caret_line_label_; }
  QSlider* SpeedSlider() const { return speed_slider_; }
  QCheckBox* FinishEarlyBox() const { return finish_early_box_; }
  ScriptEditor* Editor() const { return script_editor_; }
  QTableWidget* OutputGrid() const { return output_grid_; }
  QTimer* StartupTimer() const { return startup_timer_; }

  // The current script file; never cleared once set.
  const QString& ScriptFileName() const { return script_file_name_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Tells the session of every error box that is open, so that no script line runs behind one
  // and the step timer does not wake the program for nothing while a box waits for the user.
  class ModalReporter : public ErrorReporter {
   public:
    ModalReporter(ErrorReporter& inner, play::PlaySession& session)
        : inner_(inner), session_(session) {}
    void ShowError(const QString& text) override;

   private:
    ErrorReporter& inner_;
    play::PlaySession& session_;
  };

  void BuildControls();
  void ConnectHandlers();
  template <class Body>
  void Handle(Body&& body);
  void RefreshStatus();
  void ApplySpeed();
  void SetScriptFileName(const QString& path);
  void LoadIntoEditor(const QString& path);
  void SaveEditorTo(const QString& path);
  void SaveAs();
  QString EditorText() const;
  void ShowGridRow(int row);
  // play::PlayObserver: a close asked for while the reader ran happens once it has ended.
  void ReaderEnded(const script::QueryResult& result) override;

  QMenu* file_menu_;
  QAction* load_action_;
  QAction* save_action_;
  QAction* save_as_action_;
  QAction* quit_action_;
  QPushButton* run_button_;
  QPushButton* stop_button_;
  QPushButton* pause_button_;
  QPushButton* resume_button_;
  QLabel* line_count_caption_;
  QLabel* line_count_label_;
  QLabel* output_caption_;
  QLabel* speed_caption_;
  QLabel* run_line_label_;  // the line that ran last, from 0
  QLabel* speed_label_;
  QLabel* run_line_caption_;
  QLabel* caret_separator_;
  QLabel* line_limit_caption_;
  QLabel* caret_column_label_;
  QLabel* caret_line_label_;
  QSlider* speed_slider_;
  QCheckBox* finish_early_box_;  // the reader ends its scan early
  ScriptEditor* script_editor_;
  QTableWidget* output_grid_;
  QTimer* startup_timer_;
  QString script_file_name_;

  SettingsStore& store_;
  play::TimerPacer pacer_;
  play::PlaySession session_;
  ModalReporter reporter_;
  FileDialogs& dialogs_;
  const QString first_argument_;

  ScriptEncoding script_encoding_ = ScriptEncoding::kUtf8;
  QPalette editor_palette_;
  QVector<QStringList> grid_cells_;  // every row ever written, also past the row count

  bool startup_done_ = false;
  bool settings_loaded_ = false;
  bool close_requested_ = false;
  bool centred_ = false;
  std::uint64_t lines_revision_ = 0;  // counts the editor's changes
};

}  // namespace velmor::runner
