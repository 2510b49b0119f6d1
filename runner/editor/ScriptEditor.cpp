#include "runner/editor/ScriptEditor.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <cmath>

#include "runner/editor/ScriptHighlighter.h"

namespace velmor::runner {

class ScriptEditor::GutterWidget : public QWidget {
 public:
  explicit GutterWidget(ScriptEditor* editor) : QWidget(editor), editor_(editor) {}
  QSize sizeHint() const override { return {editor_->GutterWidth(), 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override { editor_->PaintGutter(event); }

 private:
  ScriptEditor* editor_;
};

namespace {

constexpr int kGutterPadding = 4;
constexpr int kGutterMinimumDigits = 2;

QTextEdit::ExtraSelection LineMark(const QTextBlock& block, const QColor& colour) {
  QTextEdit::ExtraSelection mark;
  mark.cursor = QTextCursor(block);
  mark.format.setBackground(colour);
  mark.format.setProperty(QTextFormat::FullWidthSelection, true);
  return mark;
}

}  // namespace

ScriptEditor::ScriptEditor(QWidget* parent)
    : QPlainTextEdit(parent),
      gutter_(new GutterWidget(this)),
      highlighter_(new ScriptHighlighter(document())) {
  connect(this, &QPlainTextEdit::blockCountChanged, this, &ScriptEditor::UpdateGutterWidth);
  connect(this, &QPlainTextEdit::updateRequest, this, &ScriptEditor::UpdateGutter);
  // Any change of the text, typed or loaded, makes an old error mark stale, and a text loaded
  // during a run needs the running mark set on its lines anew. Recolouring a line is no change
  // of its text.
  connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
    if (removed == 0 && added == 0) return;
    if (error_line_ == kNoLine && running_line_ == kNoLine) return;
    error_line_ = kNoLine;
    ApplyMarks();
  });
  UpdateGutterWidth();
}

QColor ScriptEditor::RunningLineColour() {
  return {255, 236, 150};
}

QColor ScriptEditor::ErrorLineColour() {
  return {255, 190, 190};
}

void ScriptEditor::ShowRunningLine(int line) {
  if (line == running_line_) return;
  if (line == kNoLine) {
    running_line_ = kNoLine;
    ApplyMarks();
    return;
  }
  if (running_line_ == kNoLine) {
    // A run starts: it shows its first line, and an error of an earlier run is history.
    follow_running_line_ = true;
    error_line_ = kNoLine;
  } else if (document()->findBlockByNumber(running_line_).isValid()) {
    follow_running_line_ = IsLineVisible(running_line_, false);
  }
  running_line_ = line;
  ApplyMarks();
  if (follow_running_line_) ScrollToLine(line);
}

void ScriptEditor::ShowErrorLine(int line) {
  error_line_ = line;
  ApplyMarks();
  if (line != kNoLine) ScrollToLine(line);
}

void ScriptEditor::PutCursorOnLine(int line) {
  const QTextBlock block = document()->findBlockByNumber(line);
  if (!block.isValid()) return;
  setTextCursor(QTextCursor(block));
  ensureCursorVisible();
  // A failed preparation opens the editor only after its box: take the focus once it is open.
  QTimer::singleShot(0, this, [this] {
    if (isEnabled()) setFocus(Qt::OtherFocusReason);
  });
}

void ScriptEditor::ApplyMarks() {
  QList<QTextEdit::ExtraSelection> marks;
  const QTextBlock error = document()->findBlockByNumber(error_line_);
  if (error_line_ != kNoLine && error.isValid()) marks.append(LineMark(error, ErrorLineColour()));
  const QTextBlock running = document()->findBlockByNumber(running_line_);
  if (running_line_ != kNoLine && running.isValid()) {
    marks.append(LineMark(running, RunningLineColour()));
  }
  setExtraSelections(marks);
  gutter_->update();
}

QRectF ScriptEditor::LinePlace(int line) const {
  const QTextBlock block = document()->findBlockByNumber(line);
  if (!block.isValid()) return {};
  return blockBoundingGeometry(block).translated(contentOffset());
}

bool ScriptEditor::IsLineVisible(int line, bool whole) const {
  const QRectF place = LinePlace(line);
  if (place.isEmpty()) return false;
  if (whole) return place.top() >= 0 && place.bottom() <= viewport()->height();
  return place.bottom() > 0 && place.top() < viewport()->height();
}

// Without line wrapping the vertical scroll bar counts lines: its value is the first line shown.
void ScriptEditor::ScrollToLine(int line) {
  const QRectF place = LinePlace(line);
  if (place.isEmpty() || IsLineVisible(line, true)) return;
  QScrollBar* bar = verticalScrollBar();
  if (place.top() < 0) {
    bar->setValue(line);
    return;
  }
  const qreal below = place.bottom() - viewport()->height();
  bar->setValue(bar->value() + static_cast<int>(std::ceil(below / place.height())));
}

// Gutter

int ScriptEditor::GutterWidth() const {
  int digits = 1;
  for (int count = std::max(1, blockCount()); count >= 10; count /= 10) ++digits;
  digits = std::max(digits, kGutterMinimumDigits);
  return 2 * kGutterPadding + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void ScriptEditor::UpdateGutterWidth() {
  setViewportMargins(GutterWidth(), 0, 0, 0);
  PlaceGutter();
}

void ScriptEditor::UpdateGutter(const QRect& rect, int dy) {
  if (dy != 0) {
    gutter_->scroll(0, dy);
  } else {
    gutter_->update(0, rect.y(), gutter_->width(), rect.height());
  }
  if (rect.contains(viewport()->rect())) UpdateGutterWidth();
}

void ScriptEditor::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  PlaceGutter();
}

// Beside the viewport, clear of the horizontal scroll bar below it.
void ScriptEditor::PlaceGutter() {
  const QRect view = viewport()->geometry();
  gutter_->setGeometry(view.left() - GutterWidth(), view.top(), GutterWidth(), view.height());
}

QVector<ScriptEditor::GutterLine> ScriptEditor::VisibleGutterLines() const {
  QVector<GutterLine> lines;
  QTextBlock block = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  const int bottom_limit = viewport()->height();
  while (block.isValid() && top <= bottom_limit) {
    const int height = qRound(blockBoundingRect(block).height());
    if (block.isVisible()) lines.append({block.blockNumber() + 1, top, height});
    top += height;
    block = block.next();
  }
  return lines;
}

void ScriptEditor::PaintGutter(QPaintEvent* event) {
  QPainter painter(gutter_);
  painter.fillRect(event->rect(), palette().color(QPalette::Window));
  const int width = gutter_->width() - kGutterPadding;
  for (const GutterLine& line : VisibleGutterLines()) {
    if (line.top > event->rect().bottom() || line.top + line.height < event->rect().top()) {
      continue;
    }
    QColor text = palette().color(QPalette::Disabled, QPalette::Text);
    if (line.number - 1 == running_line_) {
      painter.fillRect(0, line.top, gutter_->width(), line.height, RunningLineColour());
      text = palette().color(QPalette::Active, QPalette::Text);
    } else if (line.number - 1 == error_line_) {
      painter.fillRect(0, line.top, gutter_->width(), line.height, ErrorLineColour());
      text = palette().color(QPalette::Active, QPalette::Text);
    }
    painter.setPen(text);
    painter.drawText(0, line.top, width, line.height, Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(line.number));
  }
}

}  // namespace velmor::runner
