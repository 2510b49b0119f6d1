#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "runner/gamelog/GameRecord.h"
#include "runner/play/PlayObserver.h"

namespace velmor::runner {
class StatusLine;
namespace play {
class PlaySession;
}  // namespace play
}  // namespace velmor::runner

namespace velmor::runner::gamelog {

// Follows the runner's play and appends each game to the log: a spin closes the bets placed
// since the one before, the first reading after it gives the number, the very value the script
// took (empty exactly when the script found no number), with the reader's exit code. A spin
// that no reading follows (the script stopped, spun again, or the program ended) is logged
// without a number.
//
// A log that cannot be written is said once in the status line; the script goes on and the
// next game tries again. Whether the log is written is remembered in the log folder.
class GameRecorder : public QObject, public play::PlayObserver {
  Q_OBJECT

 public:
  using Clock = std::function<QDateTime()>;
  // The file in the log folder whose presence turns the log off.
  static constexpr char kOffMarker[] = "log-off";

  // session: the play it follows, which names the script.
  GameRecorder(const play::PlaySession& session, QString folder, StatusLine& status,
               Clock clock = &QDateTime::currentDateTime);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  const QString& Folder() const { return folder_; }

  void ScriptStopped() override;
  void PlayEnding() override;
  void BetPlaced(std::uint16_t count, std::uint16_t field) override;
  void WheelSpun() override;
  void ReaderEnded(const script::QueryResult& result) override;

 signals:
  // After the game's line is in the log.
  void GameLogged(const velmor::runner::gamelog::GameRecord& game);

 private:
  void Flush();

  const play::PlaySession& session_;
  QString folder_;
  StatusLine& status_;
  Clock clock_;
  bool enabled_ = true;
  std::vector<int> bets_;           // placed since the last spin
  std::optional<GameRecord> game_;  // spun, waiting for its reading
  QString shown_error_;
};

}  // namespace velmor::runner::gamelog
