#pragma once

#include <QByteArray>
#include <QString>

namespace velmor::runner {

// How a script file's bytes are to be read and written back.
enum class ScriptEncoding { kUtf8, kCp1252 };

// The editor's text, lines separated by '\n', and the encoding its file came in.
struct ScriptText {
  QString text;
  ScriptEncoding encoding = ScriptEncoding::kUtf8;
};

// The most a script file may hold to be loaded into the editor: far above any real script (the
// runner runs at most 100 lines) and small enough that a wrong file cannot swamp the editor.
inline constexpr qint64 kMemoCapacityBytes = 4 * 1024 * 1024;

// Bytes that are valid UTF-8 are read as UTF-8, any others as cp1252. CR LF, lone CR and lone LF
// all end a line.
ScriptText DecodeScript(const QByteArray& bytes);
// Lines end in CR LF; a line end follows the last line only when the text ends with one. A text
// that the requested encoding cannot hold is written as UTF-8; `encoding` tells what was used.
QByteArray EncodeScript(const QString& text, ScriptEncoding& encoding);

// Throws SuiteError: "Cannot open file <path>", "Text exceeds memo capacity".
ScriptText LoadScriptFile(const QString& path);
// Replaces the file as a whole: the old file stays untouched when the write fails part way.
// Returns the encoding written. Throws SuiteError "Cannot create file <path>".
ScriptEncoding SaveScriptFile(const QString& path, const QString& text, ScriptEncoding encoding);

// The name "Speichern unter ..." saves under: the chosen path when it ends in ".cr" (letters in
// any case), else the path with ".cr" added.
QString ApplyScriptExtension(const QString& path);

}  // namespace velmor::runner
