// The runner's script editor: line numbers, colours, the running line and the error line.
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "runner/Form1.h"
#include "runner/editor/ScriptEditor.h"
#include "runner/editor/ScriptHighlighter.h"
#include "tests/runner/RunnerRig.h"

using velmor::runner::ScriptEditor;
using velmor::runner::ScriptHighlighter;
using velmor::runner::TForm1;
using velmor::runner::testing::RunnerRig;
using velmor::script::WordRole;

namespace {

// The lines a mark of the given colour lies on.
QList<int> MarkedLines(const ScriptEditor& editor, const QColor& colour) {
  QList<int> lines;
  for (const QTextEdit::ExtraSelection& mark : editor.extraSelections()) {
    if (mark.format.background().color() == colour) lines.append(mark.cursor.blockNumber());
  }
  return lines;
}

int RunningMark(const ScriptEditor& editor) {
  const QList<int> lines = MarkedLines(editor, ScriptEditor::RunningLineColour());
  if (lines.size() > 1) return -2;  // never more than one
  return lines.isEmpty() ? -1 : lines[0];
}

bool InView(const ScriptEditor& editor, int line) {
  const QRect place = editor.cursorRect(QTextCursor(editor.document()->findBlockByNumber(line)));
  return editor.viewport()->rect().contains(place);
}

// One letter per word: k keyword, o operator, n number, v name, . plain; "#" a comment line.
QTextCharFormat Expected(QChar letter) {
  switch (letter.toLatin1()) {
    case 'k':
      return ScriptHighlighter::WordFormat(WordRole::kKeyword);
    case 'o':
      return ScriptHighlighter::WordFormat(WordRole::kOperator);
    case 'n':
      return ScriptHighlighter::WordFormat(WordRole::kNumber);
    case 'v':
      return ScriptHighlighter::WordFormat(WordRole::kName);
    default:
      return {};
  }
}

QTextCharFormat FormatAt(const QTextBlock& block, int position, int* length) {
  for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
    if (range.start <= position && position < range.start + range.length) {
      *length = range.length;
      return range.format;
    }
  }
  *length = 0;
  return {};
}

}  // namespace

class ScriptEditorTest : public QObject {
  Q_OBJECT

