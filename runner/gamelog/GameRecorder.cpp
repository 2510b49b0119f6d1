#include "runner/gamelog/GameRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

#include "runner/StatusLine.h"
#include "runner/gamelog/GameLogFile.h"
#include "runner/play/PlaySession.h"
#include "ui/Translation.h"

namespace velmor::runner::gamelog {

GameRecorder::GameRecorder(const play::PlaySession& session, QString folder, StatusLine& status,
                           Clock clock)
    : session_(session), folder_(std::move(folder)), status_(status), clock_(std::move(clock)) {
  enabled_ = !QFileInfo::exists(QDir(folder_).filePath(QLatin1String(kOffMarker)));
}

void GameRecorder::SetEnabled(bool enabled) {
  enabled_ = enabled;
  const QString marker = QDir(folder_).filePath(QLatin1String(kOffMarker));
  if (enabled) {
    QFile::remove(marker);
    return;
  }
  // Best effort: a folder that cannot be written keeps the choice for this run only.
  MakeLogFolder(folder_);
  QFile file(marker);
  if (file.open(QIODevice::WriteOnly)) file.close();
}

void GameRecorder::BetPlaced(std::uint16_t count, std::uint16_t field) {
  bets_.insert(bets_.end(), count, field);
}

void GameRecorder::WheelSpun() {
  Flush();  // spun again before a reading: that game had none
  GameRecord game;
  game.time = clock_();
  game.time.setOffsetFromUtc(game.time.offsetFromUtc());  // keeps the offset in the text
  game.script = QFileInfo(QString::fromStdString(session_.ScriptName())).fileName();
  game.bets.swap(bets_);
  game_ = std::move(game);
}

void GameRecorder::ReaderEnded(const script::QueryResult& result) {
  if (!game_) return;  // a reading without a spin is no game
  game_->reader_exit = result.exit_code;
  game_->number = result.number;
  if (result.found == "0" || result.found == "1") game_->run = result.found == "1" ? 1 : 0;
  Flush();
}

void GameRecorder::ScriptStopped() {
  Flush();
  bets_.clear();
}

void GameRecorder::PlayEnding() {
  Flush();  // the spin pause may still be running: its game would be lost with the program
}

void GameRecorder::Flush() {
  if (!game_) return;
  const GameRecord game = std::move(*game_);
  game_.reset();
  if (!enabled_) return;
  try {
    AppendGame(folder_, game);
  } catch (const std::exception& e) {
    if (shown_error_.isEmpty()) {
      shown_error_ = UserErrorText(e);
      status_.ShowMessage(shown_error_);
    }
    return;
  }
  if (!shown_error_.isEmpty()) {
    status_.ClearMessage(shown_error_);
    shown_error_.clear();
  }
  emit GameLogged(game);
}

}  // namespace velmor::runner::gamelog
