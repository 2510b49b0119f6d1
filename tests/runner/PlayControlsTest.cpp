// The stop key, the game log and the history window of the runner, on the fake desktop, fake
// processes and fake global keys.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "platform/fake/FakeGlobalKey.h"
#include "platform/fake/FakeStopInbox.h"
#include "runner/PlayControls.h"
#include "runner/ReaderLaunch.h"
#include "runner/StatusLine.h"
#include "runner/gamelog/GameLogFile.h"
#include "runner/gamelog/GameLogParser.h"
#include "runner/gamelog/GameRecorder.h"
#include "runner/gamelog/HistoryWindow.h"
#include "runner/gamelog/NumberChart.h"
#include "runner/simulation/Simulation.h"
#include "runner/simulation/SimulationCommand.h"
#include "runner/simulation/SimulationDialog.h"
#include "runner/simulation/SimulationReport.h"
#include "shared/ReaderContract.h"
#include "tests/runner/RunnerRig.h"

using velmor::platform::FakeGlobalKey;
using velmor::platform::FakeStopInbox;
using velmor::platform::HotKey;
using velmor::platform::StopAnswer;
using velmor::runner::PlayControls;
using velmor::runner::RunnerWindow;
using velmor::runner::testing::RunnerRig;
namespace gamelog = velmor::runner::gamelog;
namespace sim = velmor::runner::simulation;

namespace {

// Three games and then some: bets 17, 17 and 40 before each spin, one reading after it.
const char* kGameScript =
    "VAR f\nVAR z\nBEGIN\nf = 17\nSETZEN f\nSETZEN f\nf = 40\nSETZEN f\nDREHEN\nABFRAGEN z\n";

struct PlayRig {
  // with_key false: a desktop without global keys, where only stop calls reach the runner.
  explicit PlayRig(QString log_folder = QString(), bool with_key = true) {
    folder = log_folder.isEmpty() ? state.filePath(QStringLiteral("velmor2")) : log_folder;
    controls =
        std::make_unique<PlayControls>(*runner.window, with_key ? &key : nullptr, &inbox, folder);
    runner.Started();
  }
  ~PlayRig() { controls.reset(); }  // before the window it watches

  RunnerWindow& window() { return *runner.window; }
  void Run(const char* script) {
    window().Editor()->setPlainText(QString::fromLatin1(script));
    window().OnRunClicked();
  }
  // Steps until the next reading has ended; false when none comes.
  bool StepThroughReading() {
    const std::size_t readings = runner.processes.started.size();
    for (int i = 0; i < 50 && runner.processes.started.size() == readings; ++i)
      window().Session().StepDue();
    return runner.processes.started.size() > readings;
  }
  gamelog::ParsedLog Log() const { return gamelog::LoadGameLogs(folder, std::nullopt); }
  QByteArray LogBytes() const {
    QByteArray all;
    for (const QString& name : QDir(folder).entryList({"games-*.csv"}, QDir::Files)) {
      QFile file(QDir(folder).filePath(name));
      if (file.open(QIODevice::ReadOnly)) all += file.readAll();
    }
    return all;
  }

  RunnerRig runner;
  FakeGlobalKey key;
  FakeStopInbox inbox;
  QTemporaryDir state;
  QString folder;
  std::unique_ptr<PlayControls> controls;
};

}  // namespace

class PlayControlsTest : public QObject {
  Q_OBJECT

 private slots:
  // A runner whose stop inbox could not open says so, with the reason, on its status line: the
  // stop command cannot reach it.
  void inboxThatCouldNotOpenIsOnTheStatusLine() {
    RunnerRig runner;
    QTemporaryDir state;
    const QString why =
        QStringLiteral("Stopp-Aufrufe (--stop) erreichen dieses Programm nicht: a reason");
    PlayControls controls(*runner.window, nullptr, nullptr,
                          state.filePath(QStringLiteral("velmor2")), why);
    QCOMPARE(controls.Status().Message(), why);
  }

