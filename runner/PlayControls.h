#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <memory>

#include "platform/GlobalKey.h"
#include "platform/StopInbox.h"

class QAction;
class QMenu;

namespace velmor::runner {

class ReadingNotice;
class StatusLine;
class StopKeyControl;
class RunnerWindow;
namespace simulation {
class SimulationDialog;
}  // namespace simulation
namespace gamelog {
class GameRecorder;
class HistoryWindow;
}  // namespace gamelog

// What the runner's window gets beyond its script controls: the status line, the stop key, the
// game log and its history window, with the menu "Pr&otokoll" to switch the log and open the
// window. Lives as long as the window; the window must outlive it.
class PlayControls {
  Q_DECLARE_TR_FUNCTIONS(velmor::runner::PlayControls)

 public:
  // stop_key may be null (no global keys on this desktop), and so may stop_calls (none on
  // this system, or stop_calls_failure says why this runner could not open its inbox).
  PlayControls(RunnerWindow& window, platform::GlobalKey* stop_key, platform::StopInbox* stop_calls,
               const QString& log_folder, const QString& stop_calls_failure = {});
  ~PlayControls();

  void ShowHistory();
  void ShowSimulation();
  simulation::SimulationDialog* Simulation();

  StatusLine& Status() { return *status_; }
  StopKeyControl& StopKey() { return *stop_key_; }
  gamelog::GameRecorder& Recorder() { return *recorder_; }
  gamelog::HistoryWindow* History();

  QMenu* LogMenu() const { return log_menu_; }
  QAction* RecordAction() const { return record_action_; }
  QAction* HistoryAction() const { return history_action_; }
  QAction* SimulationAction() const { return simulation_action_; }

 private:
  QMenu* log_menu_;
  QAction* record_action_;  // checkable: the log on or off
  QAction* history_action_;
  QAction* simulation_action_;  // "Simulation ...": the editor's script on simulated tables
  RunnerWindow& window_;
  std::unique_ptr<StatusLine> status_;
  std::unique_ptr<StopKeyControl> stop_key_;
  std::unique_ptr<gamelog::GameRecorder> recorder_;
  std::unique_ptr<ReadingNotice> reading_notice_;
  QPointer<gamelog::HistoryWindow> history_;
  QPointer<simulation::SimulationDialog> simulation_;
};

}  // namespace velmor::runner
