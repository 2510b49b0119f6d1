#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include "runner/script/LineSyntax.h"

namespace velmor::runner {

// Colours a script line by line, as the interpreter reads it. Each line is coloured on its own,
// so a keystroke recolours only the line it changed.
class ScriptHighlighter : public QSyntaxHighlighter {
 public:
  explicit ScriptHighlighter(QTextDocument* document);

  static QTextCharFormat WordFormat(script::WordRole role);
  // Lines the interpreter passes over: comments and lines shorter than two characters.
  static QTextCharFormat CommentFormat();

 protected:
  void highlightBlock(const QString& text) override;
};

}  // namespace velmor::runner