  // The key is the runner's while a script runs, the reader's while it reads; a press is Stop.
  void stopKeyFollowsTheRunAndStopsIt() {
    PlayRig rig;
    QCOMPARE(rig.controls->Status().KeyText(), QStringLiteral("Stopptaste: Pause"));
    QVERIFY(!rig.key.held());
    rig.Run("VAR z\nBEGIN\nDREHEN\nABFRAGEN z\nINC z\n");
    QCOMPARE(rig.key.held(), HotKey::kPause);

    bool held_during_reading = true;
    rig.runner.processes.during_wait = [&] { held_during_reading = rig.key.held().has_value(); };
    QVERIFY(rig.StepThroughReading());
    QVERIFY2(!held_during_reading, "the runner kept the key the reader needs");
    QCOMPARE(rig.key.held(), HotKey::kPause);
    QCOMPARE(rig.key.grabs(), 2);

    rig.key.Press(HotKey::kPause);
    QTRY_VERIFY(!rig.window().Session().ScriptRunning());
    // Exactly what Stop leaves.
    QVERIFY(!rig.window().StopButton()->isEnabled());
    QVERIFY(rig.window().Editor()->isEnabled());
    QVERIFY(!rig.key.held());
    const int line = rig.window().Session().Engine().CurrentLine();
    rig.window().Session().StepDue();
    QCOMPARE(rig.window().Session().Engine().CurrentLine(), line);
  }

  void stopCommandIsThePressOfTheKey_data() {
    QTest::addColumn<bool>("withKey");
    QTest::newRow("global keys") << true;
    QTest::newRow("no global keys") << false;
  }

  // Answered at any time; it stops the script only while one runs, as Stop does.
  void stopCommandIsThePressOfTheKey() {
    QFETCH(bool, withKey);
    PlayRig rig(QString(), withKey);
    rig.inbox.Call();
    QTRY_COMPARE(rig.inbox.answers(), std::vector<StopAnswer>{StopAnswer::kNothing});
    rig.Run("VAR z\nBEGIN\nINC z\n");
    QVERIFY(rig.window().Session().ScriptRunning());
    rig.inbox.Call();
    QTRY_VERIFY(!rig.window().Session().ScriptRunning());
    QCOMPARE(rig.inbox.answers(),
             (std::vector<StopAnswer>{StopAnswer::kNothing, StopAnswer::kScript}));
    QVERIFY(!rig.window().StopButton()->isEnabled());
    QVERIFY(rig.window().Editor()->isEnabled());
    QVERIFY(!rig.key.held());
    const int line = rig.window().Session().Engine().CurrentLine();
    rig.window().Session().StepDue();
    QCOMPARE(rig.window().Session().Engine().CurrentLine(), line);
  }

  void stopCommandDuringTheReading_data() {
    QTest::addColumn<int>("readerExit");
    QTest::addColumn<int>("loggedExit");  // -1: the game is logged without a reading
    QTest::newRow("reader done") << 0 << -1;
    QTest::newRow("reader stopped too") << int{velmor::reader_contract::kStoppedByKey}
                                        << int{velmor::reader_contract::kStoppedByKey};
  }

  // The window acts on nothing while the reader runs: the call stops the script once the
  // reader has ended, and the number it read is not taken. The reader, asked as well, may have
  // ended by the call itself.
  void stopCommandDuringTheReading() {
    QFETCH(int, readerExit);
    QFETCH(int, loggedExit);
    PlayRig rig;
    rig.runner.processes.exit_code = readerExit;
    rig.Run("VAR z\nVAR f\nBEGIN\nf = 5\nSETZEN f\nDREHEN\nABFRAGEN z\nSETZEN z\n");
    bool stopped_while_reading = false;
    rig.runner.processes.during_wait = [&] {
      if (!rig.inbox.answers().empty()) return;
      rig.inbox.Call();
      const bool answered = QTest::qWaitFor([&] { return !rig.inbox.answers().empty(); });
      stopped_while_reading = answered && !rig.window().Session().ScriptRunning();
    };
    QVERIFY(rig.StepThroughReading());
    QCOMPARE(rig.inbox.answers(), std::vector<StopAnswer>{StopAnswer::kScript});
    QVERIFY(!stopped_while_reading);
    QVERIFY(!rig.window().Session().ScriptRunning());
    QVERIFY(!rig.key.held());
    const std::size_t clicks = rig.runner.desktop.Clicks().size();
    QCOMPARE(clicks, std::size_t{3});  // chip, field 5, spin
    for (int i = 0; i < 3; ++i) rig.window().Session().StepDue();
    QCOMPARE(rig.runner.desktop.Clicks().size(), clicks);
    QCOMPARE(rig.window().Session().VariableValue(1), velmor::script::Value{0});
    QVERIFY(rig.runner.reporter.texts.isEmpty());

    const gamelog::ParsedLog log = rig.Log();
    QCOMPARE(log.games.size(), std::size_t{1});
    QCOMPARE(log.games[0].bets, std::vector<int>{5});
    QVERIFY(!log.games[0].number);
    QCOMPARE(log.games[0].reader_exit,
             loggedExit < 0 ? std::nullopt : std::optional<int>(loggedExit));
  }

