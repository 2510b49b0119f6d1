#include "runner/ScriptFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include "base/SuiteError.h"
#include "runner/Cp1252.h"

namespace velmor::runner {
namespace {

QString NormaliseLineEnds(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

[[noreturn]] void Fail(const QString& text) {
  throw SuiteError(text.toStdString());
}

char UpperAscii(QChar c) {
  const char16_t u = c.unicode();
  return static_cast<char>(u >= 'a' && u <= 'z' ? u - ('a' - 'A') : (u < 0x80 ? u : 0));
}

}  // namespace

ScriptText DecodeScript(const QByteArray& bytes) {
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8(bytes);
  if (!utf8.hasError()) return {NormaliseLineEnds(std::move(text)), ScriptEncoding::kUtf8};
  return {NormaliseLineEnds(DecodeCp1252(bytes)), ScriptEncoding::kCp1252};
}

QByteArray EncodeScript(const QString& text, ScriptEncoding& encoding) {
  QString with_cr_lf = text;
  with_cr_lf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  if (encoding == ScriptEncoding::kCp1252) {
    if (std::optional<QByteArray> bytes = EncodeCp1252(with_cr_lf)) return *bytes;
    // Writing '?' for what the code page lacks would lose text the user typed.
    encoding = ScriptEncoding::kUtf8;
  }
  return with_cr_lf.toUtf8();
}

ScriptText LoadScriptFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Fail(QStringLiteral("Cannot open file %1").arg(path));
  // Read at most one byte past the capacity: a device or a fifo may never end.
  const QByteArray bytes = file.read(kMemoCapacityBytes + 1);
  if (file.error() != QFileDevice::NoError) Fail(QStringLiteral("Cannot open file %1").arg(path));
  if (bytes.size() > kMemoCapacityBytes) Fail(QStringLiteral("Text exceeds memo capacity"));
  return DecodeScript(bytes);
}

ScriptEncoding SaveScriptFile(const QString& path, const QString& text, ScriptEncoding encoding) {
  const QByteArray bytes = EncodeScript(text, encoding);
  QSaveFile file(path);
  // A folder we may not write in but a file we may: write the file in place, as before.
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    Fail(QStringLiteral("Cannot create file %1").arg(path));
  }
  return encoding;
}

QString ApplyScriptExtension(const QString& path) {
  const qsizetype n = path.size();
  if (n >= 3 && path[n - 3] == QLatin1Char('.') && UpperAscii(path[n - 2]) == 'C' &&
      UpperAscii(path[n - 1]) == 'R') {
    return path;
  }
  return path + QStringLiteral(".cr");
}

}  // namespace velmor::runner
