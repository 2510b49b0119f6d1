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
#include "runner/Form1.h"
#include "shared/ReaderContract.h"
#include "tests/runner/RunnerRig.h"

using velmor::runner::ScriptEncoding;
using velmor::runner::TForm1;
using velmor::runner::testing::RunnerRig;

namespace {

QString Lines(int count, const QString& line = QStringLiteral("// x")) {
  QStringList lines;
  for (int i = 0; i < count; ++i) lines << line;
  return lines.join(QLatin1Char('\n'));
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The execution state as the state table of the runner describes it.
QString Describe(TForm1& form) {
  const auto on = [](bool b) { return b ? QStringLiteral("on") : QStringLiteral("off"); };
  const bool light = form.Memo1->palette().color(QPalette::Base) == QColor(227, 227, 227);
  const QStringList parts = {
      "script=" + QString::number(form.Engine().ScriptRunning() ? 1 : 0),
      "timer2=" + on(form.StepTimerEnabled()) + (form.Timer2->isActive() ? "/ticking" : "/still"),
      "timer3=" + on(form.Timer3->isActive()),
      "stop=" + on(form.Button2->isEnabled()),
      "pause=" + on(form.Button3->isEnabled()),
      "weiter=" + on(form.Button4->isEnabled()),
      "memo=" + on(form.Memo1->isEnabled()) + (light ? "/light" : "/window"),
  };
  return parts.join(' ');
}

void Act(TForm1& form, const QString& action) {
  if (action == "run") form.Button1Click();
  if (action == "stop") form.Button2Click();
  if (action == "pause") form.Button3Click();
  if (action == "weiter") form.Button4Click();
  if (action == "spin") form.Timer2Timer();  // the script's next line is DREHEN
  if (action == "end") form.Timer3Timer();   // 8 s after the spin
}

}  // namespace

class RunnerWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void windowLayout() {
    RunnerRig rig;
    TForm1& form = *rig.form;
    QCOMPARE(form.windowTitle(),
             QStringLiteral("Velmor Roulette               V 1.00  Test  (2012)"));
    QCOMPARE(form.centralWidget()->size(), QSize(665, 459));
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    const std::pair<QWidget*, QRect> places[] = {
        {form.Button1, {8, 8, 75, 25}},      {form.Button2, {88, 8, 75, 25}},
        {form.Button3, {184, 8, 75, 25}},    {form.Button4, {184, 32, 75, 25}},
        {form.TrackBar1, {320, 0, 289, 45}}, {form.CheckBox1, {280, 40, 113, 17}},
        {form.Memo1, {8, 64, 385, 369}},     {form.StringGrid1, {400, 64, 257, 369}},
    };
    for (const auto& [widget, rect] : places) QCOMPARE(widget->geometry(), rect);
    struct Caption {
      QLabel* label;
      QPoint place;
      const char* text;
    };
    const Caption labels[] = {
        {form.Label4, {280, 8}, "Speed"},
        {form.Label6, {624, 8}, "100 %"},
        {form.Label7, {8, 40}, "Run Zeile"},
        {form.Label5, {64, 40}, "(00)"},
        {form.Label3, {400, 48}, "Ausgabe:"},
        {form.Label11, {8, 440}, "yyyy"},
        {form.Label8, {32, 440}, ":  "},
        {form.Label10, {40, 440}, "xxx"},
        {form.Label1, {336, 440}, "Zeilen:"},
        {form.Label2, {376, 440}, "00"},
        {form.Label9, {576, 440}, "(Max 100 Zeilen)"},
    };
    for (const Caption& c : labels) {
      QCOMPARE(c.label->pos(), c.place);
      QCOMPARE(c.label->text(), QString::fromUtf8(c.text));
    }
    QCOMPARE(form.CheckBox1->text(), QStringLiteral("Durchlauf beenden"));
    QCOMPARE(form.Button2->text(), QStringLiteral("&Stop"));
    QCOMPARE(form.Button3->text(), QStringLiteral("&Pause"));
    QCOMPARE(form.Button1->text(), QStringLiteral("&Run"));
    QCOMPARE(form.Button4->text(), QStringLiteral("&Weiter"));
    QCOMPARE(form.Label5->text(), QStringLiteral("(00)"));
    QCOMPARE(form.Label6->text(), QStringLiteral("100 %"));
    QCOMPARE(form.StringGrid1->columnWidth(0), 113);
    QCOMPARE(form.StringGrid1->columnWidth(1), 115);
    QCOMPARE(form.GridRowCount(), 2);
    QCOMPARE(form.TrackBar1->value(), 1000);
    QCOMPARE(form.Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(form.Datei1->title(), QStringLiteral("&Datei"));
    QStringList entries;
    for (QAction* action : form.Datei1->actions()) entries << action->text();
    QCOMPARE(entries, QStringList({"&Laden", "&Speichern", "Sp&eichern unter ...", "B&eenden"}));
    QVERIFY(form.ScriptFileName.isEmpty());
    QCOMPARE(form.Memo1->toPlainText(), QString());
    QCOMPARE(Describe(form), QStringLiteral("script=0 timer2=on/still timer3=off stop=off "
                                            "pause=on weiter=off memo=on/window"));
  }