  void keyTakenElsewhere_data() {
    QTest::addColumn<bool>("pauseTaken");
    QTest::addColumn<bool>("ctrlAltSTaken");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("message");
    QTest::newRow("Pause taken") << true << false << "Stopptaste: Strg+Alt+S"
                                 << "Pause ist von einem anderen Programm belegt: Stopptaste ist "
                                    "Strg+Alt+S";
    QTest::newRow("both taken") << true << true << "Stopptaste: keine"
                                << "Keine Stopptaste: Pause und Strg+Alt+S sind von anderen "
                                   "Programmen belegt";
    QTest::newRow("Ctrl+Alt+S taken") << false << true << "Stopptaste: Pause"
                                      << "";
  }

  // Said once in the status line, not again at every reading; the script plays on.
  void keyTakenElsewhere() {
    QFETCH(bool, pauseTaken);
    QFETCH(bool, ctrlAltSTaken);
    QFETCH(QString, keyText);
    QFETCH(QString, message);
    PlayRig rig;
    if (pauseTaken) rig.key.taken_elsewhere.insert(HotKey::kPause);
    if (ctrlAltSTaken) rig.key.taken_elsewhere.insert(HotKey::kCtrlAltS);
    rig.Run("VAR z\nBEGIN\nABFRAGEN z\n");
    QVERIFY(rig.window().Session().ScriptRunning());
    QCOMPARE(rig.controls->Status().KeyText(), keyText);
    QCOMPARE(rig.controls->Status().Message(), message);
    rig.controls->Status().ShowMessage(QStringLiteral("other"));
    QVERIFY(rig.StepThroughReading());
    QCOMPARE(rig.controls->Status().Message(), QStringLiteral("other"));
    QVERIFY(rig.window().Session().ScriptRunning());
  }

  // The reader ended by the key published nothing: the old erg must not become the result, and
  // no line after the reading runs.
  void readerStoppedByTheKeyStopsTheScript() {
    PlayRig rig;
    rig.runner.store.values["erg"] = "17";
    rig.runner.processes.exit_code = velmor::reader_contract::kStoppedByKey;
    rig.Run("VAR z\nVAR f\nBEGIN\nf = 5\nSETZEN f\nDREHEN\nABFRAGEN z\nSETZEN z\nPRINT z\n");
    QVERIFY(rig.StepThroughReading());
    QVERIFY(!rig.window().Session().ScriptRunning());
    QVERIFY(!rig.key.held());
    const std::size_t clicks = rig.runner.desktop.Clicks().size();
    QCOMPARE(clicks, std::size_t{3});  // chip, field 5, spin
    for (int i = 0; i < 3; ++i) rig.window().Session().StepDue();
    QCOMPARE(rig.runner.desktop.Clicks().size(), clicks);
    QCOMPARE(rig.window().Session().VariableValue(1), velmor::script::Value{0});
    QVERIFY(rig.runner.reporter.texts.isEmpty());

    const gamelog::ParsedLog log = rig.Log();
    QCOMPARE(log.games.size(), std::size_t{1});
    QCOMPARE(log.games[0].bets, std::vector<int>{5});
    QVERIFY(!log.games[0].number);
    QCOMPARE(log.games[0].reader_exit, std::optional<int>(velmor::reader_contract::kStoppedByKey));
  }

