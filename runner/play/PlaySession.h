#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "runner/play/Pacer.h"
#include "runner/play/PlayDisplay.h"
#include "runner/play/PlayObserver.h"
#include "runner/play/PlayTable.h"
#include "runner/script/ScriptEngine.h"
#include "runner/script/ScriptView.h"
#include "runner/script/Value.h"

namespace velmor::runner::play {

// One play of the script in the display on a table: it owns the interpreter, steps it when the
// pacer says so, and tells its observers what happened. Run, Stop, Pause and Resume are the
// user's; no step runs while the reader runs or while a box waits for the user.
//
// Nothing leaves it as an exception: an error is shown in the display's box, and the play goes
// on as the interpreter left it. After each command, step and end of a spin pause the display
// learns the line that runs next, and the pacer whether steps are due.
class PlaySession : private Pacer::Client, private TableObserver {
 public:
  // All three must outlive the session; the session attaches itself to the pacer and observes
  // the table.
  // The failures it shows speak the language of texts.
  PlaySession(PlayTable& table, Pacer& pacer, PlayDisplay& display,
              const Texts& texts = SourceTexts());
  ~PlaySession();
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  // Observers are told in the order they were added; each stays until it is removed.
  void AddObserver(PlayObserver* observer);
  void RemoveObserver(PlayObserver* observer);

  // The user's commands. Each does nothing while the reader runs.
  void Run();
  void Stop();
  // Holds the steps until Resume or the end of a spin pause.
  void Pause();
  void Resume();
  void SetStepInterval(std::chrono::milliseconds interval) { pacer_.SetStepInterval(interval); }

  // Pacer::Client: what the pacer calls; a test may call them as the pacer would.
  void StepDue() override;
  void SpinPauseOver() override;
  void WheelTurning() override;
  // PRINT's values of a batch are shown when the script stops, and at the end of the play.
  void StepsDue(int max_steps_without_spin) override;

  // A box that waits for the user runs a nested event loop, in which no line may run and the
  // pacer need not wake anyone. Boxes may nest; each opened one is closed.
  void ModalOpened();
  void ModalClosed();

  // What the table needs of the settings before play. Throws SuiteError when they cannot be
  // read: the caller tries again later.
  void LoadTableSettings() { table_.LoadSettings(); }

  // The file the script came from (UTF-8), the name the game log gives its games; empty while
  // the script has none.
  void SetScriptName(std::string name) { script_name_ = std::move(name); }
  const std::string& ScriptName() const { return script_name_; }

  // The play ends (the program, or a simulated session): the values PRINT gave last are shown,
  // and the observers hear PlayEnding.
  void EndPlay();

  bool ScriptRunning() const { return engine_.ScriptRunning(); }
  // Whether steps are wanted: Pause and a spin pause switch them off, Resume and the spin
  // pause's end on. They fall due only while a script runs besides.
  bool StepsEnabled() const { return steps_enabled_; }
  bool WaitingForReader() const { return waiting_for_reader_; }
  // The line the next step runs (from 0), or script::kNoLine when no script runs.
  int NextLine() const;
  const script::ScriptEngine& Engine() const { return engine_; }
  // The value of the variable at position (from 1, in declaration order).
  script::Value VariableValue(std::uint16_t position) const;

 private:
  // The interpreter's view: the display, less the timers, which go to the pacer.
  class EngineView final : public script::ScriptView {
   public:
    explicit EngineView(PlaySession& session) : session_(session) {}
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
    void SetStepTimerEnabled(bool enabled) override;
    void SetSpinPauseTimerEnabled(bool enabled) override;

   private:
    PlaySession& session_;
  };

  template <class Body>
  void Act(Body&& body);
  template <class Body>
  void Guarded(Body&& body);
  void Settle();
  void SyncStepping();
  void NotifyRunState();
  void SetStepsEnabled(bool enabled);
  void EndSpinPause();
  void ShowError(const std::string& text);
  // The session follows its table when it must hold everything while the reader runs, or when
  // it has observers to tell; a simulated table with nobody watching is left alone.
  void FollowTable();

  // TableObserver: while the reader runs, no line runs and no command is acted on.
  void BetPlaced(std::uint16_t count, std::uint16_t field) override;
  void WheelSpun() override;
  void ReaderStarting() override;
  void ReaderEnded(const script::QueryResult& result) override;

  PlayTable& table_;
  Pacer& pacer_;
  PlayDisplay& display_;
  const Texts& texts_;
  EngineView view_{*this};
  script::ScriptEngine engine_{view_, table_, texts_};
  std::vector<PlayObserver*> observers_;
  std::string script_name_;

  bool steps_enabled_ = true;
  bool waiting_for_reader_ = false;
  bool spin_pause_due_ = false;  // ended while the reader ran: ends once it has
  int modal_depth_ = 0;
  bool observed_running_ = false;
  bool following_table_ = false;
};

}  // namespace velmor::runner::play
