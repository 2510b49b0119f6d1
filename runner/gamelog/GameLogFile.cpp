#include "runner/gamelog/GameLogFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "base/SuiteError.h"
#include "platform/UserFolders.h"
#include "runner/gamelog/ScriptNameField.h"

namespace velmor::runner::gamelog {

namespace {

QByteArray CsvField(QByteArray bytes) {
  if (!bytes.contains(',') && !bytes.contains('"')) return bytes;
  bytes.replace("\"", "\"\"");
  return '"' + bytes + '"';
}

QByteArray OptionalNumber(const std::optional<int>& value) {
  return value ? QByteArray::number(*value) : QByteArray();
}

[[noreturn]] void Fail(const QString& path, const SuiteError& reason) {
  throw SuiteError(VELMOR_SOURCE("velmor::runner::gamelog::GameLogFile",
                                 "Spielprotokoll nicht geschrieben: %1: %2"),
                   {path.toStdString()}, reason);
}

// The file system's own words (Qt's), the same in every language here.
[[noreturn]] void Fail(const QString& path, const QString& reason) {
  Fail(path, SuiteError(reason.toStdString()));
}

// Whether the file's last byte is a line end (or it cannot be read to tell).
bool EndsLine(const QString& path, qint64 size) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || !file.seek(size - 1)) return true;
  char last = '\n';
  return !file.getChar(&last) || last == '\n';
}

}  // namespace

bool MakeLogFolder(const QString& folder) {
  const QFileInfo info(folder);
  if (info.isDir()) return true;
  if (info.exists()) return false;
  const QString parent = info.absolutePath();
  if (parent != info.absoluteFilePath() && !MakeLogFolder(parent)) return false;
  constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  // Made private from the start: there is no moment in which others could look in.
  if (!QDir().mkdir(folder, kOwnerOnly)) return QFileInfo(folder).isDir();
  // A restrictive umask must not leave our own new folder unusable.
  QFile::setPermissions(folder, kOwnerOnly);
  return true;
}

QString DefaultGameLogFolder() {
  QString state = QString::fromStdString(platform::UserStateFolder());
  // No such place told: the home folder's, as on Linux, rather than no log at all.
  if (state.isEmpty()) state = QDir::homePath() + QStringLiteral("/.local/state");
  return QDir::cleanPath(state + QStringLiteral("/velmor2"));
}

QString GameLogFileName(const QDate& day) {
  return QStringLiteral("games-%1.csv").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
}

QString FormatLogTime(const QDateTime& time) {
  const int offset = time.offsetFromUtc();
  const int minutes = (offset < 0 ? -offset : offset) / 60;
  return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
         QStringLiteral("%1%2:%3")
             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
             .arg(minutes / 60, 2, 10, QLatin1Char('0'))
             .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QByteArray FormatGameLine(const GameRecord& game) {
  QStringList bets;
  for (int field : game.bets) bets << QString::number(field);
  QByteArray line = FormatLogTime(game.time).toUtf8();
  line += ',' + CsvField(EncodeScriptName(game.script));
  line += ',' + bets.join(QLatin1Char(' ')).toUtf8();
  line += ',' + OptionalNumber(game.number);
  line += ',' + OptionalNumber(game.run);
  line += ',' + OptionalNumber(game.reader_exit);
  line += '\n';
  return line;
}

void AppendGame(const QString& folder, const GameRecord& game) {
  if (!MakeLogFolder(folder))
    Fail(folder, SuiteError(VELMOR_SOURCE("velmor::runner::gamelog::GameLogFile",
                                          "Ordner kann nicht angelegt werden"),
                            {}));
  const QString path = QDir(folder).filePath(GameLogFileName(game.time.date()));
  QFile file(path);
  // Unbuffered: the line reaches the file in one write; Append opens it for appending only.
  if (!file.open(QIODevice::Append | QIODevice::Unbuffered)) Fail(path, file.errorString());
  const qint64 old_size = file.size();
  QByteArray bytes;
  if (old_size == 0) {
    bytes = QByteArray(kGameLogHeader) + '\n';
  } else if (!EndsLine(path, old_size)) {
    bytes = "\n";  // a line cut short before stays one damaged line, not two
  }
  bytes += FormatGameLine(game);
  const qint64 written = file.write(bytes);
  if (written == bytes.size()) return;
  // A full disk or quota stores part of the line: take it back, or the next game would be
  // glued onto it and both be lost.
  const SuiteError reason =
      written < 0 ? SuiteError(file.errorString().toStdString())
                  : SuiteError(VELMOR_SOURCE("velmor::runner::gamelog::GameLogFile",
                                             "nur %1 von %2 Bytes geschrieben"),
                               {std::to_string(written), std::to_string(bytes.size())});
  file.resize(old_size);
  Fail(path, reason);
}

}  // namespace velmor::runner::gamelog