  // One reading for the script and the log: the log's number is empty exactly when the script
  // took none, whatever the reader's exit code, and "run" is never the last game's.
  void logAndScriptAgreeOnEveryReading_data() {
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("published");  // null: the reader publishes nothing
    const QString nothing;
    for (int exit_code : {0, 1, 3, -1}) {
      for (const QString& published :
           {QStringLiteral("17"), QStringLiteral("255"), QStringLiteral("x"), nothing}) {
        QTest::addRow("exit %d erg %s", exit_code,
                      published.isNull() ? "none" : qPrintable(published))
            << exit_code << published;
      }
    }
  }
  void logAndScriptAgreeOnEveryReading() {
    QFETCH(int, exitCode);
    QFETCH(QString, published);
    PlayRig rig;
    rig.runner.store.values = {{"erg", "31"}, {"run", "1"}};  // the last game's
    rig.runner.processes.exit_code = exitCode;
    rig.runner.processes.publishes = std::nullopt;
    rig.runner.processes.during_wait = [&] {
      if (published.isNull()) return;
      rig.runner.store.WriteSetting("erg", published.toStdString());
      rig.runner.store.WriteSetting("run", published == QStringLiteral("255") ? "0" : "1");
    };
    rig.Run("VAR z\nVAR f\nBEGIN\nz = 99\nf = 5\nSETZEN f\nDREHEN\nABFRAGEN z\nFIN\n");
    QVERIFY(rig.StepThroughReading());
    rig.window().OnStopClicked();

    const velmor::script::Value taken = rig.window().Session().VariableValue(1);
    const gamelog::ParsedLog log = rig.Log();
    QCOMPARE(log.games.size(), std::size_t{1});
    const gamelog::GameRecord& game = log.games[0];
    QCOMPARE(game.reader_exit, std::optional<int>(exitCode));
    if (taken == 99) {
      QVERIFY(!game.number);
    } else {
      QCOMPARE(game.number, std::optional<int>(static_cast<int>(taken)));
    }
    if (published.isNull()) QVERIFY(!game.run);
  }

  // A reading without a number is said in the status line with the game and the count, and
  // goes once a number is read again.
  void readingsWithoutANumberAreSaid() {
    PlayRig rig;
    rig.Run(kGameScript);
    const auto status = [&] { return rig.controls->Status().Message(); };
    const std::pair<const char*, QString> games[] = {
        {"7", QString()},
        {"255",
         QStringLiteral("Spiel 2: der Leser fand keine Zahl (255), 1 von 2 Spielen ohne Zahl.")},
        {"255",
         QStringLiteral("Spiel 3: der Leser fand keine Zahl (255), 2 von 3 Spielen ohne Zahl.")},
        {"36", QString()},
    };
    for (const auto& [number, message] : games) {
      rig.runner.processes.publishes = number;
      QVERIFY(rig.StepThroughReading());
      QCOMPARE(status(), message);
    }
  }

