#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "platform/GlobalKey.h"
#include "platform/StopInbox.h"
#include "runner/play/PlayObserver.h"
#include "ui/StopKeyWatcher.h"

namespace velmor::runner {

class StatusLine;
namespace play {
class PlaySession;
}  // namespace play

// The runner's side of the stop key. It holds the key while a script runs and presses Stop when
// the key comes. While the reader runs, the reader holds the key instead (an X server lets only
// one program grab a key), so it is let go before the reader starts and taken back afterwards.
// A stop call stops the script as the key does; one that comes while the reader runs stops
// it once the reader has ended, as the play acts on nothing before.
class StopKeyControl : public QObject, public play::PlayObserver {
  Q_OBJECT

 public:
  // key may be null: no stop key on this desktop; inbox may be null: no stop calls, and
  // inbox_failure, when not empty, says why (shown once on the status line).
  StopKeyControl(play::PlaySession& session, platform::GlobalKey* key, platform::StopInbox* inbox,
                 StatusLine& status, const QString& inbox_failure = {});

  void ScriptStarted() override;
  void ScriptStopped() override;
  void ReaderStarting() override;
  void ReaderEnded(const script::QueryResult& result) override;

  const StopKeyWatcher& Watcher() const { return watcher_; }

 private:
  void Arm();
  void Pressed();

  play::PlaySession& session_;
  StatusLine& status_;
  bool have_keys_;
  bool reading_ = false;
  bool stop_after_reading_ = false;
  StopKeyWatcher watcher_;
  std::vector<platform::HotKey> reported_refused_;
  QString reported_message_;
};

}  // namespace velmor::runner
