// The runner window with fake desktop, settings, processes and dialogs.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include "platform/ProgramFiles.h"
#include "runner/RunnerWindow.h"
#include "shared/ReaderContract.h"
#include "tests/runner/RunnerRig.h"

using velmor::runner::RunnerWindow;
using velmor::runner::ScriptEncoding;
using velmor::runner::testing::RunnerRig;

namespace {

// Drives a real RunnerWindow over fake desktop, settings, processes, dialogs and error box, and
// checks the widgets, timers, files and settings that result. Each test builds its own RunnerRig,
// so no state passes between tests. Rig.Started() plays the first startup tick, which takes over
// speed, settings and a script named on the command line; tests of the startup itself call
// OnStartupTimer() instead. Script lines then run by direct calls to Session().StepDue(), and the
// spin pause ends by SpinPauseOver(), so nothing waits for the real periods. Act() and Describe()
// turn such calls and the resulting state into words for the state table.
QString Lines(int count, const QString& line = QStringLiteral("// x")) {
  QStringList lines;
  for (int i = 0; i < count; ++i) lines << line;
  return lines.join(QLatin1Char('\n'));
}

// A failed open gives a text of its own, so that a missing file shows up in the comparison and is
// not taken for an empty one.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Opened without text mode, so "\r\n" reaches the disk unchanged on every platform. QVERIFY
// returns from the function it stands in, which is why this one returns void; after a failed open
// the test is marked as failed, but its caller goes on.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The execution state as the state table of the runner describes it.
QString Describe(RunnerWindow& window) {
  const auto on = [](bool b) { return b ? QStringLiteral("on") : QStringLiteral("off"); };
  // Only this exact grey counts as "light", the look of the editor while a script runs; any other
  // base colour is reported as "window".
  const bool light = window.Editor()->palette().color(QPalette::Base) == QColor(227, 227, 227);
  // The step timer is described by two facts that can differ: whether steps are allowed ("on") and
  // whether the timer is really active ("ticking"). Without a script it is "on/still", since there
  // is nothing to run.
  const QStringList parts = {
      "script=" + QString::number(window.Session().ScriptRunning() ? 1 : 0),
      "step_timer=" + on(window.Session().StepsEnabled()) +
          (window.Pacer().StepTimer().isActive() ? "/ticking" : "/still"),
      "spin_pause=" + on(window.Pacer().SpinPauseTimer().isActive()),
      "stop=" + on(window.StopButton()->isEnabled()),
      "pause=" + on(window.PauseButton()->isEnabled()),
      "weiter=" + on(window.ResumeButton()->isEnabled()),
      "editor=" + on(window.Editor()->isEnabled()) + (light ? "/light" : "/window"),
  };
  return parts.join(' ');
}

// "spin" and "end" call the session directly, in place of a tick of the step timer and the end of
// the spin pause. A word without a branch here does nothing, so a new action in the table needs
// its line.
void Act(RunnerWindow& window, const QString& action) {
  if (action == "run") window.OnRunClicked();
  if (action == "stop") window.OnStopClicked();
  if (action == "pause") window.OnPauseClicked();
  if (action == "weiter") window.OnResumeClicked();
  if (action == "spin") window.Session().StepDue();       // the script's next line is DREHEN
  if (action == "end") window.Session().SpinPauseOver();  // 8 s after the spin
}

}  // namespace

