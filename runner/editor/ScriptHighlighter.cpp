#include "runner/editor/ScriptHighlighter.h"

#include <QFont>

namespace velmor::runner {
namespace {

QTextCharFormat Coloured(const QColor& colour, bool bold = false, bool italic = false) {
  QTextCharFormat format;
  format.setForeground(colour);
  if (bold) format.setFontWeight(QFont::Bold);
  if (italic) format.setFontItalic(true);
  return format;
}

}  // namespace

ScriptHighlighter::ScriptHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

// Dark colours: they must read on the window colour and on the light grey of a running script.
QTextCharFormat ScriptHighlighter::WordFormat(script::WordRole role) {
  switch (role) {
    case script::WordRole::kKeyword:
      return Coloured(QColor(0, 0, 160), true);
    case script::WordRole::kOperator:
      return Coloured(QColor(150, 0, 150), true);
    case script::WordRole::kNumber:
      return Coloured(QColor(0, 120, 120));
    case script::WordRole::kName:
      return Coloured(QColor(130, 70, 0));
    case script::WordRole::kPlain:
      break;
  }
  return {};
}

QTextCharFormat ScriptHighlighter::CommentFormat() {
  return Coloured(QColor(110, 110, 110), false, true);
}

void ScriptHighlighter::highlightBlock(const QString& text) {
  // The interpreter sees the editor's line as UTF-8; only the space separates words, in both.
  const script::LineSyntax syntax = script::ClassifyLine(text.toStdString());
  if (syntax.ignored) {
    setFormat(0, static_cast<int>(text.size()), CommentFormat());
    return;
  }
  std::size_t word = 0;
  qsizetype start = 0;
  while (start < text.size() && word < syntax.roles.size()) {
    if (text[start] == QLatin1Char(' ')) {
      ++start;
      continue;
    }
    qsizetype end = text.indexOf(QLatin1Char(' '), start);
    if (end < 0) end = text.size();
    const script::WordRole role = syntax.roles[word++];
    if (role != script::WordRole::kPlain) {
      setFormat(static_cast<int>(start), static_cast<int>(end - start), WordFormat(role));
    }
    start = end;
  }
}

}  // namespace velmor::runner
