#pragma once

#include <QPointer>
#include <QString>
#include <memory>

#include "platform/GlobalKey.h"
#include "platform/StopInbox.h"

class QAction;
class QMenu;

namespace velmor::runner {

class StatusLine;
class StopKeyControl;
class TForm1;
namespace simulation {
class SimulationDialog;
}  // namespace simulation
namespace gamelog {
class GameRecorder;
class HistoryWindow;
}  // namespace gamelog

// What the runner's window gets beyond the original form: the status line, the stop key, the
// game log and its history window, with the menu "Pr&otokoll" to switch the log and open the
// window. Lives as long as the form; the form must outlive it.
class PlayControls {
 public:
  // stop_key may be null (no global keys on this desktop), and so may stop_calls (none on
  // this system).
  PlayControls(TForm1& form, platform::GlobalKey* stop_key, platform::StopInbox* stop_calls,
               const QString& log_folder);
  ~PlayControls();

  void ShowHistory();
  void ShowSimulation();
  simulation::SimulationDialog* simulation_dialog();

  StatusLine& status() { return *status_; }
  StopKeyControl& stop_key() { return *stop_key_; }
  gamelog::GameRecorder& recorder() { return *recorder_; }
  gamelog::HistoryWindow* history();

  QMenu* Protokoll1;
  QAction* Aufzeichnen1;  // checkable: the log on or off
  QAction* Verlauf1;
  QAction* Simulation1;  // "Simulation ...": the editor's script on simulated tables

 private:
  TForm1& form_;
  std::unique_ptr<StatusLine> status_;
  std::unique_ptr<StopKeyControl> stop_key_;
  std::unique_ptr<gamelog::GameRecorder> recorder_;
  QPointer<gamelog::HistoryWindow> history_;
  QPointer<simulation::SimulationDialog> simulation_;
};

}  // namespace velmor::runner
