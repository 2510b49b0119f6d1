// Feeds any bytes to the script file loader: the encoding it picks, the lines it makes, and the
// bytes a save of the loaded text writes back.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "runner/ScriptFile.h"

namespace {

using velmor::runner::ScriptEncoding;

void Require(bool condition) {
  if (!condition) std::abort();
}

// The file with every line end (CR LF, lone CR, lone LF) written as CR LF.
QByteArray WithCrLf(const QByteArray& bytes) {
  QByteArray out;
  out.reserve(bytes.size() * 2);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      out.append("\r\n");
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      out.append(c);
    }
  }
  return out;
}

qsizetype LineEnds(const QByteArray& crlf) {
  return crlf.count("\r\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const velmor::runner::ScriptText loaded = velmor::runner::DecodeScript(bytes);
  Require(!loaded.text.contains(QLatin1Char('\r')));

  QByteArray expected = WithCrLf(bytes);
  // A UTF-8 byte order mark is not part of the text.
  if (loaded.encoding == ScriptEncoding::kUtf8 && expected.startsWith("\xEF\xBB\xBF"))
    expected.remove(0, 3);
  Require(loaded.text.count(QLatin1Char('\n')) == LineEnds(expected));

  // Saving the loaded text unchanged gives the file back, in the encoding it came in.
  ScriptEncoding encoding = loaded.encoding;
  const QByteArray saved = velmor::runner::EncodeScript(loaded.text, encoding);
  Require(encoding == loaded.encoding);
  Require(saved == expected);
  return 0;
}
