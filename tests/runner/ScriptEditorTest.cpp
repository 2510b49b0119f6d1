// The runner's script editor: line numbers, colours, the running line and the error line.
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "runner/RunnerWindow.h"
#include "runner/editor/ScriptEditor.h"
#include "runner/editor/ScriptHighlighter.h"
#include "tests/runner/RunnerRig.h"

using velmor::runner::RunnerWindow;
using velmor::runner::ScriptEditor;
using velmor::runner::ScriptHighlighter;
using velmor::runner::testing::RunnerRig;
using velmor::script::WordRole;

namespace {

// The lines a mark of the given colour lies on.
QList<int> MarkedLines(const ScriptEditor& editor, const QColor& colour) {
  // Qt hands back copies of the selections in the order they were set. A line marked twice in one
  // colour is listed twice, which lets RunningMark() notice a surplus mark.
  QList<int> lines;
  for (const QTextEdit::ExtraSelection& mark : editor.extraSelections()) {
    if (mark.format.background().color() == colour) lines.append(mark.cursor.blockNumber());
  }
  return lines;
}

// Gives the zero-based line, -1 when no line is marked and -2 for several, so a doubled mark fails
// a comparison with any real line.
int RunningMark(const ScriptEditor& editor) {
  const QList<int> lines = MarkedLines(editor, ScriptEditor::RunningLineColour());
  if (lines.size() > 1) return -2;  // never more than one
  return lines.isEmpty() ? -1 : lines[0];
}

// cursorRect() is in viewport coordinates, so it is held against the viewport's own rect() and not
// its geometry(). The whole caret must fit: a line cut off at the edge counts as out of view.
bool InView(const ScriptEditor& editor, int line) {
  const QRect place = editor.cursorRect(QTextCursor(editor.document()->findBlockByNumber(line)));
  return editor.viewport()->rect().contains(place);
}

// One letter per word: k keyword, o operator, n number, v name, . plain; "#" a comment line.
QTextCharFormat Expected(QChar letter) {
  // The default case returns an empty format, the same value FormatAt() gives for a position
  // without a range, so plain words compare equal.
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

// The highlighter's colours live in the block's layout, not in the document's character formats.
// Position counts from the start of the block; length becomes that of the whole range found, or 0
// if none covers the position.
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
    // The column name and type must match the QFETCH in the test slot, which Qt Test runs once for
    // each row added here.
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
    // Closing flushes the buffered bytes, so the window loads the complete file.
    out.close();
    RunnerRig rig;
    RunnerWindow& window = rig.Started();
    window.show();
    // The answer must be in place before OnLoad(), which takes the path from the rig's dialogs
    // instead of a user.
    rig.dialogs.answers = {path};
    window.OnLoad();
    QCOMPARE(window.LineCount(), 4);
    const char* lines[] = {"VAR a", "BEGIN", "", "INC a"};
    for (int i = 0; i < 4; ++i) QCOMPARE(window.LineText(i), std::string(lines[i]));

    const QVector<ScriptEditor::GutterLine> gutter = window.Editor()->VisibleGutterLines();
    // A text ending in a line end gives the document one more, empty block, so the gutter is held
    // against blockCount() and not against the 4 script lines.
    QCOMPARE(gutter.size(), window.Editor()->blockCount());
    for (int i = 0; i < gutter.size(); ++i) {
      QCOMPARE(gutter[i].number, i + 1);
      const QRect line = window.Editor()->cursorRect(
          QTextCursor(window.Editor()->document()->findBlockByNumber(i)));
      // The middle of the text line must fall in the half-open band from top to top + height. This
      // ties each number to its line without asking for equal pixel edges.
      QVERIFY(gutter[i].top <= line.center().y());
      QVERIFY(line.center().y() < gutter[i].top + gutter[i].height);
    }
    // The gutter sits inside the editor, left of the text; the editor keeps its place.
    const QRect gutter_place = window.Editor()->Gutter()->geometry();
    // QRect::right() is left + width - 1, hence the + 1 for two areas that touch without gap or
    // overlap.
    QCOMPARE(gutter_place.right() + 1, window.Editor()->viewport()->geometry().left());
    QVERIFY(gutter_place.left() >= 0);
    QCOMPARE(window.Editor()->geometry(), QRect(8, 64, 385, 369));
  }

