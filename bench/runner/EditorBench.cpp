// Keystroke to repaint in the runner's script editor on a script of 100 lines: the key event is
// delivered, the changed line is coloured again, and the editor has painted. A plain text
// editor of the same size is the baseline.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>

#include "runner/editor/ScriptEditor.h"

namespace {

class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

QString HundredLines() {
  const QStringList body = {
      "INC runde",   "RANDOM zahl", "$treffer,3 = zahl", "IF zahl > 18 THEN // hoch",
      "SETZEN zahl", "DREHEN",      "ABFRAGEN erg",      "einsatz + 2.5",
      "PRINT runde", "END",
  };
  QStringList lines = {"// Hundert Zeilen", "VAR runde",         "VAR zahl",   "VAR erg",
                       "VAR einsatz",       "VAR $treffer 1 36", "INIT runde", "BEGIN"};
  for (int i = 0; lines.size() < 100; ++i) lines << body[i % body.size()];
  return lines.join(QLatin1Char('\n'));
}

void WaitForPaint(const PaintCounter& counter, int before) {
  while (counter.paints == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

template <class Editor>
void KeystrokeToRepaint(benchmark::State& state) {
  Editor editor;
  editor.resize(385, 369);
  editor.setLineWrapMode(QPlainTextEdit::NoWrap);
  editor.setPlainText(HundredLines());
  PaintCounter counter;
  editor.viewport()->installEventFilter(&counter);
  editor.show();
  WaitForPaint(counter, 0);
  // Type at the end of a keyword in a line in view: the worst case recolours that line.
  QTextCursor cursor(editor.document()->findBlockByNumber(12));
  cursor.movePosition(QTextCursor::EndOfWord);
  editor.setTextCursor(cursor);

  bool type = true;
  for (auto _ : state) {
    const int before = counter.paints;
    const int key = type ? Qt::Key_X : Qt::Key_Backspace;
    const QString text = type ? QStringLiteral("x") : QString(QChar(0x08));
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&editor, &press);
    QCoreApplication::sendEvent(&editor, &release);
    WaitForPaint(counter, before);
    type = !type;
  }
  if (editor.document()->blockCount() != 100) state.SkipWithError("the script lost its lines");
}

void BM_KeystrokeToRepaint_ScriptEditor(benchmark::State& state) {
  KeystrokeToRepaint<velmor::runner::ScriptEditor>(state);
}
void BM_KeystrokeToRepaint_PlainEditor(benchmark::State& state) {
  KeystrokeToRepaint<QPlainTextEdit>(state);
}
BENCHMARK(BM_KeystrokeToRepaint_ScriptEditor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeToRepaint_PlainEditor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The editor's own cost, not the display's: draw off screen unless told otherwise.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
