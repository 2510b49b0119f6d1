/*
 * Converts script names to one-line log text and back, working on UTF-8 bytes. The encoder escapes
 * first and adds the apostrophe last; the decoder drops the apostrophe first, then undoes the
 * escapes in one pass from left to right.
 */
#include "runner/gamelog/ScriptNameField.h"

namespace velmor::runner::gamelog {

namespace {

constexpr char kTextMark = '\'';
constexpr char kEscape = '\\';

bool IsControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7f;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

QByteArray EncodeScriptName(const QString& name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  QByteArray field;
  // Byte by byte is safe: no byte of a multi-byte UTF-8 sequence is below 0x80.
  for (const char c : name.toUtf8()) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == kEscape) {
      field += "\\\\";
    } else if (IsControl(byte)) {
      field += "\\x";
      // A line feed, 0x0a, becomes \x0A.
      field += kHex[byte >> 4];
      field += kHex[byte & 0xf];
    } else {
      field += c;
    }
  }
  if (!field.isEmpty() && QByteArray("=+-@'").contains(field[0])) field.prepend(kTextMark);
  return field;
}

QString DecodeScriptName(const QByteArray& field) {
  const qsizetype size = field.size();
  qsizetype i = field.startsWith(kTextMark) ? 1 : 0;
  QByteArray name;
  name.reserve(size);
  while (i < size) {
    if (field[i] == kEscape && i + 1 < size) {
      // Doubled backslashes are taken as a pair, so an x after them is plain text and does not
      // start an escape.
      if (field[i + 1] == kEscape) {
        name += kEscape;
        i += 2;
        continue;
      }
      if (field[i + 1] == 'x' && i + 3 < size) {
        const int high = HexValue(field[i + 2]);
        const int low = HexValue(field[i + 3]);
        if (high >= 0 && low >= 0) {
          name += static_cast<char>(high * 16 + low);
          i += 4;
          continue;
        }
      }
    }
    // Incomplete or unknown escapes, such as \x4 at the end, are kept as they stand.
    name += field[i++];
  }
  return QString::fromUtf8(name);
}

}  // namespace velmor::runner::gamelog