// A slot named like another with "_data" added fills the table for it: Qt Test calls it first and
// then runs the test once for each row.
class RunnerWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Looks at the window as it is built, before any startup tick. The labels therefore still hold
  // their first texts, such as "00" for the line count, where an update for an empty script writes
  // "0".
  void windowLayout() {
    RunnerRig rig;
    RunnerWindow& window = *rig.window;
    QCOMPARE(window.windowTitle(),
             QStringLiteral("Velmor Roulette               V 1.00  Test  (2012)"));
    QCOMPARE(window.centralWidget()->size(), QSize(665, 459));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes are what keep the user from resizing the window, and the
    // fixed places below rely on that.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    const std::pair<QWidget*, QRect> places[] = {
        {window.RunButton(), {8, 8, 75, 25}},      {window.StopButton(), {88, 8, 75, 25}},
        {window.PauseButton(), {184, 8, 75, 25}},  {window.ResumeButton(), {184, 32, 75, 25}},
        {window.SpeedSlider(), {320, 0, 289, 45}}, {window.FinishEarlyBox(), {280, 40, 113, 17}},
        {window.Editor(), {8, 64, 385, 369}},      {window.OutputGrid(), {400, 64, 257, 369}},
    };
    for (const auto& [widget, rect] : places) QCOMPARE(widget->geometry(), rect);
    struct Caption {
      QLabel* label;
      QPoint place;
      const char* text;
    };
    const Caption labels[] = {
        {window.SpeedCaption(), {280, 8}, "Speed"},
        {window.SpeedLabel(), {624, 8}, "100 %"},
        {window.RunLineCaption(), {8, 40}, "Run Zeile"},
        {window.RunLineLabel(), {64, 40}, "(00)"},
        {window.OutputCaption(), {400, 48}, "Ausgabe:"},
        {window.CaretLineLabel(), {8, 440}, "yyyy"},
        {window.CaretSeparator(), {32, 440}, ":  "},
        {window.CaretColumnLabel(), {40, 440}, "xxx"},
        {window.LineCountCaption(), {336, 440}, "Zeilen:"},
        {window.LineCountLabel(), {376, 440}, "00"},
        {window.LineLimitCaption(), {576, 440}, "(Max 100 Zeilen)"},
    };
    // Labels are compared by their top left corner and text only; their sizes are left open,
    // unlike those of the widgets above.
    for (const Caption& c : labels) {
      QCOMPARE(c.label->pos(), c.place);
      QCOMPARE(c.label->text(), QString::fromUtf8(c.text));
    }
    QCOMPARE(window.FinishEarlyBox()->text(), QStringLiteral("Durchlauf beenden"));
    QCOMPARE(window.StopButton()->text(), QStringLiteral("&Stop"));
    QCOMPARE(window.PauseButton()->text(), QStringLiteral("&Pause"));
    QCOMPARE(window.RunButton()->text(), QStringLiteral("&Run"));
    QCOMPARE(window.ResumeButton()->text(), QStringLiteral("&Weiter"));
    QCOMPARE(window.RunLineLabel()->text(), QStringLiteral("(00)"));
    QCOMPARE(window.SpeedLabel()->text(), QStringLiteral("100 %"));
    QCOMPARE(window.OutputGrid()->columnWidth(0), 113);
    QCOMPARE(window.OutputGrid()->columnWidth(1), 115);
    QCOMPARE(window.GridRowCount(), 2);
    QCOMPARE(window.SpeedSlider()->value(), 1000);
    QCOMPARE(window.Editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(window.FileMenu()->title(), QStringLiteral("&Datei"));
    QStringList entries;
    for (QAction* action : window.FileMenu()->actions()) entries << action->text();
    QCOMPARE(entries, QStringList({"&Laden", "&Speichern", "Sp&eichern unter ...", "B&eenden"}));
    QVERIFY(window.ScriptFileName().isEmpty());
    QCOMPARE(window.Editor()->toPlainText(), QString());
    QCOMPARE(Describe(window),
             QStringLiteral("script=0 step_timer=on/still spin_pause=off stop=off "
                            "pause=on weiter=off editor=on/window"));
  }

  void states_data() {
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("state");
    // Steps are allowed when idle, so that Run needs only a script to start the ticking. Rows that
    // lead back to the start compare with this same text.
    const QString idle =
        "script=0 step_timer=on/still spin_pause=off stop=off pause=on weiter=off editor=on/window";
    const QString running =
        "script=1 step_timer=on/ticking spin_pause=off stop=on pause=on weiter=off "
        "editor=off/light";
    QTest::newRow("idle") << "" << idle;
    QTest::newRow("running") << "run" << running;
    QTest::newRow("stopped") << "run stop" << idle;
    // Pause acts without a script too, and what it sets outlives Run and Stop: in the rows below,
    // "pause run" starts a script that does not tick until Weiter.
    QTest::newRow("paused idle") << "pause"
                                 << "script=0 step_timer=off/still spin_pause=off stop=off "
                                    "pause=off weiter=on editor=on/window";
    QTest::newRow("paused running") << "run pause"
                                    << "script=1 step_timer=off/still spin_pause=off stop=on "
                                       "pause=off weiter=on editor=off/light";
    QTest::newRow("paused stays on stop") << "run pause stop"
                                          << "script=0 step_timer=off/still spin_pause=off "
                                             "stop=off pause=off weiter=on editor=on/window";
    QTest::newRow("run while paused waits") << "pause run"
                                            << "script=1 step_timer=off/still spin_pause=off "
                                               "stop=on pause=off weiter=on editor=off/light";
    QTest::newRow("run while paused, weiter") << "pause run weiter" << running;
    // The spin pause stops the steps just as Pause does but leaves the buttons alone: Pause stays
    // available and Weiter does not. That is how the two kinds of waiting can be told apart in the
    // state.
    QTest::newRow("spin pause") << "run spin"
                                << "script=1 step_timer=off/still spin_pause=on stop=on pause=on "
                                   "weiter=off editor=off/light";
    QTest::newRow("spin pause ends") << "run spin end" << running;
    // The end of the spin pause allows steps again without asking whether Pause was pressed
    // meanwhile. The script ticks on while the buttons still show a pause, so the Weiter of the
    // next row has only the buttons left to change.
    QTest::newRow("pause during spin pause, then the end")
        << "run spin pause end"
        << "script=1 step_timer=on/ticking spin_pause=off stop=on pause=off weiter=on "
           "editor=off/light";
    QTest::newRow("... and weiter only swaps the buttons")
        << "run spin pause end weiter" << running;
    // Weiter does not wait for the spin pause: the steps are on again while the spin pause timer
    // is still active. Its later end then finds them on already.
    QTest::newRow("weiter during spin pause resumes at once")
        << "run spin pause weiter"
        << "script=1 step_timer=on/ticking spin_pause=on stop=on pause=on weiter=off "
           "editor=off/light";
    QTest::newRow("... and the end changes nothing") << "run spin pause weiter end" << running;
    // Stop ends the script but not the spin pause timer. When that timer ends, it allows steps
    // again, and as no script runs the state is exactly the idle one.
    QTest::newRow("stop during spin pause") << "run spin stop"
                                            << "script=0 step_timer=off/still spin_pause=on "
                                               "stop=off pause=on weiter=off editor=on/window";
    QTest::newRow("... the step timer is on again but runs nothing") << "run spin stop end" << idle;
  }

  void states() {
    QFETCH(QString, actions);
    QFETCH(QString, state);
    RunnerRig rig;
    RunnerWindow& window = rig.Started();
    window.Editor()->setPlainText("BEGIN\nDREHEN\n");
    // The empty action text of the "idle" row splits into no parts, so nothing is done for it. No
    // events are handled between the actions, so a ticking step timer cannot add a step of its
    // own.
    for (const QString& action : actions.split(' ', Qt::SkipEmptyParts)) Act(window, action);
    QCOMPARE(Describe(window), state);
    QVERIFY(rig.reporter.texts.isEmpty());
    // Run becomes available again while a script runs.
    QVERIFY(window.RunButton()->isEnabled());
  }

  // A timer that is already on is not restarted by being switched on again.
  void spinPauseEndLeavesARunningStepTimerAlone() {
    RunnerRig rig;
    RunnerWindow& window = rig.Started();
    window.Editor()->setPlainText("BEGIN\nDREHEN\n");
    // The slowest speed gives the longest period, 1001 - 0 = 1001 ms, which leaves room to tell a
    // timer that ran on from one that was restarted.
    window.SpeedSlider()->setValue(0);  // a step every 1001 ms
    for (const char* action : {"run", "spin", "pause", "weiter"}) Act(window, action);
    QTest::qSleep(200);  // no events: the step timer cannot tick meanwhile
    window.Session().SpinPauseOver();
    QVERIFY(window.Pacer().StepTimer().isActive());
    // After 200 ms asleep about 800 ms of the 1001 remain. A restart would put the timer back to
    // about 1001, so the limit of 950 separates the two with some slack on both sides.
    QVERIFY2(window.Pacer().StepTimer().remainingTime() < 950,
             "the step timer's period was restarted");
    // One click means that DREHEN ran once: neither Weiter nor the end of the spin pause repeated
    // the line.
    QCOMPARE(rig.desktop.Clicks().size(), std::size_t{1});
  }

  // A line end closes a line and does not open one: 100 lines with a final "\n" count as 100,
  // though the editor shows an empty line after them. A second "\n" makes that empty line count,
  // which gives 101 and is too many.
  void lineLimit_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("runnable");
    QTest::newRow("empty") << QString() << "0" << true;
    QTest::newRow("100 lines") << Lines(100) << "100" << true;
    QTest::newRow("100 lines and a final line end") << Lines(100) + "\n"
                                                    << "100" << true;
    QTest::newRow("101 lines") << Lines(101) << "101" << false;
    QTest::newRow("100 lines and an empty one") << Lines(100) + "\n\n"
                                                << "101" << false;
  }

  void lineLimit() {
    QFETCH(QString, text);
    QFETCH(QString, count);
    QFETCH(bool, runnable);
    RunnerRig rig;
    RunnerWindow& window = rig.Started();
    window.Editor()->setPlainText(text);
    QCOMPARE(window.LineCountLabel()->text(), count);
    QCOMPARE(window.RunButton()->isEnabled(), runnable);
    // Goes through the button and not through OnRunClicked(), because the limit is kept by
    // disabling it: a click on a disabled button does nothing. An empty script, with 0 lines, may
    // be started.
    window.RunButton()->click();
    QCOMPARE(window.Session().ScriptRunning(), runnable);
  }

  // Shift+Return must start a new script line, not only a new line on the screen.
  void shiftReturnStartsALine() {
    RunnerRig rig;
    RunnerWindow& window = rig.Started();
    window.Editor()->setPlainText("INC a");
    window.Editor()->moveCursor(QTextCursor::End);
    // By default Qt's editor puts a line separator inside the same text block for this key. The
    // script would then still be one line, "INC a" and "PRINT a" in one.
    QTest::keyClick(window.Editor(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(window.Editor(), "PRINT a");
    QCOMPARE(window.LineCount(), 2);
    QCOMPARE(window.LineText(1), std::string("PRINT a"));
    QCOMPARE(window.LineCountLabel()->text(), QStringLiteral("2"));
    QCOMPARE(window.CaretLineLabel()->text(), QStringLiteral("2"));
  }

  // "Run Zeile" counts from 0 and names the line that ran; the gutter counts from 1 and marks
  // the line that runs next. Both say so, and the numbers keep that distance of two.
  void runLineLabelAndGutterSayWhichIsWhich() {
    RunnerRig rig;
    RunnerWindow& window = rig.Started();
    window.Editor()->setPlainText("VAR a\nBEGIN\nINC a\nINC a\nINC a");
    window.OnRunClicked();
    for (int step = 1; step <= 2; ++step) {
      window.Session().StepDue();
      const int ran = 1 + step;  // BEGIN is line 1 from 0
      QCOMPARE(window.RunLineLabel()->text(), QStringLiteral("(%1)").arg(ran));
      QCOMPARE(window.Editor()->RunningLine(), ran + 1);
      const QTextBlock marked = window.Editor()->document()->findBlockByNumber(ran + 1);
      QCOMPARE(marked.text(), QStringLiteral("INC a"));
      // The whole script is in view: the gutter's lines are the text's, from the first.
      QCOMPARE(window.Editor()->VisibleGutterLines().at(ran + 1).number, ran + 2);
    }
    QVERIFY(rig.reporter.texts.isEmpty());
    // The tip has to give both ways of counting and the distance between them. Caption and label
    // share one text, so it is the same wherever the mouse rests.
    const QString tip = window.RunLineLabel()->toolTip();
    QCOMPARE(window.RunLineCaption()->toolTip(), tip);
    for (const char* phrase : {"ab 0", "zuletzt", "ab 1", "als Nächstes", "+ 2"}) {
      QVERIFY2(tip.contains(QString::fromUtf8(phrase)), phrase);
    }
    const QString gutterTip = window.Editor()->Gutter()->toolTip();
    for (const char* phrase : {"ab 1", "als Nächstes", "Run Zeile"}) {
      QVERIFY2(gutterTip.contains(QString::fromUtf8(phrase)), phrase);
    }
    QCOMPARE(window.RunLineCaption()->text(), QStringLiteral("Run Zeile"));
  }

  // A script loaded while another runs plays from the next step, with the variables of the Run.
  void aScriptLoadedWhileRunningPlaysFromTheNextStep() {
    RunnerRig rig;
    RunnerWindow& window = rig.Started();
    window.Editor()->setPlainText("VAR a\nBEGIN\nINC a\nINC a");
    window.OnRunClicked();
    window.Session().StepDue();
    QCOMPARE(window.Session().VariableValue(1), velmor::script::Value{1});
    // Replacing the text leaves the position and the variables alone. The next step runs index 3
    // of the new text, so a goes from 1 to 1 + 10 = 11; the old line would have given 2.
    window.Editor()->setPlainText("VAR a\nBEGIN\nINC a\na + 10");
    window.Session().StepDue();
    QCOMPARE(window.Session().VariableValue(1), velmor::script::Value{11});
    QVERIFY(rig.reporter.texts.isEmpty());
  }

  void caretLabels() {
    RunnerRig rig;
    RunnerWindow& window = rig.Started();
    window.Editor()->setPlainText("VAR a\nBEGIN\nINC a");
    QTextCursor caret = window.Editor()->textCursor();
    caret.setPosition(window.Editor()->document()->findBlockByNumber(1).position() + 3);
    window.Editor()->setTextCursor(caret);
    QCOMPARE(window.CaretLineLabel()->text(), QStringLiteral("2"));
    QCOMPARE(window.CaretColumnLabel()->text(), QStringLiteral("4"));
  }

  // The slider counts in tenths of a percent, and the label rounds halves up: position 5 is 0.5 %
  // and shows "1 %", where rounding halves to even would show "0 %". Position 994 is 99.4 % and
  // stays at 99.
  void speedLabel_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("label");
    QTest::newRow("0") << 0 << "0 %";
    QTest::newRow("4") << 4 << "0 %";
    QTest::newRow("5 rounds up") << 5 << "1 %";
    QTest::newRow("15 rounds up, not to even") << 15 << "2 %";
    QTest::newRow("994") << 994 << "99 %";
    QTest::newRow("995") << 995 << "100 %";
    QTest::newRow("1000") << 1000 << "100 %";
  }

  void speedLabel() {
    QFETCH(int, position);
    QFETCH(QString, label);
    RunnerRig rig;
    RunnerWindow& window = rig.Started();
    // A slider reports only a changed value, so it is first moved to another place. Without this
    // the row for 1000, where the slider stands from the start, would check the label without any
    // update.
    window.SpeedSlider()->setValue(position == 1000 ? 0 : 1000);
    window.SpeedSlider()->setValue(position);
    QCOMPARE(window.SpeedLabel()->text(), label);
    // The period falls by 1 ms for each slider position. Counting from 1001 keeps it at 1 ms even
    // at full speed, so it never becomes 0.
    QCOMPARE(window.Pacer().StepTimer().interval(), 1001 - position);
  }

  void settingsAtStart_data() {
    QTest::addColumn<QString>("ss2");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("absent") << "" << false;
    QTest::newRow("only the exact text counts") << " 1" << false;
  }

  void settingsAtStart() {
    QFETCH(QString, ss2);
    QFETCH(bool, ticked);
    RunnerRig rig;
    // The window exists already, but it reads the settings only in the startup tick, so they can
    // still be set here. 70000 does not fit into 16 bits and must come through whole.
    rig.store.values = {{"ss2", ss2.toStdString()}, {"x7", "100"}, {"y7", "200"}, {"x47", "70000"}};
    RunnerWindow& window = *rig.window;
    QVERIFY(window.StartupTimer()->isActive());
    QCOMPARE(window.Pacer().StepTimer().interval(), 1000);
    window.OnStartupTimer();
    QVERIFY(window.SettingsLoaded());
    QVERIFY(!window.StartupTimer()->isActive());
    // The tick takes the speed from the slider, which stands at 1000: 1001 - 1000 = 1 ms. Until
    // then the timer has the 1000 ms checked above.
    QCOMPARE(window.Pacer().StepTimer().interval(), 1);
    QCOMPARE(window.GridCellText(0, 0), QStringLiteral(" - Name -"));
    QCOMPARE(window.OutputGrid()->horizontalHeaderItem(1)->text(), QStringLiteral(" - Wert -"));
    QCOMPARE(window.FinishEarlyBox()->isChecked(), ticked);
    // Ticking the box at start counts as a click: the flag is written back.
    using Writes = std::vector<std::pair<std::string, std::string>>;
    QCOMPARE(rig.store.writes, (ticked ? Writes{{"ss2", "1"}} : Writes{}));
    QCOMPARE(rig.table.Fields()[7], (velmor::FieldPoint{100, 200}));
    QCOMPARE(rig.table.Fields()[47].x, 70000);
  }

  void settingsReadFailureIsRetried() {
    RunnerRig rig;
    rig.store.fail_reads = true;
    rig.store.values = {{"ss2", "1"}, {"x0", "5"}};
    RunnerWindow& window = *rig.window;
    window.OnStartupTimer();
    // The flag is read before the field points, and its failure ends the tick. The startup timer
    // stays active for that reason: the next tick is the retry, and it stops the timer only once
    // the settings are in.
    QCOMPARE(rig.reporter.texts, QStringList{"Invalid data type for 'ss2'"});
    QVERIFY(!window.SettingsLoaded());
    QVERIFY(window.StartupTimer()->isActive());
    rig.store.fail_reads = false;
    window.OnStartupTimer();
    QVERIFY(window.SettingsLoaded());
    QVERIFY(window.FinishEarlyBox()->isChecked());
    QCOMPARE(rig.table.Fields()[0].x, 5);
    QCOMPARE(rig.reporter.texts.size(), 1);
  }

  void checkBoxWritesFlag() {
    RunnerRig rig;
    RunnerWindow& window = rig.Started();
    window.FinishEarlyBox()->click();
    window.FinishEarlyBox()->click();
    using Writes = std::vector<std::pair<std::string, std::string>>;
    // Each click writes at once, in both directions; nothing is kept back until the window closes.
    QCOMPARE(rig.store.writes, (Writes{{"ss2", "1"}, {"ss2", "0"}}));
  }

  void commandLineScript_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    // A name from the command line is used as given: "spiel" is opened without adding ".cr",
    // unlike a name from the save dialog.
    QTest::newRow("found, no extension") << "spiel" << true;
    QTest::newRow("found") << "spiel.cr" << true;
    QTest::newRow("missing") << "fehlt.cr" << false;
  }

  void commandLineScript() {
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (exists) WriteAll(path, "VAR a\r\nBEGIN\r\n");
    RunnerRig rig(path);
    RunnerWindow& window = *rig.window;
    window.Editor()->setPlainText("");
    window.OnStartupTimer();
    // The name is taken before the file is opened, so it holds even when the file is missing. The
    // save at the end depends on this.
    QCOMPARE(window.ScriptFileName(), path);
    if (exists) {
      QCOMPARE(window.Editor()->toPlainText(), QStringLiteral("VAR a\nBEGIN\n"));
      QVERIFY(rig.reporter.texts.isEmpty());
      QVERIFY(window.SettingsLoaded());
    } else {
      QCOMPARE(rig.reporter.texts, QStringList{"Cannot open file " + path});
      QVERIFY(window.Editor()->toPlainText().isEmpty());
      // The rest of that tick is skipped; the next one takes the speed and the settings, and
      // does not load the file again.
      QVERIFY(!window.SettingsLoaded());
      QCOMPARE(window.Pacer().StepTimer().interval(), 1000);
      window.OnStartupTimer();
      QVERIFY(window.SettingsLoaded());
      QCOMPARE(window.Pacer().StepTimer().interval(), 1);
      QCOMPARE(rig.reporter.texts.size(), 1);
    }
    // "Speichern" writes back to exactly that name.
    window.Editor()->setPlainText("INC a");
    window.OnSave();
    // With a name known, saving asks no dialog. In the "missing" row this save creates the file
    // that could not be opened. The text has no final line end, and none is added.
    QVERIFY(rig.dialogs.calls.empty());
    QCOMPARE(ReadAll(path), QByteArray("INC a"));
  }

  void noCommandLineScript() {
    RunnerRig rig;
    RunnerWindow& window = rig.Started();
    QVERIFY(window.ScriptFileName().isEmpty());
    QVERIFY(window.Editor()->toPlainText().isEmpty());
    QVERIFY(rig.reporter.texts.isEmpty());
  }

  void loadAndSaveThroughTheMenu() {
    QTemporaryDir dir;
    const QString path = dir.filePath("alt.cr");
    // 0xF6 followed by "n" is not valid UTF-8, so this text tells the two encodings apart. 0x84
    // and 0x93 are quotation marks in Windows-1252 but control codes in Latin-1, which a plain
    // Latin-1 reading would get wrong.
    const QByteArray cp1252 = "// K\xF6nig \x84Z\xE4hler\x93\r\nVAR z\xE4hler\r\n";
    WriteAll(path, cp1252);
    RunnerRig rig;
    RunnerWindow& window = rig.Started();

    // The fake dialog hands these out in order, and a null text stands for cancel. The cancelled
    // call is recorded as well, so the successful one is calls[1].
    rig.dialogs.answers = {QString(), path};
    window.OnLoad();  // cancelled
    QVERIFY(window.ScriptFileName().isEmpty());
    window.OnLoad();
    QCOMPARE(rig.dialogs.calls[1].kind, QStringLiteral("open"));
    QCOMPARE(rig.dialogs.calls[1].filter, QStringLiteral("CR|*.cr|Alles|*.*"));
    QCOMPARE(window.ScriptFileName(), path);
    QCOMPARE(window.Editor()->toPlainText(), QStringLiteral("// König „Zähler“\nVAR zähler\n"));
    // The script lines are handed on as UTF-8 whatever the file's encoding is: the single byte
    // 0xE4 becomes 0xC3 0xA4.
    QCOMPARE(window.LineText(1), std::string("VAR z\xC3\xA4hler"));
    QCOMPARE(window.ScriptFileEncoding(), ScriptEncoding::kCp1252);

    // Saving uses the encoding found when loading and writes "\r\n" again, so an unchanged script
    // comes back byte for byte.
    window.OnSave();
    QCOMPARE(ReadAll(path), cp1252);

    // A file that cannot be read: the name is taken, the text stays.
    const QString missing = dir.filePath("fehlt.cr");
    rig.dialogs.answers = {missing};
    window.OnLoad();
    QCOMPARE(rig.reporter.texts, QStringList{"Cannot open file " + missing});
    QCOMPARE(window.ScriptFileName(), missing);
    QCOMPARE(window.Editor()->toPlainText(), QStringLiteral("// König „Zähler“\nVAR zähler\n"));
  }

  void saveAsAddsTheExtension() {
    QTemporaryDir dir;
    RunnerRig rig;
    RunnerWindow& window = rig.Started();
    window.Editor()->setPlainText(QStringLiteral("VAR ä\nBEGIN\n"));
    rig.dialogs.answers = {QString(), dir.filePath("neu")};
    window.OnSave();  // no file yet: as "Speichern unter ...", and cancelled
    QVERIFY(window.ScriptFileName().isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    window.OnSave();
    // Both saves asked: the cancelled one left no name behind, so the second had to ask again.
    QCOMPARE(rig.dialogs.calls.size(), std::size_t{2});
    for (const auto& call : rig.dialogs.calls) {
      QCOMPARE(call.kind, QStringLiteral("save"));
      QCOMPARE(call.title, QStringLiteral("Speichern unter ..."));
      QCOMPARE(call.filter, QStringLiteral("CR|*.cr"));
    }
    QCOMPARE(window.ScriptFileName(), dir.filePath("neu.cr"));
    // A script that was never loaded from a file is saved as UTF-8, without a byte order mark and
    // with "\r\n" line ends.
    QCOMPARE(ReadAll(dir.filePath("neu.cr")), QByteArray("VAR \xC3\xA4\r\nBEGIN\r\n"));

    // The extension is recognised in any case: "X.CR" is kept as it is and does not become
    // "X.CR.cr".
    rig.dialogs.answers = {dir.filePath("X.CR")};
    window.OnSaveAs();
    QCOMPARE(window.ScriptFileName(), dir.filePath("X.CR"));
    QVERIFY(QFile::exists(dir.filePath("X.CR")));
  }

  void saveFailure() {
    QTemporaryDir dir;
    RunnerRig rig;
    RunnerWindow& window = rig.Started();
    // The folder "kein" does not exist, so the file cannot be created. The extension is added
    // before the attempt, which is why the message names it, and the new name stays in place after
    // the failure.
    const QString chosen = dir.filePath("kein/ordner");
    rig.dialogs.answers = {chosen};
    window.OnSaveAs();
    QCOMPARE(rig.reporter.texts, QStringList{"Cannot create file " + chosen + ".cr"});
    QCOMPARE(window.ScriptFileName(), chosen + ".cr");
  }

  void longFileLoadsButDoesNotRun() {
    QTemporaryDir dir;
    const QString path = dir.filePath("lang.cr");
    WriteAll(path, Lines(150).toUtf8().replace("\n", "\r\n"));
    RunnerRig rig(path);
    RunnerWindow& window = rig.Started();
    // The limit holds back Run only; loading keeps all 150 lines and cuts nothing off.
    QCOMPARE(window.LineCount(), 150);
    QCOMPARE(window.LineCountLabel()->text(), QStringLiteral("150"));
    QVERIFY(!window.RunButton()->isEnabled());
  }

  // While the reader runs the window repaints, but no line runs and no handler acts.
  void queryWaitsForTheReader() {
    RunnerRig rig;
    RunnerWindow& window = rig.Started();
    window.show();
    window.Editor()->setPlainText("VAR z\nINIT z\nBEGIN\nDREHEN\nABFRAGEN z\nPRINT z\n");
    window.OnRunClicked();
    window.Session().StepDue();  // DREHEN: spin pause
    window.OnPauseClicked();
    window.OnResumeClicked();  // Weiter: on at once, the spin-pause timer still runs

    bool waited = false;
    // Called from inside the StepDue() that runs ABFRAGEN, while the reader counts as running. The
    // calls below are therefore nested in that step, as events handled during the wait would be.
    rig.processes.during_wait = [&] {
      waited = window.Session().WaitingForReader();
      QVERIFY(!window.Pacer().StepTimer().isActive());
      // Neither this step nor the Stop after it may act: the checks after the wait find the script
      // running, the line still 4 and a single reader started.
      window.Session().StepDue();
      window.OnStopClicked();
      window.Session().SpinPauseOver();  // falls due now, acts after the wait
      QVERIFY(window.Pacer().SpinPauseTimer().isActive());
      // Closing is refused while the step still uses the window; the request is remembered and
      // carried out later.
      QVERIFY(!window.close());
    };
    window.Session().StepDue();  // ABFRAGEN
    QVERIFY(waited);
    QCOMPARE(window.Session().Engine().CurrentLine(), 4);
    QVERIFY(window.Session().ScriptRunning());
    // The end of the spin pause that fell due during the wait has been made good by now: its timer
    // is off, and the steps are on.
    QVERIFY(!window.Pacer().SpinPauseTimer().isActive());
    QVERIFY(window.Pacer().StepTimer().isActive());
    QCOMPARE(rig.processes.started.size(), std::size_t{1});
    QCOMPARE(rig.processes.started[0].first,
             rig.own_folder
                 .filePath(QString::fromStdString(
                     velmor::platform::ExecutableFileName(velmor::reader_contract::kProgram)))
                 .toStdString());
    QCOMPARE(rig.processes.started[0].second, std::vector<std::string>{"hidden"});
    QCOMPARE(rig.processes.show_modes, std::vector<std::uint16_t>{velmor::platform::kShowHidden});

    window.Session().StepDue();  // PRINT z
    QCOMPARE(window.GridCellText(1, 1), QStringLiteral("17.00"));
    // GridCellText() takes the column first and counts the heading as row 0, so its cell (1, 1) is
    // the table's item in row 0, column 1.
    QCOMPARE(window.OutputGrid()->item(0, 1)->text(), QStringLiteral("17.00"));
    QCOMPARE(window.OutputGrid()->item(0, 0)->text(), QStringLiteral(" z"));
    QVERIFY(rig.reporter.texts.isEmpty());

    // The close asked for during the wait happens after it.
    QVERIFY(window.isVisible());
    // The remembered close needs the event loop, so it is waited for here and has not happened yet
    // in the check above.
    QTRY_VERIFY(!window.isVisible());
  }

  // A reader that publishes nothing (ended past the bound, killed, stopped, failed) leaves the
  // result empty: the number of the previous game is not taken for this one.
  void queryWithoutAPublicationDoesNotTakeThePreviousResult() {
    RunnerRig rig;
    rig.store.values["erg"] = "9";
    rig.processes.publishes = std::nullopt;
    RunnerWindow& window = rig.Started();
    window.Editor()->setPlainText("VAR z\nINIT z\nBEGIN\nABFRAGEN z\nPRINT z\n");
    window.OnRunClicked();
    window.Session().StepDue();  // ABFRAGEN
    QCOMPARE(rig.processes.started.size(), std::size_t{1});
    // The setting is emptied before the reader starts. Otherwise the 9 would still be there after
    // the wait, and PRINT would show 9.00.
    QCOMPARE(rig.store.values["erg"], std::string());
    QCOMPARE(rig.reporter.texts, QStringList{"'' is not a valid integer value"});
    // The failed conversion reports an error but does not end the run, and z keeps the 0 it had
    // from INIT.
    window.Session().StepDue();  // PRINT z: still 0
    QCOMPARE(window.GridCellText(1, 1), QStringLiteral("0.00"));
  }

  // An error box runs a nested event loop: the step timer must not run lines behind it.
  void noLineRunsBehindAnErrorBox() {
    RunnerRig rig;
    rig.processes.publishes = "";
    RunnerWindow& window = rig.Started();
    window.Editor()->setPlainText("VAR z\nBEGIN\nABFRAGEN z\nINC z\n");
    window.OnRunClicked();
    // Both start values would fail the checks below, so the test cannot pass if the box never
    // opens.
    int line_while_open = -1;
    bool ticking_while_open = true;
    rig.reporter.while_open = [&] {
      ticking_while_open = window.Pacer().StepTimer().isActive();
      // Nested in the step that raised the error, so it must do nothing: the current line stays at
      // 2, the ABFRAGEN, and INC z waits for the next real step.
      window.Session().StepDue();
      line_while_open = window.Session().Engine().CurrentLine();
    };
    window.Session().StepDue();
    QCOMPARE(rig.reporter.texts, QStringList{"'' is not a valid integer value"});
    QCOMPARE(line_while_open, 2);
    QVERIFY2(!ticking_while_open, "the step timer woke the program behind the box");
    // The run goes on at the next tick.
    QVERIFY(window.Session().ScriptRunning());
    QVERIFY(window.Pacer().StepTimer().isActive());
    window.Session().StepDue();
    QCOMPARE(window.Session().Engine().CurrentLine(), 3);
  }

  void runtimeErrorStopsTheScript() {
    RunnerRig rig;
    RunnerWindow& window = rig.Started();
    window.Editor()->setPlainText("BEGIN\nINC fehlt\n");
    window.OnRunClicked();
    window.Session().StepDue();
    // An unknown variable ends the script, while the empty reader result above let it go on. The
    // message counts lines from 1, so the line with index 1 is "Zeile 2".
    QCOMPARE(rig.reporter.texts, QStringList{"Variable \"fehlt\" nicht vorhanden.  Zeile 2"});
    QCOMPARE(Describe(window),
             QStringLiteral("script=0 step_timer=on/still spin_pause=off stop=off "
                            "pause=on weiter=off editor=on/window"));
  }
};

// The class is declared in a .cpp file, so the code that moc generates for its slots has to be
// included at the end, after the class.
QTEST_MAIN(RunnerWindowTest)
#include "RunnerWindowTest.moc"