 private slots:
  // Loaded files of either line end: one number per editor line, and the number of a line is
  // the one the interpreter's messages give it.
  void gutterNumbersMatchTheScriptLines_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("cr lf") << QByteArray("VAR a\r\nBEGIN\r\n\r\nINC a\r\n");
    QTest::newRow("lone lf") << QByteArray("VAR a\nBEGIN\n\nINC a");
    QTest::newRow("lone cr") << QByteArray("VAR a\rBEGIN\r\rINC a\r");
  }
  void gutterNumbersMatchTheScriptLines() {
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    const QString path = dir.filePath("zeilen.cr");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    RunnerRig rig;
    TForm1& form = rig.Started();
    form.show();
    rig.dialogs.answers = {path};
    form.Laden1Click();
    QCOMPARE(form.LineCount(), 4);
    const char* lines[] = {"VAR a", "BEGIN", "", "INC a"};
    for (int i = 0; i < 4; ++i) QCOMPARE(form.LineText(i), std::string(lines[i]));

    const QVector<ScriptEditor::GutterLine> gutter = form.Memo1->VisibleGutterLines();
    QCOMPARE(gutter.size(), form.Memo1->blockCount());
    for (int i = 0; i < gutter.size(); ++i) {
      QCOMPARE(gutter[i].number, i + 1);
      const QRect line =
          form.Memo1->cursorRect(QTextCursor(form.Memo1->document()->findBlockByNumber(i)));
      QVERIFY(gutter[i].top <= line.center().y());
      QVERIFY(line.center().y() < gutter[i].top + gutter[i].height);
    }
    // The gutter sits inside the editor, left of the text; the editor keeps its place.
    const QRect gutter_place = form.Memo1->Gutter()->geometry();
    QCOMPARE(gutter_place.right() + 1, form.Memo1->viewport()->geometry().left());
    QVERIFY(gutter_place.left() >= 0);
    QCOMPARE(form.Memo1->geometry(), QRect(8, 64, 385, 369));
  }

  void highlighterFormats_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("words");
    const std::pair<const char*, const char*> rows[] = {
        {"SETZEN zahl", "kv"},
        {"setzen $zahl,3", "kv"},
        {"  DREHEN  jetzt", "k."},
        {"BEGIN", "k"},
        {"x = 1e3", "von"},
        {"x + .5", "von"},
        {"x - -5.", "von"},
        {"x = E5", "von"},
        {"x = 1,5", "vov"},
        {"x = 5x", "vov"},
        {"$z,07 = $y,1", "vov"},
        {"x=5", "."},
        {"IF x > 3 THEN // sonst", "kvonk.."},
        {"if x < y then", "kvovk"},
        {"IF x >= 3 THEN", "kv.nk"},
        {"IF x = 5", "k..."},
        {"IF 5 = x THEN", "kvovk"},
        {"VAR $z 1 3", "kvnn"},
        {"VAR z 1 3", "kv.."},
        {"INIT $z 1 x", "kvn."},
        {"VAR if", "kv"},
        {"SETZE zahl", ".."},
        {"ZÄHLER = 1", "von"},
        {"PRINT $z,1 // Ausgabe", "kv.."},
        {"// Kommentar mit IF und 5", "#"},
        {"//Kommentar", "."},
        {"x", "#"},
    };
    for (const auto& [line, words] : rows) {
      QTest::newRow(line) << QString::fromUtf8(line) << QString::fromLatin1(words);
    }
  }
  void highlighterFormats() {
    QFETCH(QString, line);
    QFETCH(QString, words);
    ScriptEditor editor;
    editor.setPlainText(QStringLiteral("BEGIN\n") + line);
    const QTextBlock block = editor.document()->findBlockByNumber(1);
    QCOMPARE(block.text(), line);  // colours never change the text
    int length = 0;
    if (words == QLatin1String("#")) {
      QCOMPARE(FormatAt(block, 0, &length), ScriptHighlighter::CommentFormat());
      QCOMPARE(length, line.size());
      return;
    }
    const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(parts.size(), words.size());
    qsizetype from = 0;
    for (int i = 0; i < parts.size(); ++i) {
      const int start = static_cast<int>(line.indexOf(parts[i], from));
      from = start + parts[i].size();
      const QTextCharFormat format = FormatAt(block, start, &length);
      QVERIFY2(format == Expected(words[i]), qPrintable(QStringLiteral("word %1").arg(i + 1)));
      if (words[i] != QLatin1Char('.')) QCOMPARE(length, parts[i].size());
    }
  }

  // The mark is on the line the next step executes: the line after BEGIN at Run, the line
  // after END when a condition fails, none on the idle step past the end, BEGIN after it.
  void runningLineFollowsTheSteps() {
    RunnerRig rig;
    TForm1& form = rig.Started();
    form.Memo1->setPlainText("VAR x\nBEGIN\nINC x\nIF x > 1 THEN\nFIN\nEND");
    QCOMPARE(RunningMark(*form.Memo1), -1);
    form.Button1Click();
    QList<int> marks = {RunningMark(*form.Memo1)};
    for (int step = 0; step < 7; ++step) {
      form.Timer2Timer();
      marks.append(RunningMark(*form.Memo1));
    }
    QCOMPARE(marks, (QList<int>{2, 3, -1, 1, 2, 3, 4, -1}));
    QVERIFY(!form.Engine().ScriptRunning());
    QVERIFY(rig.reporter.texts.isEmpty());

    form.Button1Click();
    QCOMPARE(RunningMark(*form.Memo1), 2);
    form.Button3Click();  // Pause keeps the mark: the line is still next
    QCOMPARE(RunningMark(*form.Memo1), 2);
    form.Memo1->setPlainText("VAR y\nBEGIN\nINC y\nINC y");  // as "Laden" during a run does
    QCOMPARE(RunningMark(*form.Memo1), 2);
    form.Button2Click();
    QCOMPARE(RunningMark(*form.Memo1), -1);
  }

  void runningLineStaysInViewUnlessScrolledAway() {
    RunnerRig rig;
    TForm1& form = rig.Started();
    form.show();
    QStringList lines = {"VAR x", "BEGIN"};
    while (lines.size() < 100) lines << "INC x";
    form.Memo1->setPlainText(lines.join('\n'));
    form.Button1Click();
    QScrollBar* bar = form.Memo1->verticalScrollBar();
    for (int step = 0; step < 60; ++step) form.Timer2Timer();
    QCOMPARE(form.Memo1->RunningLine(), 62);
    QVERIFY(InView(*form.Memo1, 62));

    bar->setValue(0);  // the user looks at the top
    for (int step = 0; step < 5; ++step) form.Timer2Timer();
    QCOMPARE(bar->value(), 0);

    bar->setValue(60);  // and back at the mark: it is followed again
    for (int step = 0; step < 30; ++step) form.Timer2Timer();
    QCOMPARE(form.Memo1->RunningLine(), 97);
    QVERIFY(InView(*form.Memo1, 97));
  }

  // The line an error names is marked while its box is open; then the cursor is there, and
  // typing takes the mark away.
  void errorMarksItsLine_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("line");
    QTest::newRow("undeclared variable") << "VAR x\nBEGIN\nINC x\nINC y\nINC x" << 2 << 3;
    QTest::newRow("missing operand") << "BEGIN\nSETZEN" << 1 << 1;
    QTest::newRow("duplicate declaration") << "VAR a\nVAR b\nVAR a\nINC a" << 0 << 2;
    QTest::newRow("end missing: no line") << "VAR a\nIF a = 1 THEN" << 0 << -1;
  }
  void errorMarksItsLine() {
    QFETCH(QString, script);
    QFETCH(int, steps);
    QFETCH(int, line);
    RunnerRig rig;
    TForm1& form = rig.Started();
    form.Memo1->setPlainText(script);
    form.Memo1->moveCursor(QTextCursor::End);
    QList<int> error_marks;
    int running_mark = 0;
    rig.reporter.while_open = [&] {
      error_marks = MarkedLines(*form.Memo1, ScriptEditor::ErrorLineColour());
      running_mark = RunningMark(*form.Memo1);
    };
    form.Button1Click();
    for (int step = 0; step < steps; ++step) form.Timer2Timer();
    QCOMPARE(rig.reporter.texts.size(), 1);
    QCOMPARE(running_mark, -1);
    QCOMPARE(error_marks, line < 0 ? QList<int>{} : QList<int>{line});
    const QRegularExpressionMatch named =
        QRegularExpression(QStringLiteral("Zeile (\\d+)$")).match(rig.reporter.texts[0]);
    if (named.hasMatch()) QCOMPARE(named.captured(1).toInt(), line + 1);
    if (line < 0) return;

    QCOMPARE(form.Memo1->textCursor().blockNumber(), line);
    QCOMPARE(form.Memo1->textCursor().positionInBlock(), 0);
    QCOMPARE(form.Label11->text(), QString::number(line + 1));
    QCOMPARE(MarkedLines(*form.Memo1, ScriptEditor::ErrorLineColour()), QList<int>{line});
    form.Memo1->insertPlainText(QStringLiteral("x"));
    QVERIFY(MarkedLines(*form.Memo1, ScriptEditor::ErrorLineColour()).isEmpty());
  }
};

QTEST_MAIN(ScriptEditorTest)
#include "ScriptEditorTest.moc"
