#include "runner/gamelog/GameLogParser.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "runner/gamelog/GameLogFile.h"
#include "runner/gamelog/ScriptNameField.h"

namespace velmor::runner::gamelog {

namespace {

constexpr int kFieldCount = 6;

// Fields of one CSV line; nullopt when a quote is left open or stray text follows one.
std::optional<std::vector<QByteArray>> SplitCsv(const QByteArray& line) {
  std::vector<QByteArray> fields;
  QByteArray field;
  qsizetype i = 0;
  for (;;) {
    field.clear();
    if (i < line.size() && line[i] == '"') {
      ++i;
      for (;;) {
        if (i >= line.size()) return std::nullopt;
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      if (i < line.size() && line[i] != ',') return std::nullopt;
    } else {
      while (i < line.size() && line[i] != ',') field += line[i++];
    }
    fields.push_back(field);
    if (i >= line.size()) return fields;
    ++i;  // the comma
  }
}

// Plain decimal digits, an optional minus where allowed, within [low, high].
std::optional<int> StrictInt(const QByteArray& text, long long low, long long high) {
  if (text.isEmpty() || text.size() > 11) return std::nullopt;
  qsizetype i = text[0] == '-' && low < 0 ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  for (qsizetype j = i; j < text.size(); ++j)
    if (text[j] < '0' || text[j] > '9') return std::nullopt;
  const long long value = text.toLongLong();
  if (value < low || value > high) return std::nullopt;
  return static_cast<int>(value);
}

// Empty text is an empty value; anything else must be a number in range.
bool OptionalInt(const QByteArray& text, long long low, long long high, std::optional<int>& out) {
  if (text.isEmpty()) return true;
  out = StrictInt(text, low, high);
  return out.has_value();
}

std::optional<GameRecord> ParseLine(const QByteArray& line) {
  const std::optional<std::vector<QByteArray>> fields = SplitCsv(line);
  if (!fields || fields->size() != kFieldCount) return std::nullopt;
  const std::vector<QByteArray>& f = *fields;
  GameRecord game;
  // Only plain ASCII reads as a time: text of another encoding never does.
  static const QRegularExpression kTime(
      QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(\\.\\d+)?(Z|[+-]\\d\\d:\\d\\d)$"));
  const QString time = QString::fromLatin1(f[0]);
  if (!kTime.match(time).hasMatch()) return std::nullopt;
  game.time = QDateTime::fromString(time, Qt::ISODateWithMs);
  if (!game.time.isValid()) return std::nullopt;
  game.script = DecodeScriptName(f[1]);
  for (const QByteArray& bet : f[2].split(' ')) {
    if (bet.isEmpty()) continue;
    const std::optional<int> field = StrictInt(bet, 0, 65535);
    if (!field) return std::nullopt;
    game.bets.push_back(*field);
  }
  // The number the script took: 0 .. 36 or 255 from the reader, any whole number when something
  // else wrote the result.
  if (!OptionalInt(f[3], -2147483648LL, 2147483647LL, game.number)) return std::nullopt;
  if (!OptionalInt(f[4], 0, 1, game.run)) return std::nullopt;
  if (!OptionalInt(f[5], -2147483648LL, 2147483647LL, game.reader_exit)) return std::nullopt;
  return game;
}

}  // namespace

ParsedLog ParseGameLog(const QByteArray& bytes) {
  ParsedLog parsed;
  QByteArray text = bytes;
  if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
  for (QByteArray line : text.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.trimmed().isEmpty() || line == kGameLogHeader) continue;
    if (std::optional<GameRecord> game = ParseLine(line)) {
      parsed.games.push_back(std::move(*game));
    } else {
      ++parsed.skipped;
    }
  }
  return parsed;
}

ParsedLog LoadGameLogs(const QString& folder, std::optional<QDate> first,
                       const std::function<bool()>& stop) {
  static const QRegularExpression kName(QStringLiteral("^games-(\\d{4}-\\d\\d-\\d\\d)\\.csv$"));
  ParsedLog all;
  const QStringList names =
      QDir(folder).entryList({QStringLiteral("games-*.csv")}, QDir::Files, QDir::Name);
  for (const QString& name : names) {
    if (stop && stop()) break;
    const QRegularExpressionMatch match = kName.match(name);
    if (!match.hasMatch()) continue;
    const QDate day = QDate::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid() || (first && day < *first)) continue;
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    ParsedLog one = ParseGameLog(file.readAll());
    all.skipped += one.skipped;
    for (GameRecord& game : one.games) all.games.push_back(std::move(game));
  }
  return all;
}

}  // namespace velmor::runner::gamelog
