#pragma once

#include <QPlainTextEdit>
#include <QVector>

namespace velmor::runner {

class ScriptHighlighter;

// The runner's script editor: a plain text editor with line numbers in a gutter on its left,
// syntax colours, and marks for the line a running script executes next and for the line an
// error names. The gutter lies inside the editor's own frame, so its outer place and size stay
// those of a plain editor.
class ScriptEditor : public QPlainTextEdit {
 public:
  static constexpr int kNoLine = -1;

  explicit ScriptEditor(QWidget* parent = nullptr);

  // The line the next step executes (index from 0), or kNoLine when no script runs. The view
  // follows the mark while the mark is in view; once the user has scrolled it out of view, the
  // view stays where the user put it.
  void ShowRunningLine(int line);
  int RunningLine() const { return running_line_; }

  // Marks the line an error names until the text changes or a run starts.
  void ShowErrorLine(int line);
  int ErrorLine() const { return error_line_; }
  // Puts the text cursor at the start of a line and brings it into view.
  void PutCursorOnLine(int line);

  static QColor RunningLineColour();
  static QColor ErrorLineColour();

  // One number of the gutter: the line's number from 1, and where it is drawn.
  struct GutterLine {
    int number;
    int top;
    int height;
  };
  QVector<GutterLine> VisibleGutterLines() const;
  QWidget* Gutter() const { return gutter_; }
  ScriptHighlighter* Highlighter() const { return highlighter_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class GutterWidget;

  int GutterWidth() const;
  void UpdateGutterWidth();
  void UpdateGutter(const QRect& rect, int dy);
  void PlaceGutter();
  void PaintGutter(QPaintEvent* event);
  void ApplyMarks();
  QRectF LinePlace(int line) const;  // in viewport coordinates; empty for no line
  bool IsLineVisible(int line, bool whole) const;
  void ScrollToLine(int line);

  QWidget* gutter_;
  ScriptHighlighter* highlighter_;
  int running_line_ = kNoLine;
  int error_line_ = kNoLine;
  bool follow_running_line_ = true;
};

}  // namespace velmor::runner
