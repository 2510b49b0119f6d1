/*
 * Drives the setup window against a real display and checks the pointer position, the colour
 * labels and the stored coordinates. One test puts a coloured patch on the screen and walks the
 * pointer across it and out of it. The other starts the practice table as a separate process,
 * which hands over its coordinates through the user's settings store. Selection, loading and
 * storing happen in later ticks of the window, so the tests wait for those states before they go
 * on.
 */
#include <QCursor>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "platform/Desktop.h"
#include "platform/fake/FakeSettingsStore.h"
#include "setup/SetupWindow.h"
#include "shared/SettingsStore.h"
#include "ui/ErrorGuard.h"

namespace velmor::setup {

// The setup tool on a real X server: the pointer really moves, and the colour labels show what
// a window under the point is painting.
class SetupOnX11Test : public QObject {
  Q_OBJECT

 private slots:
  void posAndArrowsMoveThePointerAndReadTheWindowUnderIt() {
    std::unique_ptr<platform::Desktop> desktop = platform::OpenSystemDesktop();

    QWidget patch(nullptr, Qt::Window | Qt::FramelessWindowHint);
    // Covers 300 to 499 on both axes, so (400, 410) lies well inside.
    patch.setGeometry(300, 300, 200, 200);
    patch.setAutoFillBackground(true);
    QPalette palette = patch.palette();
    palette.setColor(QPalette::Window, QColor(0x40, 0x80, 0xFF));
    patch.setPalette(palette);
    patch.show();
    QVERIFY(QTest::qWaitForWindowExposed(&patch));
    // An exposed window may not be painted yet, so this waits for the colour itself. ReadPixel has
    // red in the lowest byte: 0x40, 0x80, 0xFF reads as 0xFF8040.
    QTRY_COMPARE(desktop->ReadPixel(400, 400), 0xFF8040u);

    platform::FakeSettingsStore store;
    store.values = {{"x5", "400"}, {"y5", "410"}};
    RecordingReporter reporter;
    QTemporaryDir folder;
    SetupWindow window(store, *desktop, reporter, folder.path().toStdString());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.state().coordinates_loaded);

    window.field_button(5)->click();
    window.adjust_box()->setChecked(true);
    // The click changes the active field only at the next tick, and Pos has to act on field 5.
    QTRY_COMPARE(window.state().active_field, 5);
    window.position_button()->click();
    std::int32_t x = 0, y = 0;
    QVERIFY(desktop->GetCursorPos(x, y));
    QCOMPARE(QPoint(x, y), QPoint(400, 410));
    // Asks Qt as well, so the position does not rest on the desktop class's own answer.
    QCOMPARE(QCursor::pos(), QPoint(400, 410));
    QCOMPARE(window.red_value()->text(), QStringLiteral("64"));
    QCOMPARE(window.green_value()->text(), QStringLiteral("128"));
    QCOMPARE(window.blue_value()->text(), QStringLiteral("255"));

    window.right_button()->click();  // one step right, then the point leaves the patch
    QVERIFY(desktop->GetCursorPos(x, y));
    QCOMPARE(QPoint(x, y), QPoint(401, 410));
    window.three_steps_box()->setChecked(true);
    // 34 clicks of three steps move x from 401 by 102 to 503, past the patch's last column at 499.
    for (int i = 0; i < 34; ++i) window.right_button()->click();
    QVERIFY(desktop->GetCursorPos(x, y));
    QCOMPARE(QPoint(x, y), QPoint(503, 410));
    QVERIFY(window.red_value()->text() != QStringLiteral("64"));
    QTRY_COMPARE(store.values["x5"], std::string("503"));
    QVERIFY(reporter.texts.isEmpty());
  }

  // The practice table as its own program, calibrated into the store: with --hover it lights the
  // number under the pointer, and Pos on a number field offers probeaway; the plain table not.
  void posNoticesTheHoverTable_data() {
    QTest::addColumn<bool>("hover");
    QTest::newRow("hover table") << true;
    QTest::newRow("plain table") << false;
  }
  void posNoticesTheHoverTable() {
    QFETCH(bool, hover);
    std::unique_ptr<SettingsStore> store = OpenUserSettingsStore();
    // Blanked first, since a value from an earlier run would end the wait below before this table
    // has written its coordinates.
    store->WriteSetting("x0", "");
    QProcess table;
    QStringList arguments{"--pos", "20,40", "--calibrate"};
    if (hover) arguments << "--hover";
    table.start(QStringLiteral(VELMOR_TABLE_PATH), arguments);
    QVERIFY(table.waitForStarted());
    // A filled x0 is the sign that the other process has started and calibrated, which can take
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!store->ReadSetting("x0").empty(), 20000);

    std::unique_ptr<platform::Desktop> desktop = platform::OpenSystemDesktop();
    RecordingReporter reporter;
    QTemporaryDir folder;
    SetupWindow window(*store, *desktop, reporter, folder.path().toStdString());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The setting must have been read before Pos, because the notice depends on it.
    QTRY_VERIFY(window.probe_away()->loaded());
    window.field_button(17)->click();
    window.adjust_box()->setChecked(true);
    QTRY_COMPARE(window.state().active_field, 17);
    window.position_button()->click();
    QCOMPARE(window.probe_away()->notice()->isVisible(), hover);
    QVERIFY(reporter.texts.isEmpty());
    // Ends the table before the next data row starts its own. If a check fails earlier, the
    // QProcess destructor kills it.
    table.terminate();
    QVERIFY(table.waitForFinished());
  }
};

}  // namespace velmor::setup

// Supplies main with a QApplication. The moc output is included after it because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(velmor::setup::SetupOnX11Test)
#include "SetupOnX11Test.moc"