  void gamesAreLoggedOneLineEach() {
    PlayRig rig;
    rig.window().Session().SetScriptName("/scripts/drei, \"neu\".cr");
    rig.Run(kGameScript);
    for (const char* number : {"7", "255", "36"}) {
      rig.runner.processes.publishes = number;
      QVERIFY(rig.StepThroughReading());
    }
    // A fourth spin, then Stop before its reading.
    for (int i = 0; i < 20 && rig.runner.desktop.Clicks().size() < 4 * 7; ++i)
      rig.window().Session().StepDue();
    rig.window().OnStopClicked();

    const QList<QByteArray> lines = rig.LogBytes().split('\n');
    QCOMPARE(lines.size(), 6);  // header, four games, the empty rest after the last line end
    QCOMPARE(lines[0], QByteArray("time,script,bets,number,run,reader_exit"));
    const QRegularExpression time(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d,"));
    const char* rest[] = {
        "\"drei, \"\"neu\"\".cr\",17 17 40,7,1,0", "\"drei, \"\"neu\"\".cr\",17 17 40,255,0,0",
        "\"drei, \"\"neu\"\".cr\",17 17 40,36,1,0", "\"drei, \"\"neu\"\".cr\",17 17 40,,,"};
    for (int i = 0; i < 4; ++i) {
      const QString line = QString::fromUtf8(lines[i + 1]);
      QVERIFY2(time.match(line).hasMatch(), qPrintable(line));
      QCOMPARE(line.mid(line.indexOf(QLatin1Char(',')) + 1), QString::fromLatin1(rest[i]));
    }
    QCOMPARE(rig.Log().skipped, 0);
  }

  void quitDuringTheSpinPause_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("menu Beenden") << true;
    QTest::newRow("window closed") << false;
  }
  // The spun game is logged before the program ends, without a number: none was read.
  void quitDuringTheSpinPause() {
    QFETCH(bool, byMenu);
    PlayRig rig;
    rig.Run(kGameScript);
    for (int i = 0; i < 20 && !rig.window().Pacer().SpinPauseTimer().isActive(); ++i)
      rig.window().Session().StepDue();
    QVERIFY(rig.window().Pacer().SpinPauseTimer().isActive());
    QCOMPARE(rig.runner.processes.started.size(), std::size_t{0});
    if (byMenu) {
      rig.window().QuitAction()->trigger();
    } else {
      rig.window().close();
    }

    const gamelog::ParsedLog log = rig.Log();
    QCOMPARE(log.games.size(), std::size_t{1});
    QCOMPARE(log.games[0].bets, (std::vector<int>{17, 17, 40}));
    QVERIFY(!log.games[0].number);
    QVERIFY(!log.games[0].reader_exit);
  }

  // The editor's script, not the saved file, on simulated tables: the same figures as the
  // command line for the same settings, and nothing done on the screen, to the reader or to the
  // settings.
  void simulationFromTheMenu() {
    PlayRig rig;
    rig.window().Editor()->setPlainText(QString::fromLatin1(
        "VAR z\nVAR e\nINIT e\nBEGIN\nz = 17\nSETZEN z\nz = 41\nSETZEN z\nDREHEN\n"
        "ABFRAGEN e\nPRINT e\n"));
    const std::size_t writes = rig.runner.store.writes.size();
    rig.controls->SimulationAction()->trigger();
    sim::SimulationDialog* dialog = rig.controls->Simulation();
    QVERIFY(dialog);
    dialog->Games->setValue(300);
    dialog->Sessions->setValue(6);
    dialog->Bank->setValue(40);
    dialog->Seed->setValue(7);
    dialog->KeepRows->setChecked(true);
    dialog->StartButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->running(), 30000);

    sim::SimulationSettings settings;
    settings.games = 300;
    settings.sessions = 6;
    settings.bank = 40;
    settings.seed = 7;
    const std::vector<std::string> lines = sim::ScriptLines(
        "VAR z\nVAR e\nINIT e\nBEGIN\nz = 17\nSETZEN z\nz = 41\nSETZEN z\nDREHEN\n"
        "ABFRAGEN e\nPRINT e\n");
    QCOMPARE(dialog->summary().toStdString(),
             sim::FormatSummary(settings, sim::RunSimulation(lines, settings)));
    QVERIFY(dialog->Figures->rowCount() > 10);
    QCOMPARE(dialog->Figures->item(0, 0)->text(), QStringLiteral("sessions"));
    QCOMPARE(dialog->Figures->item(0, 1)->text(), QStringLiteral("6"));
    QVERIFY(!dialog->result().banks.empty());

    const QString csv = rig.state.filePath(QStringLiteral("rows.csv"));
    QVERIFY(dialog->SaveRows(csv));
    QFile rows(csv);
    QVERIFY(rows.open(QIODevice::ReadOnly));
    QVERIFY(rows.readLine().startsWith("session,game,number,stakes,win,bank"));

