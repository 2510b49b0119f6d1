/*
 * Joins the stop key, the game log, the notice about missing numbers and the simulation to the
 * runner's window. The constructor registers the three observers with the window's play session,
 * then adds the menu entries and their connections. From then on the session drives the observers,
 * which report through one shared status line, and the menu opens the history and simulation
 * windows on demand. The destructor takes the observers out of the session before they are
 * destroyed.
 */
#include "runner/PlayControls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "runner/ReadingNotice.h"
#include "runner/RunnerWindow.h"
#include "runner/StatusLine.h"
#include "runner/StopKeyControl.h"
#include "runner/gamelog/GameRecorder.h"
#include "runner/gamelog/HistoryWindow.h"
#include "runner/simulation/SimulationDialog.h"

namespace velmor::runner {

PlayControls::PlayControls(RunnerWindow& window, platform::GlobalKey* stop_key,
                           platform::StopInbox* stop_calls, const QString& log_folder,
                           const QString& stop_calls_failure)
    : window_(window),
      status_(std::make_unique<StatusLine>(window)),
      stop_key_(std::make_unique<StopKeyControl>(window.Session(), stop_key, stop_calls, *status_,
                                                 stop_calls_failure)),
      recorder_(std::make_unique<gamelog::GameRecorder>(window.Session(), log_folder, *status_)),
      reading_notice_(std::make_unique<ReadingNotice>(*status_)) {
  window.Session().AddObserver(stop_key_.get());
  window.Session().AddObserver(recorder_.get());
  window.Session().AddObserver(reading_notice_.get());

  log_menu_ = window.menuBar()->addMenu(tr("Pr&otokoll"));
  record_action_ = log_menu_->addAction(tr("Spiele &aufzeichnen"));
  record_action_->setCheckable(true);
  record_action_->setChecked(recorder_->Enabled());
  history_action_ = log_menu_->addAction(tr("&Verlauf ..."));
  // The connection follows setChecked, so showing the initial state does not call SetEnabled. This
  // class is no QObject, so the recorder is the context of each connection: the actions belong to
  // the window and live on, but once the recorder is gone no lambda runs with a dead this.
  QObject::connect(record_action_, &QAction::toggled, recorder_.get(),
                   [this](bool on) { recorder_->SetEnabled(on); });
  QObject::connect(history_action_, &QAction::triggered, recorder_.get(),
                   [this] { ShowHistory(); });
  simulation_action_ = new QAction(tr("Si&mulation ..."), window.FileMenu());
  window.FileMenu()->insertAction(window.QuitAction(), simulation_action_);
  QObject::connect(simulation_action_, &QAction::triggered, recorder_.get(),
                   [this] { ShowSimulation(); });
  QObject::connect(recorder_.get(), &gamelog::GameRecorder::GameLogged, recorder_.get(),
                   [this](const gamelog::GameRecord& game) {
                     // A hidden history window is left out; ShowHistory reloads it before it is
                     // shown again.
                     if (history_ && history_->isVisible()) history_->AddGame(game);
                   });
}

PlayControls::~PlayControls() {
  // The session holds plain pointers to these three, so they leave it before the members are
  // destroyed.
  window_.Session().RemoveObserver(reading_notice_.get());
  window_.Session().RemoveObserver(recorder_.get());
  window_.Session().RemoveObserver(stop_key_.get());
  // Both windows are children of the runner window. If one is already gone its QPointer is null,
  // and deleting null does nothing.
  delete history_.data();
  delete simulation_.data();
}

simulation::SimulationDialog* PlayControls::Simulation() {
  return simulation_.data();
}

// The script as the editor holds it now, not as it was saved.
void PlayControls::ShowSimulation() {
  // A running simulation is only brought to the front and keeps the script it began with.
  // Otherwise the old dialog goes and a new one takes the editor's present lines.
  if (!simulation_ || !simulation_->running()) {
    delete simulation_.data();
    std::vector<std::string> lines;
    for (int line = 0; line < window_.LineCount(); ++line) lines.push_back(window_.LineText(line));
    simulation_ = new simulation::SimulationDialog(std::move(lines), recorder_->Folder(), &window_);
  }
  simulation_->show();
  simulation_->raise();
  simulation_->activateWindow();
}

gamelog::HistoryWindow* PlayControls::History() {
  return history_.data();
}

void PlayControls::ShowHistory() {
  if (!history_) {
    // A window of the runner window's: it closes with it.
    history_ = new gamelog::HistoryWindow(recorder_->Folder(), &QDate::currentDate, &window_);
  } else {
    history_->Reload();
  }
  history_->show();
  history_->raise();
  history_->activateWindow();
}

}  // namespace velmor::runner
