#include "runner/PlayControls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "runner/Form1.h"
#include "runner/StatusLine.h"
#include "runner/StopKeyControl.h"
#include "runner/gamelog/GameRecorder.h"
#include "runner/gamelog/HistoryWindow.h"
#include "runner/simulation/SimulationDialog.h"

namespace velmor::runner {

PlayControls::PlayControls(TForm1& form, platform::GlobalKey* stop_key,
                           platform::StopInbox* stop_calls, const QString& log_folder)
    : form_(form),
      status_(std::make_unique<StatusLine>(form)),
      stop_key_(std::make_unique<StopKeyControl>(form, stop_key, stop_calls, *status_)),
      recorder_(std::make_unique<gamelog::GameRecorder>(form, log_folder, *status_)) {
  form.AddRunObserver(stop_key_.get());
  form.AddRunObserver(recorder_.get());
  form.Table().AddObserver(stop_key_.get());
  form.Table().AddObserver(recorder_.get());

  Protokoll1 = form.MainMenu1->addMenu(QStringLiteral("Pr&otokoll"));
  Aufzeichnen1 = Protokoll1->addAction(QStringLiteral("Spiele &aufzeichnen"));
  Aufzeichnen1->setCheckable(true);
  Aufzeichnen1->setChecked(recorder_->enabled());
  Verlauf1 = Protokoll1->addAction(QStringLiteral("&Verlauf ..."));
  QObject::connect(Aufzeichnen1, &QAction::toggled, recorder_.get(),
                   [this](bool on) { recorder_->SetEnabled(on); });
  QObject::connect(Verlauf1, &QAction::triggered, recorder_.get(), [this] { ShowHistory(); });
  Simulation1 = new QAction(QStringLiteral("Si&mulation ..."), form.Datei1);
  form.Datei1->insertAction(form.Beenden1, Simulation1);
  QObject::connect(Simulation1, &QAction::triggered, recorder_.get(), [this] { ShowSimulation(); });
  QObject::connect(recorder_.get(), &gamelog::GameRecorder::GameLogged, recorder_.get(),
                   [this](const gamelog::GameRecord& game) {
                     if (history_ && history_->isVisible()) history_->AddGame(game);
                   });
}

PlayControls::~PlayControls() {
  delete history_.data();
  delete simulation_.data();
}

simulation::SimulationDialog* PlayControls::simulation_dialog() {
  return simulation_.data();
}

// The script as the editor holds it now, not as it was saved.
void PlayControls::ShowSimulation() {
  if (!simulation_ || !simulation_->running()) {
    delete simulation_.data();
    std::vector<std::string> lines;
    for (int line = 0; line < form_.LineCount(); ++line) lines.push_back(form_.LineText(line));
    simulation_ = new simulation::SimulationDialog(std::move(lines), recorder_->folder(), &form_);
  }
  simulation_->show();
  simulation_->raise();
  simulation_->activateWindow();
}

gamelog::HistoryWindow* PlayControls::history() {
  return history_.data();
}

void PlayControls::ShowHistory() {
  if (!history_) {
    // A window of the form's: it closes with it.
    history_ = new gamelog::HistoryWindow(recorder_->folder(), &QDate::currentDate, &form_);
  } else {
    history_->Reload();
  }
  history_->show();
  history_->raise();
  history_->activateWindow();
}

}  // namespace velmor::runner
