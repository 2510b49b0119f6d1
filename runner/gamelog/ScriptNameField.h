#pragma once

#include <QByteArray>
#include <QString>

namespace velmor::runner::gamelog {

// The log's script column holds the user's text: a name as "=HYPERLINK(...).cr" must stay text
// when a spreadsheet opens the log, and a line break in a name must not end the line.
//
// Control characters become \xHH and a backslash is doubled; a name that begins like a formula
// (= + - @) or with the apostrophe itself gets an apostrophe in front, which spreadsheets show
// as text. The result still needs the usual CSV quoting.
QByteArray EncodeScriptName(const QString& name);
// The name back from a field without its CSV quoting. Lines written before the names were
// encoded read the same, unless such a name began with an apostrophe or held a backslash escape.
QString DecodeScriptName(const QByteArray& field);

}  // namespace velmor::runner::gamelog