  void states_data() {
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("state");
    const QString idle =
        "script=0 timer2=on/still timer3=off stop=off pause=on weiter=off memo=on/window";
    const QString running =
        "script=1 timer2=on/ticking timer3=off stop=on pause=on weiter=off memo=off/light";
    QTest::newRow("idle") << "" << idle;
    QTest::newRow("running") << "run" << running;
    QTest::newRow("stopped") << "run stop" << idle;
    QTest::newRow("paused idle")
        << "pause"
        << "script=0 timer2=off/still timer3=off stop=off pause=off weiter=on memo=on/window";
    QTest::newRow("paused running")
        << "run pause"
        << "script=1 timer2=off/still timer3=off stop=on pause=off weiter=on memo=off/light";
    QTest::newRow("paused stays on stop")
        << "run pause stop"
        << "script=0 timer2=off/still timer3=off stop=off pause=off weiter=on memo=on/window";
    QTest::newRow("run while paused waits")
        << "pause run"
        << "script=1 timer2=off/still timer3=off stop=on pause=off weiter=on memo=off/light";
    QTest::newRow("run while paused, weiter") << "pause run weiter" << running;
    QTest::newRow("spin pause")
        << "run spin"
        << "script=1 timer2=off/still timer3=on stop=on pause=on weiter=off memo=off/light";
    QTest::newRow("spin pause ends") << "run spin end" << running;
    QTest::newRow("pause during spin pause, then the end")
        << "run spin pause end"
        << "script=1 timer2=on/ticking timer3=off stop=on pause=off weiter=on memo=off/light";
    QTest::newRow("... and weiter only swaps the buttons")
        << "run spin pause end weiter" << running;
    QTest::newRow("weiter during spin pause resumes at once")
        << "run spin pause weiter"
        << "script=1 timer2=on/ticking timer3=on stop=on pause=on weiter=off memo=off/light";
    QTest::newRow("... and the end changes nothing") << "run spin pause weiter end" << running;
    QTest::newRow("stop during spin pause")
        << "run spin stop"
        << "script=0 timer2=off/still timer3=on stop=off pause=on weiter=off memo=on/window";
    QTest::newRow("... the step timer is on again but runs nothing") << "run spin stop end" << idle;
  }

  void states() {
    QFETCH(QString, actions);
    QFETCH(QString, state);
    RunnerRig rig;
    TForm1& form = rig.Started();
    form.Memo1->setPlainText("BEGIN\nDREHEN\n");
    for (const QString& action : actions.split(' ', Qt::SkipEmptyParts)) Act(form, action);
    QCOMPARE(Describe(form), state);
    QVERIFY(rig.reporter.texts.isEmpty());
    // Run becomes available again while a script runs.
    QVERIFY(form.Button1->isEnabled());
  }

