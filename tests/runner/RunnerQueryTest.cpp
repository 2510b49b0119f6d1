// A whole game on the fake table: the script bets, spins, waits out the spin pause, starts a
// real (stub) reader process and shows the number it published.
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "platform/Processes.h"
#include "platform/ProgramFiles.h"
#include "platform/fake/FakeDesktop.h"
#include "runner/RunnerWindow.h"
#include "shared/FieldTable.h"
#include "shared/ReaderContract.h"
#include "shared/SettingsStore.h"
#include "tests/runner/RunnerRig.h"

using velmor::runner::RunnerWindow;

// Runs a RunnerWindow with real timers, a real settings store and real child processes, while the
// desktop, dialogs and error box are fakes. What the window reads has to be in place before it is
// built: the stub reader in the folder handed to DesktopTable, the field points and an old result
// in the store. The run is then judged from outside, by the output grid, the recorded clicks and
// the file of reader arguments.
class RunnerQueryTest : public QObject {
  Q_OBJECT

 private slots:
  void scriptBetsSpinsAndQueries() {
    QTemporaryDir own_folder;
    const QString reader = own_folder.filePath(QString::fromStdString(
        velmor::platform::ExecutableFileName(velmor::reader_contract::kProgram)));
    QVERIFY(QFile::copy(VELMOR_STUB_READER, reader));
    qputenv("VELMOR_STUB_ERG", "23");

    std::unique_ptr<velmor::SettingsStore> store = velmor::OpenUserSettingsStore();
    velmor::FieldTable points{};
    for (int field = 0; field < velmor::kFieldCount; ++field) {
      // Each field gets its own x, 10 plus its index, so a recorded click tells which field it
      // hit: x 17 is field 7.
      points[field] = {static_cast<std::uint16_t>(10 + field), static_cast<std::uint16_t>(500)};
    }
    velmor::StoreFieldTable(*store, points);
    // An old result unlike the stub's 23: if it were taken for this game, the grid would show
    // 255.00.
    store->WriteSetting("erg", "255");

    velmor::platform::FakeDesktop desktop;
    std::unique_ptr<velmor::platform::Processes> processes =
        velmor::platform::OpenSystemProcesses();
    velmor::runner::testing::ScriptedReporter reporter;
    velmor::runner::testing::FakeDialogs dialogs;
    velmor::runner::DesktopTable table(desktop, *processes, *store,
                                       QFile::encodeName(own_folder.path()).toStdString());
    RunnerWindow window(*store, table, reporter, dialogs, QString());
    window.show();
    QTRY_VERIFY(window.SettingsLoaded());

    window.Editor()->setPlainText(
        "VAR feld\nVAR zahl\nINIT zahl\nBEGIN\nfeld = 7\nSETZEN feld\nDREHEN\n"
        "ABFRAGEN zahl\nPRINT zahl\nFIN\n");
    QElapsedTimer clock;
    clock.start();
    window.RunButton()->click();
    // The spin pause alone takes 8 s.
    QTRY_VERIFY_WITH_TIMEOUT(!window.Session().ScriptRunning(), 60000);

    QVERIFY2(clock.elapsed() >= 8000, "the spin pause was cut short");
    QCOMPARE(reporter.texts, QStringList());
    QCOMPARE(window.GridCellText(0, 1), QStringLiteral(" zahl"));
    QCOMPARE(window.GridCellText(1, 1), QStringLiteral("23.00"));
    using Clicks = std::vector<std::pair<std::int32_t, std::int32_t>>;
    // The order counts: SETZEN clicks field 45 and then the bet field 7, and DREHEN adds the
    // single click on field 43.
    QCOMPARE(desktop.Clicks(), (Clicks{{10 + 45, 500}, {10 + 7, 500}, {10 + 43, 500}}));

    QFile arguments(qEnvironmentVariable("VELMOR_TEST_TMP") + "/reader-args");
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    QCOMPARE(arguments.readAll(), QByteArray("hidden\n"));
  }
};

QTEST_MAIN(RunnerQueryTest)
#include "RunnerQueryTest.moc"
