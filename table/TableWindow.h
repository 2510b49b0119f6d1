#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "shared/FieldTable.h"
#include "shared/ResultBox.h"
#include "shared/SettingsStore.h"
#include "table/TableGame.h"
#include "table/TableView.h"
#include "ui/ErrorGuard.h"

namespace velmor::table {

// The practice table's window: the felt, a status line and the Calibrate button, which writes
// the 48 spots of this window into the settings store so the suite can play it at once.
class TableWindow : public QWidget {
  Q_OBJECT

 public:
  TableWindow(std::uint32_t seed, Cents bank, TableGame::LogSink log, SettingsStore& store,
              ErrorReporter& reporter);

  TableGame& game() { return game_; }
  TableView& view() { return *view_; }
  const QLabel& status() const { return *status_; }

  // The spots' probe points on the screen, in physical pixels.
  FieldTable ScreenPoints() const;
  // The result box or strip on the screen, in physical pixels; empty when the table lights the
  // field.
  ResultBox ScreenResultBox() const;
  // Writes ScreenPoints into the store (x0 .. x47, then y0 .. y47), then how the table shows
  // its results: "readmode" "lit", or "text" with the box (rx .. rh) and its newest end.
  void Calibrate();
  // Logs a "banner" line for each click on the banner: the reader clicks it once per field it
  // moves on to, so the lines count how far a scan went.
  void SetLogBanner(bool on) { log_banner_ = on; }
  // Logs "active" and "inactive" as the window gains and loses the keyboard focus: where the
  // desktop gives the focus itself, a test learns from it when another window has it.
  void SetLogFocus(bool on) { log_focus_ = on; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void UpdateStatus();

  TableGame::LogSink log_;
  TableGame game_;
  SettingsStore& store_;
  ErrorReporter& reporter_;
  TableView* view_;
  QLabel* status_;
  QPushButton* calibrate_;
  bool log_banner_ = false;
  bool log_focus_ = false;
};

}  // namespace velmor::table