  void highlighterFormats_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("words");
    // Words are split at blanks only: "$zahl,3" is one word and "x=5" is one plain word. In "IF x
    // >= 3 THEN" the third letter is a dot because ">=" is no operator, while the 3 after it is
    // still a number. A single character counts as a comment line, but "//Kommentar" without the
    // blank does not.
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
    // The tested line is block 1, after BEGIN. FormatAt() counts within the block, so the offsets
    // below need no shift.
    editor.setPlainText(QStringLiteral("BEGIN\n") + line);
    const QTextBlock block = editor.document()->findBlockByNumber(1);
    QCOMPARE(block.text(), line);  // colours never change the text
    int length = 0;
    // A comment must be one range over the whole line, so its length is compared with the line's
    // and the check by words is skipped.
    if (words == QLatin1String("#")) {
      QCOMPARE(FormatAt(block, 0, &length), ScriptHighlighter::CommentFormat());
      QCOMPARE(length, line.size());
      return;
    }
    // Skipping empty parts keeps leading and double blanks from counting as words: "  DREHEN
    // jetzt" gives two words, at 2 and 10. The size check also guards the index into the letters
    // below.
    const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(parts.size(), words.size());
    qsizetype from = 0;
    for (int i = 0; i < parts.size(); ++i) {
      // The search resumes behind the previous word, so a text that occurs twice is not found at
      // its earlier place. For "x - -5." the starts are 0, 2 and 4.
      const int start = static_cast<int>(line.indexOf(parts[i], from));
      from = start + parts[i].size();
      const QTextCharFormat format = FormatAt(block, start, &length);
      QVERIFY2(format == Expected(words[i]), qPrintable(QStringLiteral("word %1").arg(i + 1)));
      // Equal length shows that a colour does not spill into the blank or the next word. Plain
      // words may have no range at all, so their length is not compared.
      if (words[i] != QLatin1Char('.')) QCOMPARE(length, parts[i].size());
    }
  }

  // The mark is on the line the next step executes: the line after BEGIN at Run, the line
  // after END when a condition fails, none on the idle step past the end, BEGIN after it.
  void runningLineFollowsTheSteps() {
    RunnerRig rig;
    RunnerWindow& window = rig.Started();
    window.Editor()->setPlainText("VAR x\nBEGIN\nINC x\nIF x > 1 THEN\nFIN\nEND");
    QCOMPARE(RunningMark(*window.Editor()), -1);
    window.OnRunClicked();
    QList<int> marks = {RunningMark(*window.Editor())};
    for (int step = 0; step < 7; ++step) {
      // Steps are driven by hand and no event loop runs in between, so the step timer cannot add
      // any.
      window.Session().StepDue();
      marks.append(RunningMark(*window.Editor()));
    }
    QCOMPARE(marks, (QList<int>{2, 3, -1, 1, 2, 3, 4, -1}));
    QVERIFY(!window.Session().ScriptRunning());
    QVERIFY(rig.reporter.texts.isEmpty());

    window.OnRunClicked();
    QCOMPARE(RunningMark(*window.Editor()), 2);
    window.OnPauseClicked();  // Pause keeps the mark: the line is still next
    QCOMPARE(RunningMark(*window.Editor()), 2);
    window.Editor()->setPlainText("VAR y\nBEGIN\nINC y\nINC y");  // as "Laden" during a run does
    QCOMPARE(RunningMark(*window.Editor()), 2);
    window.OnStopClicked();
    QCOMPARE(RunningMark(*window.Editor()), -1);
  }

  void runningLineStaysInViewUnlessScrolledAway() {
    RunnerRig rig;
    RunnerWindow& window = rig.Started();
    window.show();
    QStringList lines = {"VAR x", "BEGIN"};
    while (lines.size() < 100) lines << "INC x";
    window.Editor()->setPlainText(lines.join('\n'));
    window.OnRunClicked();
    QScrollBar* bar = window.Editor()->verticalScrollBar();
    for (int step = 0; step < 60; ++step) window.Session().StepDue();
    QCOMPARE(window.Editor()->RunningLine(), 62);
    QVERIFY(InView(*window.Editor(), 62));

    bar->setValue(0);  // the user looks at the top
    for (int step = 0; step < 5; ++step) window.Session().StepDue();
    QCOMPARE(bar->value(), 0);

    // The scroll bar counts lines, so 60 is the top line and the mark, by now on 67, is in view
    // again. Thirty more steps reach 97, still short of the last line, 99.
    bar->setValue(60);  // and back at the mark: it is followed again
    for (int step = 0; step < 30; ++step) window.Session().StepDue();
    QCOMPARE(window.Editor()->RunningLine(), 97);
    QVERIFY(InView(*window.Editor(), 97));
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
    RunnerWindow& window = rig.Started();
    window.Editor()->setPlainText(script);
    // The cursor starts at the end, so finding it later at the start of the error line proves that
    // it was moved.
    window.Editor()->moveCursor(QTextCursor::End);
    QList<int> error_marks;
    // 0 is not the expected -1, so the test fails if the box is never opened and the callback
    // never runs.
    int running_mark = 0;
    rig.reporter.while_open = [&] {
      error_marks = MarkedLines(*window.Editor(), ScriptEditor::ErrorLineColour());
      running_mark = RunningMark(*window.Editor());
    };
    window.OnRunClicked();
    for (int step = 0; step < steps; ++step) window.Session().StepDue();
    QCOMPARE(rig.reporter.texts.size(), 1);
    QCOMPARE(running_mark, -1);
    QCOMPARE(error_marks, line < 0 ? QList<int>{} : QList<int>{line});
    const QRegularExpressionMatch named =
        QRegularExpression(QStringLiteral("Zeile (\\d+)$")).match(rig.reporter.texts[0]);
    if (named.hasMatch()) QCOMPARE(named.captured(1).toInt(), line + 1);
    if (line < 0) return;

    QCOMPARE(window.Editor()->textCursor().blockNumber(), line);
    QCOMPARE(window.Editor()->textCursor().positionInBlock(), 0);
    QCOMPARE(window.CaretLineLabel()->text(), QString::number(line + 1));
    // The mark outlives the box; only the edit below removes it.
    QCOMPARE(MarkedLines(*window.Editor(), ScriptEditor::ErrorLineColour()), QList<int>{line});
    window.Editor()->insertPlainText(QStringLiteral("x"));
    QVERIFY(MarkedLines(*window.Editor(), ScriptEditor::ErrorLineColour()).isEmpty());
  }
};

// Widgets need a QApplication, which this macro creates before it runs the slots. The moc file is
// included because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(ScriptEditorTest)
#include "ScriptEditorTest.moc"
