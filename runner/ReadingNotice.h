#pragma once

#include <QCoreApplication>
#include <QString>

#include "runner/play/PlayObserver.h"

namespace velmor::runner {

class StatusLine;

// Says in the status line when the reader found no number ("255"): the script takes that
// value like any other, and a page that has moved would otherwise go unnoticed. The notice
// names the game and how many games of the run went without a number; it goes once a reading
// finds a number again.
class ReadingNotice : public play::PlayObserver {
  Q_DECLARE_TR_FUNCTIONS(velmor::runner::ReadingNotice)

 public:
  explicit ReadingNotice(StatusLine& status) : status_(status) {}

  void ScriptStarted() override;
  void WheelSpun() override { ++games_; }
  void ReaderEnded(const script::QueryResult& result) override;

 private:
  StatusLine& status_;
  int games_ = 0;   // spins since Run
  int missed_ = 0;  // readings without a number since Run
  QString shown_;
};

}  // namespace velmor::runner
