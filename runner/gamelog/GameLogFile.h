#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include "runner/gamelog/GameRecord.h"

namespace velmor::runner::gamelog {

// velmor2 in the user's state folder: $XDG_STATE_HOME/velmor2 or ~/.local/state/velmor2 on
// Linux, %LOCALAPPDATA%\velmor2 on Windows.
QString DefaultGameLogFolder();
// Makes folder and the parents it lacks readable by the owner only, as the settings store does
// with its own; a folder that is there already stays as it is. False when it cannot be made.
bool MakeLogFolder(const QString& folder);
// "games-2026-12-14.csv"
QString GameLogFileName(const QDate& day);
// "2026-12-14T10:05:03+01:00": ISO 8601 with the offset the time carries.
QString FormatLogTime(const QDateTime& time);
// One CSV line with its line end.
QByteArray FormatGameLine(const GameRecord& game);

// Appends the game to the day's file in folder (the folder and the file's header are made when
// missing). The line goes out in one write to a file opened for appending, so a crash or a
// kill leaves every earlier line whole; a write cut short (full disk, quota) is taken back, and
// a line left without its end starts the next game on a line of its own. Throws SuiteError with
// the user's message.
void AppendGame(const QString& folder, const GameRecord& game);

}  // namespace velmor::runner::gamelog
