#include "runner/gamelog/GameRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

#include "runner/Form1.h"
#include "runner/StatusLine.h"
#include "runner/gamelog/GameLogFile.h"
#include "shared/TextToNumber.h"

namespace velmor::runner::gamelog {

GameRecorder::GameRecorder(TForm1& form, SettingsStore& store, QString folder, StatusLine& status,
                           Clock clock)
    : form_(form),
      store_(store),
      folder_(std::move(folder)),
      status_(status),
      clock_(std::move(clock)) {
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
  QDir().mkpath(folder_);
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
  game.script = QFileInfo(form_.ScriptFileName).fileName();
  game.bets.swap(bets_);
  game_ = std::move(game);
}

void GameRecorder::ReaderEnded(std::int32_t exit_code) {
  if (!game_) return;  // a reading without a spin is no game
  ReadResult(exit_code);
  Flush();
}

void GameRecorder::ScriptStopped() {
  Flush();
  bets_.clear();
}

// Only a reader that ended normally has published; any other end leaves an old value.
void GameRecorder::ReadResult(std::int32_t exit_code) {
  game_->reader_exit = exit_code;
  if (exit_code != 0) return;
  try {
    const std::optional<std::int32_t> number = TextToInt32Strict(store_.ReadSetting("erg"));
    if (number && ((*number >= 0 && *number <= 36) || *number == 255)) game_->number = *number;
    const std::string run = store_.ReadSetting("run");
    if (run == "0" || run == "1") game_->run = run == "1" ? 1 : 0;
  } catch (const std::exception&) {
    // The line still tells that the game was played.
  }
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
      shown_error_ = QString::fromUtf8(e.what());
      status_.ShowMessage(shown_error_);
    }
    return;
  }
  if (!shown_error_.isEmpty()) {
    status_.ClearMessage(shown_error_);
    shown_error_.clear();
  }
  emit gameLogged();
}

}  // namespace velmor::runner::gamelog
