// One field's point placed by the setup tool on a desktop whose monitors reach left of and above
// the primary one, then stored, clicked by the runner and probed by the reader: every program
// must see the point exactly where the user picked it.
#include <sys/stat.h>

#include <QApplication>
#include <QtTest>
#include <memory>
#include <string>

#include "platform/ProgramFiles.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeProcesses.h"
#include "platform/posix/FolderSettingsStore.h"
#include "reader/ScanCycle.h"
#include "runner/DesktopTable.h"
#include "setup/SetupWindow.h"
#include "shared/ReaderContract.h"
#include "tests/shared/TempFolder.h"
#include "ui/ErrorGuard.h"

namespace velmor {
namespace {

constexpr int kField = 17;
constexpr std::uint32_t kRed = 0x0000FF;    // what the setup tool shows at the pick
constexpr std::uint32_t kWhite = 0xFFFFFF;  // lit for the reader

// Three monitors side by side and one above: 2600 x 1800 pixels from (-1300, -900).
platform::FakeDesktop MonitorsAround() {
  return platform::FakeDesktop(2600, 1800, -1300, -900);
}

class NoLog : public reader::ScanLog {
 public:
  void AppendResultLine(const std::string&) override {}
  void AppendStepLine(const std::string&) override {}
};

// The reader's scan, run tick by tick the way its timers do, until it has published.
void RunReaderScan(SettingsStore& store, platform::Desktop& desktop) {
  platform::FakeProcesses none;
  NoLog log;
  reader::ScanCycle cycle(store, desktop, none, log, reader::ScanHooks{{}, [](int) {}, "tamrix"});
  for (int round = 0; round < 500 && cycle.phase() != reader::ScanPhase::Published; ++round) {
    cycle.StopOrMoveTick();
    cycle.PublishTick();
    cycle.StepTick();
  }
}

}  // namespace

class PointsAcrossProgramsTest : public QObject {
  Q_OBJECT

 private slots:
  void pointPickedLeftOrAboveReachesEveryProgram_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("just left of and above the primary") << -1 << -1;
    QTest::newRow("left edge of the left monitor") << -1300 << 5;
    QTest::newRow("top edge of the monitor above") << 40 << -900;
    QTest::newRow("middle of the left monitor") << -700 << 450;
    QTest::newRow("on the primary") << 1299 << 899;
  }
  void pointPickedLeftOrAboveReachesEveryProgram() {
    QFETCH(int, x);
    QFETCH(int, y);
    testing::TempFolder home;
    FolderSettingsStore store(home.path() / "velmor2");
    platform::FakeDesktop desktop = MonitorsAround();
    desktop.FillRect(x - 1, y - 1, 3, 3, kRed);

    // The setup tool: the user picks the field's point; the tool shows its colour and stores it.
    RecordingReporter reporter;
    setup::SetupWindow tool(store, desktop, reporter, home.path().string());
    tool.show();
    QApplication::setActiveWindow(&tool);
    QCoreApplication::processEvents();
    tool.field_button(kField)->click();
    QCoreApplication::processEvents();
    tool.calibration_strip()->pick_button()->click();
    QTRY_VERIFY(desktop.pick.active());
    desktop.pick.Click(x, y);
    desktop.pick.Cancel();  // the walk's next field is left as it is
    QTRY_VERIFY(!desktop.pick.active());
    QCOMPARE(tool.state().fields[kField], (FieldPoint{x, y}));
    QCOMPARE(tool.red_value()->text(), QStringLiteral("255"));
    QTRY_COMPARE(store.ReadSetting(FieldXName(kField)), std::to_string(x));
    QCOMPARE(store.ReadSetting(FieldYName(kField)), std::to_string(y));
    QVERIFY(reporter.texts.isEmpty());

    // The runner: a bet on the field clicks the stored point.
    const std::filesystem::path reader =
        home.path() / platform::ExecutableFileName(reader_contract::kProgram);
    testing::WriteRawFile(reader, "#!/bin/sh\n");
    ::chmod(reader.c_str(), 0700);
    platform::FakeProcesses processes(&store);
    runner::DesktopTable table(desktop, processes, store, home.path().string());
    table.LoadSettings();
    QCOMPARE(table.Fields()[kField], (FieldPoint{x, y}));
    desktop.ClearEvents();
    table.PlaceBet(1, kField);
    QVERIFY(!desktop.Clicks().empty());
    QCOMPARE(desktop.Clicks().back(), (std::pair<std::int32_t, std::int32_t>{x, y}));

    // The reader, started by the runner's query: it finds the field lit at that very point.
    desktop.SetPixel(x, y, kWhite);      // not at (0, 0), where the unset fields are
    processes.publishes = std::nullopt;  // the scan below publishes
    processes.during_wait = [&store, &desktop] { RunReaderScan(store, desktop); };
    const script::QueryResult result = table.Query();
    QCOMPARE(result.number.value_or(-1), kField);
    QCOMPARE(store.ReadSetting(reader_contract::kResult), std::to_string(kField));
  }
};

}  // namespace velmor

QTEST_MAIN(velmor::PointsAcrossProgramsTest)
#include "PointsAcrossProgramsTest.moc"