    QVERIFY(rig.runner.desktop.events().empty());
    QVERIFY(rig.runner.processes.started.empty());
    QCOMPARE(rig.runner.store.writes.size(), writes);
    QVERIFY(rig.Log().games.empty());
  }

  void logSwitchIsRemembered() {
    QTemporaryDir state;
    const QString folder = state.filePath(QStringLiteral("velmor2"));
    {
      PlayRig rig(folder);
      QVERIFY(rig.controls->RecordAction()->isChecked());
      rig.controls->RecordAction()->trigger();
      QVERIFY(!rig.controls->Recorder().Enabled());
      rig.Run(kGameScript);
      QVERIFY(rig.StepThroughReading());
      QVERIFY(rig.Log().games.empty());
    }
    PlayRig again(folder);
    QVERIFY(!again.controls->RecordAction()->isChecked());
    again.controls->RecordAction()->trigger();
    again.Run(kGameScript);
    QVERIFY(again.StepThroughReading());
    QCOMPARE(again.Log().games.size(), std::size_t{1});
  }

  // The switch makes the folder for its marker: as private as the one the log makes.
  void logSwitchMakesAPrivateFolder() {
    QTemporaryDir state;
    const QString parent = state.filePath(QStringLiteral("state"));
    PlayRig rig(parent + QStringLiteral("/velmor2"));
    rig.controls->RecordAction()->trigger();
    QVERIFY(QFile::exists(rig.folder + QStringLiteral("/log-off")));
    for (const QString& made : {rig.folder, parent})
      QVERIFY2((QFile::permissions(made) &
                (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther)) == 0,
               qPrintable(made));
  }

  // One message; the script plays on; the next game tries again and, once it can, writes.
  void unwritableFolderIsReportedOnceAndRetried() {
    QTemporaryDir state;
    const QString blocker = state.filePath(QStringLiteral("state"));
    QFile(blocker).open(QIODevice::WriteOnly);  // a file where the folder would go
    PlayRig rig(blocker + QStringLiteral("/velmor2"));
    rig.Run(kGameScript);
    QVERIFY(rig.StepThroughReading());
    QVERIFY(rig.window().Session().ScriptRunning());
    QVERIFY2(rig.controls->Status().Message().startsWith(
                 QStringLiteral("Spielprotokoll nicht geschrieben: ") + blocker),
             qPrintable(rig.controls->Status().Message()));
    QVERIFY(rig.runner.reporter.texts.isEmpty());

    rig.controls->Status().ShowMessage(QStringLiteral("other"));
    QVERIFY(rig.StepThroughReading());
    QCOMPARE(rig.controls->Status().Message(), QStringLiteral("other"));

    QVERIFY(QFile::remove(blocker));
    QVERIFY(rig.StepThroughReading());
    QCOMPARE(rig.Log().games.size(), std::size_t{1});
    QVERIFY(rig.window().Session().ScriptRunning());
  }

  // The window reads a damaged log, says how many lines it skipped, and follows new games
  // without reading the files again.
  void historyWindowFollowsTheLog() {
    PlayRig rig;
    QDir().mkpath(rig.folder);
    QFile file(QDir(rig.folder).filePath(gamelog::GameLogFileName(QDate::currentDate())));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray text(
        "time,script,bets,number,run,reader_exit\n"
        "2026-01-02T10:00:00+01:00,a.cr,17 40,17,1,0\n"
        "2026-01-02T10:00:1\n");
    text += QByteArray(
        "\xff\xfe"
        "d\0a\0t\0e\0\n",
        11);  // another encoding
    file.write(text);
    file.close();
    rig.controls->ShowHistory();
    gamelog::HistoryWindow* window = rig.controls->History();
    QVERIFY(window != nullptr);
    QTRY_VERIFY(!window->loading());
    QCOMPARE(window->Games->rowCount(), 1);
    QCOMPARE(window->Games->item(0, 3)->text(), QStringLiteral("Treffer"));
    QVERIFY2(window->Summary->text().contains(QStringLiteral("2 beschädigte Zeilen")),
             qPrintable(window->Summary->text()));

    // Written behind the window's back: a re-read would show it.
    QVERIFY(file.open(QIODevice::Append));
    file.write("2026-01-02T10:00:02+01:00,b.cr,5,5,1,0\n");
    file.close();

    rig.runner.processes.publishes = "20";
    rig.Run(kGameScript);
    QVERIFY(rig.StepThroughReading());
    QVERIFY(!window->loading());
    QCOMPARE(window->Games->rowCount(), 2);
    QCOMPARE(window->Games->item(0, 1)->text(), QStringLiteral("17 17 40"));
    QCOMPARE(window->Games->item(0, 2)->text(), QStringLiteral("20"));
    QCOMPARE(window->Games->item(0, 3)->text(), QStringLiteral("verloren"));
    QCOMPARE(window->Games->item(1, 2)->text(), QStringLiteral("17"));
    QCOMPARE(window->Chart->stats().per_number[20], 1);
    QCOMPARE(window->Chart->stats().per_number[17], 1);
    QCOMPARE(window->Chart->stats().black, 2);
    QVERIFY2(window->Summary->text().startsWith(QStringLiteral("2 Spiele, 2 mit Zahl; 2 ")),
             qPrintable(window->Summary->text()));
    QVERIFY(!window->Chart->grab().isNull());  // paints without trouble

    rig.controls->ShowHistory();  // shown again: read again
    QTRY_VERIFY(!window->loading());
    QCOMPARE(window->Games->rowCount(), 3);
    QCOMPARE(window->Chart->stats().per_number[5], 1);
  }

  // Months of logs are read while the window goes on: it answers at once, and shows the range
  // chosen last even when an earlier choice is still being read.
  void historyReadsLongRangesInTheBackground() {
    PlayRig rig;
    QVERIFY(gamelog::MakeLogFolder(rig.folder));
    constexpr int kDays = 200;
    constexpr int kPerDay = 20;
    const QDate today = QDate::currentDate();
    for (int day = 0; day < kDays; ++day) {
      const QDate date = today.addDays(-day);
      QByteArray bytes = QByteArray(gamelog::kGameLogHeader) + '\n';
      for (int i = 0; i < kPerDay; ++i) {
        gamelog::GameRecord game;
        game.time = QDateTime(date, QTime(8, 0).addSecs(i * 60));
        game.bets = {day % 37};
        game.number = i % 37;
        game.reader_exit = 0;
        bytes += gamelog::FormatGameLine(game);
      }
      QFile file(QDir(rig.folder).filePath(gamelog::GameLogFileName(date)));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    }
    rig.controls->ShowHistory();
    gamelog::HistoryWindow* window = rig.controls->History();
    QVERIFY(window->loading());  // nothing read on the window's thread
    QTRY_VERIFY(!window->loading());
    QCOMPARE(window->Summary->text(), QStringLiteral("20 Spiele, 20 mit Zahl"));

    window->Range->setCurrentIndex(3);  // "Alle"
    QVERIFY(window->loading());
    QCOMPARE(window->Summary->text(), QStringLiteral("Protokoll wird gelesen ..."));
    window->Range->setCurrentIndex(1);  // "7 Tage", before "Alle" has come
    QTRY_VERIFY(!window->loading());
    QCOMPARE(window->Summary->text(), QStringLiteral("140 Spiele, 140 mit Zahl"));

    // A game logged while the files are read is counted once, whether the reading saw it or not.
    window->Range->setCurrentIndex(3);
    rig.runner.processes.publishes = "20";
    rig.Run(kGameScript);
    QVERIFY(rig.StepThroughReading());
    QTRY_VERIFY(!window->loading());
    QCOMPARE(window->Summary->text(),
             QStringLiteral("%1 Spiele, %1 mit Zahl").arg(kDays * kPerDay + 1));
    QCOMPARE(window->Games->rowCount(), gamelog::HistoryWindow::kTableRows);
    QCOMPARE(window->Games->item(0, 2)->text(), QStringLiteral("20"));
    QCOMPARE(window->Games->item(1, 0)->text(),
             today.toString(QStringLiteral("yyyy-MM-dd 08:19:00")));
  }
};

QTEST_MAIN(PlayControlsTest)
#include "PlayControlsTest.moc"
