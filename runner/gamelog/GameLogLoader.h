#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QThread>
#include <memory>
#include <optional>

#include "runner/gamelog/GameLogParser.h"

namespace velmor::runner::gamelog {

// Reads the log's files on a thread of its own: months of logs must not hold up the window that
// asked. Each Load is answered by one Loaded, in order, on the thread that owns the loader.
class GameLogLoader : public QObject {
  Q_OBJECT

 public:
  explicit GameLogLoader(QString folder, QObject* parent = nullptr);
  // Cuts a reading in progress short and waits for the thread to end; no Loaded follows.
  ~GameLogLoader() override;

  // The days from first on (every file without first); request comes back with the result.
  void Load(int request, std::optional<QDate> first);

 signals:
  void Loaded(int request, velmor::runner::gamelog::ParsedLog log);

 private:
  QString folder_;
  QThread thread_;
  std::unique_ptr<QObject> worker_;  // lives in thread_
};

}  // namespace velmor::runner::gamelog