  // A timer that is already on is not restarted by being switched on again.
  void spinPauseEndLeavesARunningStepTimerAlone() {
    RunnerRig rig;
    TForm1& form = rig.Started();
    form.Memo1->setPlainText("BEGIN\nDREHEN\n");
    form.TrackBar1->setValue(0);  // a step every 1001 ms
    for (const char* action : {"run", "spin", "pause", "weiter"}) Act(form, action);
    QTest::qSleep(200);  // no events: the step timer cannot tick meanwhile
    form.Timer3Timer();
    QVERIFY(form.Timer2->isActive());
    QVERIFY2(form.Timer2->remainingTime() < 950, "the step timer's period was restarted");
    QCOMPARE(rig.desktop.Clicks().size(), std::size_t{1});
  }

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
    TForm1& form = rig.Started();
    form.Memo1->setPlainText(text);
    QCOMPARE(form.Label2->text(), count);
    QCOMPARE(form.Button1->isEnabled(), runnable);
    form.Button1->click();
    QCOMPARE(form.Engine().ScriptRunning(), runnable);
  }

  // Shift+Return must start a new script line, not only a new line on the screen.
  void shiftReturnStartsALine() {
    RunnerRig rig;
    TForm1& form = rig.Started();
    form.Memo1->setPlainText("INC a");
    form.Memo1->moveCursor(QTextCursor::End);
    QTest::keyClick(form.Memo1, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(form.Memo1, "PRINT a");
    QCOMPARE(form.LineCount(), 2);
    QCOMPARE(form.LineText(1), std::string("PRINT a"));
    QCOMPARE(form.Label2->text(), QStringLiteral("2"));
    QCOMPARE(form.Label11->text(), QStringLiteral("2"));
  }

  // "Run Zeile" counts from 0 and names the line that ran; the gutter counts from 1 and marks
  // the line that runs next. Both say so, and the numbers keep that distance of two.
  void runLineLabelAndGutterSayWhichIsWhich() {
    RunnerRig rig;
    TForm1& form = rig.Started();
    form.Memo1->setPlainText("VAR a\nBEGIN\nINC a\nINC a\nINC a");
    form.Button1Click();
    for (int step = 1; step <= 2; ++step) {
      form.Timer2Timer();
      const int ran = 1 + step;  // BEGIN is line 1 from 0
      QCOMPARE(form.Label5->text(), QStringLiteral("(%1)").arg(ran));
      QCOMPARE(form.Memo1->RunningLine(), ran + 1);
      const QTextBlock marked = form.Memo1->document()->findBlockByNumber(ran + 1);
      QCOMPARE(marked.text(), QStringLiteral("INC a"));
      // The whole script is in view: the gutter's lines are the text's, from the first.
      QCOMPARE(form.Memo1->VisibleGutterLines().at(ran + 1).number, ran + 2);
    }
    QVERIFY(rig.reporter.texts.isEmpty());
    const QString tip = form.Label5->toolTip();
    QCOMPARE(form.Label7->toolTip(), tip);
    for (const char* phrase : {"ab 0", "zuletzt", "ab 1", "als Nächstes", "+ 2"}) {
      QVERIFY2(tip.contains(QString::fromUtf8(phrase)), phrase);
    }
    const QString gutterTip = form.Memo1->Gutter()->toolTip();
    for (const char* phrase : {"ab 1", "als Nächstes", "Run Zeile"}) {
      QVERIFY2(gutterTip.contains(QString::fromUtf8(phrase)), phrase);
    }
    QCOMPARE(form.Label7->text(), QStringLiteral("Run Zeile"));
  }

  void caretLabels() {
    RunnerRig rig;
    TForm1& form = rig.Started();
    form.Memo1->setPlainText("VAR a\nBEGIN\nINC a");
    QTextCursor caret = form.Memo1->textCursor();
    caret.setPosition(form.Memo1->document()->findBlockByNumber(1).position() + 3);
    form.Memo1->setTextCursor(caret);
    QCOMPARE(form.Label11->text(), QStringLiteral("2"));
    QCOMPARE(form.Label10->text(), QStringLiteral("4"));
  }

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
    TForm1& form = rig.Started();
    form.TrackBar1->setValue(position == 1000 ? 0 : 1000);
    form.TrackBar1->setValue(position);
    QCOMPARE(form.Label6->text(), label);
    QCOMPARE(form.Timer2->interval(), 1001 - position);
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
    rig.store.values = {{"ss2", ss2.toStdString()}, {"x7", "100"}, {"y7", "200"}, {"x47", "70000"}};
    TForm1& form = *rig.form;
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(form.Timer2->interval(), 1000);
    form.Timer1Timer();
    QVERIFY(form.SettingsLoaded());
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(form.Timer2->interval(), 1);
    QCOMPARE(form.GridCellText(0, 0), QStringLiteral(" - Name -"));
    QCOMPARE(form.StringGrid1->horizontalHeaderItem(1)->text(), QStringLiteral(" - Wert -"));
    QCOMPARE(form.CheckBox1->isChecked(), ticked);
    // Ticking the box at start counts as a click: the flag is written back.
    using Writes = std::vector<std::pair<std::string, std::string>>;
    QCOMPARE(rig.store.writes, (ticked ? Writes{{"ss2", "1"}} : Writes{}));
    QCOMPARE(form.Fields()[7], (velmor::FieldPoint{100, 200}));
    QCOMPARE(form.Fields()[47].x, std::uint16_t{70000 & 0xFFFF});
  }

