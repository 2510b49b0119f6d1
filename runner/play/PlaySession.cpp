/*
 * Connects a script engine to a table, a pacer and a display. User commands and pacer ticks call
 * the engine under Guarded, which turns a throw into an error box; Settle then brings the display,
 * the pacer and the observers into line with the engine's new state. The engine answers through
 * EngineView, whose timer requests become session state or pacer calls. Reader runs and open boxes
 * hold the steps through waiting_for_reader_ and modal_depth_.
 */
#include "runner/play/PlaySession.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/SuiteError.h"

namespace velmor::runner::play {

PlaySession::PlaySession(PlayTable& table, Pacer& pacer, PlayDisplay& display, const Texts& texts)
    : table_(table), pacer_(pacer), display_(display), texts_(texts) {
  // A table whose reading returns at once is followed only from the first AddObserver on; there is
  // no wait to hold commands back for.
  if (table_.ReadingWaits()) FollowTable();
  table_.SetWhileWaiting([this] { pacer_.WhileReaderRuns(); });
  pacer_.Attach(this);
}

PlaySession::~PlaySession() {
  pacer_.Attach(nullptr);
  table_.SetWhileWaiting({});
}

// While the reader runs, a command waits: the user sees the window repaint but nothing act.
template <class Body>
void PlaySession::Act(Body&& body) {
  if (waiting_for_reader_) return;
  Guarded(std::forward<Body>(body));
  Settle();
}

template <class Body>
void PlaySession::Guarded(Body&& body) {
  try {
    std::forward<Body>(body)();
  } catch (const std::exception& e) {
    ShowError(ErrorText(e, texts_));
  } catch (...) {
    ShowError("Unknown error");
  }
}

// A box that cannot be shown must not take the event loop down with it.
void PlaySession::ShowError(const std::string& text) {
  try {
    display_.ShowError(text);
  } catch (...) {
  }
  // Outside the try, so observers hear the text even when the box failed.
  for (PlayObserver* observer : observers_) observer->ErrorShown(text);
}

void PlaySession::Settle() {
  display_.ShowNextLine(NextLine());
  SyncStepping();
  NotifyRunState();
}

void PlaySession::SyncStepping() {
  // All four must hold, so whoever changes one has to end here. With two boxes open, closing one
  // takes modal_depth_ from 2 to 1 and the steps stay off; closing the other brings 0 and they may
  // go on.
  pacer_.SetStepping(steps_enabled_ && engine_.ScriptRunning() && !waiting_for_reader_ &&
                     modal_depth_ == 0);
}

void PlaySession::NotifyRunState() {
  // Compares with what the observers were last told, so a run is announced once, and one that
  // starts and ends within a single command is not announced at all.
  if (engine_.ScriptRunning() == observed_running_) return;
  observed_running_ = engine_.ScriptRunning();
  for (PlayObserver* observer : observers_) {
    if (observed_running_) {
      observer->ScriptStarted();
    } else {
      observer->ScriptStopped();
    }
  }
}

void PlaySession::FollowTable() {
  // The constructor and each AddObserver may come here; the flag keeps the session registered with
  // the table once.
  if (following_table_) return;
  following_table_ = true;
  table_.AddObserver(this);
}

void PlaySession::AddObserver(PlayObserver* observer) {
  observers_.push_back(observer);
  FollowTable();
}

void PlaySession::RemoveObserver(PlayObserver* observer) {
  // Drops every entry of this pointer, and does nothing if there is none. Not to be called from an
  // observer's own callback: the loops that tell observers iterate over the same vector.
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void PlaySession::SetStepsEnabled(bool enabled) {
  steps_enabled_ = enabled;
  SyncStepping();
}

void PlaySession::Run() {
  Act([this] { engine_.PrepareRun(); });
}

void PlaySession::Stop() {
  Act([this] { engine_.StopScript(); });
}

void PlaySession::Pause() {
  Act([this] { SetStepsEnabled(false); });
}

void PlaySession::Resume() {
  Act([this] { SetStepsEnabled(true); });
}

void PlaySession::StepDue() {
  // No line runs behind an open box: its nested event loop would otherwise step on.
  if (modal_depth_ > 0 || waiting_for_reader_) return;
  // Read before the step, which may end the script: its last step still counts as run, and StepRan
  // reaches the observers before Settle sends ScriptStopped.
  const bool running = engine_.ScriptRunning();
  // An error ends the step, not the run: the next step goes on where the interpreter is.
  Guarded([this] { engine_.ScriptStep(); });
  if (running) {
    for (PlayObserver* observer : observers_) observer->StepRan();
  }
  Settle();
}

void PlaySession::StepsDue(int max_steps_without_spin) {
  if (modal_depth_ > 0 || waiting_for_reader_) return;
  const bool running = engine_.ScriptRunning();
  Guarded([&] { engine_.RunSteps(max_steps_without_spin); });
  if (!engine_.ScriptRunning()) engine_.ShowPrintedValues();
  if (running) {
    for (PlayObserver* observer : observers_) observer->StepRan();
  }
  Settle();
}

void PlaySession::SpinPauseOver() {
  if (waiting_for_reader_) {
    // The pacer may signal more than once during a long reading; the flag still ends the pause a
    // single time, in ReaderEnded.
    spin_pause_due_ = true;
    return;
  }
  // An open box does not put this off: steps are enabled again, but SyncStepping holds them until
  // modal_depth_ is 0.
  Act([this] { EndSpinPause(); });
}

void PlaySession::WheelTurning() {
  // Not behind an open box or during the reader's run: the table is the reader's then.
  if (modal_depth_ > 0 || waiting_for_reader_) return;
  Guarded([this] { table_.WatchWheel(); });
}

void PlaySession::EndSpinPause() {
  pacer_.SetSpinPause(false);
  SetStepsEnabled(true);
}

void PlaySession::ModalOpened() {
  ++modal_depth_;
  SyncStepping();
}

void PlaySession::ModalClosed() {
  --modal_depth_;
  SyncStepping();
}

void PlaySession::EndPlay() {
  engine_.ShowPrintedValues();
  for (PlayObserver* observer : observers_) observer->PlayEnding();
}

int PlaySession::NextLine() const {
  return engine_.ScriptRunning() ? engine_.NextStepLine() : script::kNoLine;
}

script::Value PlaySession::VariableValue(std::uint16_t position) const {
  return engine_.VariableValue(position);
}

// TableObserver

void PlaySession::BetPlaced(std::uint16_t count, std::uint16_t field) {
  for (PlayObserver* observer : observers_) observer->BetPlaced(count, field);
}

void PlaySession::WheelSpun() {
  for (PlayObserver* observer : observers_) observer->WheelSpun();
}

void PlaySession::ReaderStarting() {
  waiting_for_reader_ = true;
  SyncStepping();
  for (PlayObserver* observer : observers_) observer->ReaderStarting();
}

void PlaySession::ReaderEnded(const script::QueryResult& result) {
  // Cleared first, because SyncStepping, also reached through EndSpinPause, keeps the steps off
  // while it is set.
  waiting_for_reader_ = false;
  if (spin_pause_due_) {
    spin_pause_due_ = false;
    EndSpinPause();
  }
  SyncStepping();
  for (PlayObserver* observer : observers_) observer->ReaderEnded(result);
}

// EngineView

int PlaySession::EngineView::LineCount() {
  return session_.display_.LineCount();
}

std::string PlaySession::EngineView::LineText(int index) {
  return session_.display_.LineText(index);
}

std::uint64_t PlaySession::EngineView::LinesRevision() {
  return session_.display_.LinesRevision();
}

void PlaySession::EngineView::SetEditorEnabled(bool enabled) {
  session_.display_.SetEditorEnabled(enabled);
}

void PlaySession::EngineView::SetEditorColour(script::EditorColour colour) {
  session_.display_.SetEditorColour(colour);
}

void PlaySession::EngineView::SetRunEnabled(bool enabled) {
  session_.display_.SetRunEnabled(enabled);
}

void PlaySession::EngineView::SetStopEnabled(bool enabled) {
  session_.display_.SetStopEnabled(enabled);
}

int PlaySession::EngineView::GridRowCount() {
  return session_.display_.GridRowCount();
}

void PlaySession::EngineView::SetGridRowCount(int rows) {
  session_.display_.SetGridRowCount(rows);
}

void PlaySession::EngineView::SetGridCell(int column, int row, const std::string& text) {
  session_.display_.SetGridCell(column, row, text);
}

void PlaySession::EngineView::SetLineCaption(const std::string& caption) {
  session_.display_.SetLineCaption(caption);
}

// The interpreter's own errors: it has stopped the script before it shows one.
void PlaySession::EngineView::ShowError(const std::string& text) {
  session_.display_.ShowError(text);
  for (PlayObserver* observer : session_.observers_) observer->ErrorShown(text);
}

void PlaySession::EngineView::ShowLineError(const std::string& text, int line) {
  session_.display_.ShowLineError(text, line);
  for (PlayObserver* observer : session_.observers_) observer->ErrorShown(text);
}

void PlaySession::EngineView::SetStepTimerEnabled(bool enabled) {
  // The engine's wish is one condition among SyncStepping's four, so enabling the timer behind a
  // box or during a reading starts nothing yet.
  session_.SetStepsEnabled(enabled);
}

void PlaySession::EngineView::SetSpinPauseTimerEnabled(bool enabled) {
  // Goes to the pacer without a look at modal_depth_: an open box does not hold up the pause.
  session_.pacer_.SetSpinPause(enabled);
}

}  // namespace velmor::runner::play