  void settingsReadFailureIsRetried() {
    RunnerRig rig;
    rig.store.fail_reads = true;
    rig.store.values = {{"ss2", "1"}, {"x0", "5"}};
    TForm1& form = *rig.form;
    form.Timer1Timer();
    QCOMPARE(rig.reporter.texts, QStringList{"Invalid data type for 'ss2'"});
    QVERIFY(!form.SettingsLoaded());
    QVERIFY(form.Timer1->isActive());
    rig.store.fail_reads = false;
    form.Timer1Timer();
    QVERIFY(form.SettingsLoaded());
    QVERIFY(form.CheckBox1->isChecked());
    QCOMPARE(form.Fields()[0].x, std::uint16_t{5});
    QCOMPARE(rig.reporter.texts.size(), 1);
  }

  void checkBoxWritesFlag() {
    RunnerRig rig;
    TForm1& form = rig.Started();
    form.CheckBox1->click();
    form.CheckBox1->click();
    using Writes = std::vector<std::pair<std::string, std::string>>;
    QCOMPARE(rig.store.writes, (Writes{{"ss2", "1"}, {"ss2", "0"}}));
  }

  void commandLineScript_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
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
    TForm1& form = *rig.form;
    form.Memo1->setPlainText("");
    form.Timer1Timer();
    QCOMPARE(form.ScriptFileName, path);
    if (exists) {
      QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("VAR a\nBEGIN\n"));
      QVERIFY(rig.reporter.texts.isEmpty());
      QVERIFY(form.SettingsLoaded());
    } else {
      QCOMPARE(rig.reporter.texts, QStringList{"Cannot open file " + path});
      QVERIFY(form.Memo1->toPlainText().isEmpty());
      // The rest of that tick is skipped; the next one takes the speed and the settings, and
      // does not load the file again.
      QVERIFY(!form.SettingsLoaded());
      QCOMPARE(form.Timer2->interval(), 1000);
      form.Timer1Timer();
      QVERIFY(form.SettingsLoaded());
      QCOMPARE(form.Timer2->interval(), 1);
      QCOMPARE(rig.reporter.texts.size(), 1);
    }
    // "Speichern" writes back to exactly that name.
    form.Memo1->setPlainText("INC a");
    form.Speichern1Click();
    QVERIFY(rig.dialogs.calls.empty());
    QCOMPARE(ReadAll(path), QByteArray("INC a"));
  }

  void noCommandLineScript() {
    RunnerRig rig;
    TForm1& form = rig.Started();
    QVERIFY(form.ScriptFileName.isEmpty());
    QVERIFY(form.Memo1->toPlainText().isEmpty());
    QVERIFY(rig.reporter.texts.isEmpty());
  }

  void loadAndSaveThroughTheMenu() {
    QTemporaryDir dir;
    const QString path = dir.filePath("alt.cr");
    const QByteArray cp1252 = "// K\xF6nig \x84Z\xE4hler\x93\r\nVAR z\xE4hler\r\n";
    WriteAll(path, cp1252);
    RunnerRig rig;
    TForm1& form = rig.Started();

    rig.dialogs.answers = {QString(), path};
    form.Laden1Click();  // cancelled
    QVERIFY(form.ScriptFileName.isEmpty());
    form.Laden1Click();
    QCOMPARE(rig.dialogs.calls[1].kind, QStringLiteral("open"));
    QCOMPARE(rig.dialogs.calls[1].filter, QStringLiteral("CR|*.cr|Alles|*.*"));
    QCOMPARE(form.ScriptFileName, path);
    QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("// König „Zähler“\nVAR zähler\n"));
    QCOMPARE(form.LineText(1), std::string("VAR z\xC3\xA4hler"));
    QCOMPARE(form.ScriptFileEncoding(), ScriptEncoding::kCp1252);

    form.Speichern1Click();
    QCOMPARE(ReadAll(path), cp1252);

    // A file that cannot be read: the name is taken, the text stays.
    const QString missing = dir.filePath("fehlt.cr");
    rig.dialogs.answers = {missing};
    form.Laden1Click();
    QCOMPARE(rig.reporter.texts, QStringList{"Cannot open file " + missing});
    QCOMPARE(form.ScriptFileName, missing);
    QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("// König „Zähler“\nVAR zähler\n"));
  }

  void saveAsAddsTheExtension() {
    QTemporaryDir dir;
    RunnerRig rig;
    TForm1& form = rig.Started();
    form.Memo1->setPlainText(QStringLiteral("VAR ä\nBEGIN\n"));
    rig.dialogs.answers = {QString(), dir.filePath("neu")};
    form.Speichern1Click();  // no file yet: as "Speichern unter ...", and cancelled
    QVERIFY(form.ScriptFileName.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    form.Speichern1Click();
    QCOMPARE(rig.dialogs.calls.size(), std::size_t{2});
    for (const auto& call : rig.dialogs.calls) {
      QCOMPARE(call.kind, QStringLiteral("save"));
      QCOMPARE(call.title, QStringLiteral("Speichern unter ..."));
      QCOMPARE(call.filter, QStringLiteral("CR|*.cr"));
    }
    QCOMPARE(form.ScriptFileName, dir.filePath("neu.cr"));
    QCOMPARE(ReadAll(dir.filePath("neu.cr")), QByteArray("VAR \xC3\xA4\r\nBEGIN\r\n"));

    rig.dialogs.answers = {dir.filePath("X.CR")};
    form.Speichernunter1Click();
    QCOMPARE(form.ScriptFileName, dir.filePath("X.CR"));
    QVERIFY(QFile::exists(dir.filePath("X.CR")));
  }

  void saveFailure() {
    QTemporaryDir dir;
    RunnerRig rig;
    TForm1& form = rig.Started();
    const QString chosen = dir.filePath("kein/ordner");
    rig.dialogs.answers = {chosen};
    form.Speichernunter1Click();
    QCOMPARE(rig.reporter.texts, QStringList{"Cannot create file " + chosen + ".cr"});
    QCOMPARE(form.ScriptFileName, chosen + ".cr");
  }

  void longFileLoadsButDoesNotRun() {
    QTemporaryDir dir;
    const QString path = dir.filePath("lang.cr");
    WriteAll(path, Lines(150).toUtf8().replace("\n", "\r\n"));
    RunnerRig rig(path);
    TForm1& form = rig.Started();
    QCOMPARE(form.LineCount(), 150);
    QCOMPARE(form.Label2->text(), QStringLiteral("150"));
    QVERIFY(!form.Button1->isEnabled());
  }

  // While the reader runs the window repaints, but no line runs and no handler acts.
  void queryWaitsForTheReader() {
    RunnerRig rig;
    TForm1& form = rig.Started();
    form.show();
    form.Memo1->setPlainText("VAR z\nINIT z\nBEGIN\nDREHEN\nABFRAGEN z\nPRINT z\n");
    form.Button1Click();
    form.Timer2Timer();  // DREHEN: spin pause
    form.Button3Click();
    form.Button4Click();  // Weiter: on at once, the spin-pause timer still runs

    bool waited = false;
    rig.processes.during_wait = [&] {
      waited = form.WaitingForReader();
      QVERIFY(!form.Timer2->isActive());
      form.Timer2Timer();
      form.Button2Click();
      form.Timer3Timer();  // falls due now, acts after the wait
      QVERIFY(form.Timer3->isActive());
      QVERIFY(!form.close());
    };
    form.Timer2Timer();  // ABFRAGEN
    QVERIFY(waited);
    QCOMPARE(form.Engine().CurrentLine(), 4);
    QVERIFY(form.Engine().ScriptRunning());
    QVERIFY(!form.Timer3->isActive());
    QVERIFY(form.Timer2->isActive());
    QCOMPARE(rig.processes.started.size(), std::size_t{1});
    QCOMPARE(rig.processes.started[0].first,
             rig.own_folder
                 .filePath(QString::fromStdString(
                     velmor::platform::ExecutableFileName(velmor::reader_contract::kProgram)))
                 .toStdString());
    QCOMPARE(rig.processes.started[0].second, std::vector<std::string>{"hidden"});
    QCOMPARE(rig.processes.show_modes, std::vector<std::uint16_t>{velmor::platform::kShowHidden});

    form.Timer2Timer();  // PRINT z
    QCOMPARE(form.GridCellText(1, 1), QStringLiteral("17.00"));
    QCOMPARE(form.StringGrid1->item(0, 1)->text(), QStringLiteral("17.00"));
    QCOMPARE(form.StringGrid1->item(0, 0)->text(), QStringLiteral(" z"));
    QVERIFY(rig.reporter.texts.isEmpty());

    // The close asked for during the wait happens after it.
    QVERIFY(form.isVisible());
    QTRY_VERIFY(!form.isVisible());
  }

  // A reader that publishes nothing (ended past the bound, killed, stopped, failed) leaves the
  // result empty: the number of the previous game is not taken for this one.
  void queryWithoutAPublicationDoesNotTakeThePreviousResult() {
    RunnerRig rig;
    rig.store.values["erg"] = "9";
    rig.processes.publishes = std::nullopt;
    TForm1& form = rig.Started();
    form.Memo1->setPlainText("VAR z\nINIT z\nBEGIN\nABFRAGEN z\nPRINT z\n");
    form.Button1Click();
    form.Timer2Timer();  // ABFRAGEN
    QCOMPARE(rig.processes.started.size(), std::size_t{1});
    QCOMPARE(rig.store.values["erg"], std::string());
    QCOMPARE(rig.reporter.texts, QStringList{"'' is not a valid integer value"});
    form.Timer2Timer();  // PRINT z: still 0
    QCOMPARE(form.GridCellText(1, 1), QStringLiteral("0.00"));
  }

  // An error box runs a nested event loop: the step timer must not run lines behind it.
  void noLineRunsBehindAnErrorBox() {
    RunnerRig rig;
    rig.processes.publishes = "";
    TForm1& form = rig.Started();
    form.Memo1->setPlainText("VAR z\nBEGIN\nABFRAGEN z\nINC z\n");
    form.Button1Click();
    int line_while_open = -1;
    bool ticking_while_open = true;
    rig.reporter.while_open = [&] {
      ticking_while_open = form.Timer2->isActive();
      form.Timer2Timer();
      line_while_open = form.Engine().CurrentLine();
    };
    form.Timer2Timer();
    QCOMPARE(rig.reporter.texts, QStringList{"'' is not a valid integer value"});
    QCOMPARE(line_while_open, 2);
    QVERIFY2(!ticking_while_open, "the step timer woke the program behind the box");
    // The run goes on at the next tick.
    QVERIFY(form.Engine().ScriptRunning());
    QVERIFY(form.Timer2->isActive());
    form.Timer2Timer();
    QCOMPARE(form.Engine().CurrentLine(), 3);
  }

  void runtimeErrorStopsTheScript() {
    RunnerRig rig;
    TForm1& form = rig.Started();
    form.Memo1->setPlainText("BEGIN\nINC fehlt\n");
    form.Button1Click();
    form.Timer2Timer();
    QCOMPARE(rig.reporter.texts, QStringList{"Variable \"fehlt\" nicht vorhanden.  Zeile 2"});
    QCOMPARE(Describe(form), QStringLiteral("script=0 timer2=on/still timer3=off stop=off "
                                            "pause=on weiter=off memo=on/window"));
  }
};

QTEST_MAIN(RunnerWindowTest)
#include "RunnerWindowTest.moc"
