#include <QCursor>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "platform/Desktop.h"
#include "platform/fake/FakeSettingsStore.h"
#include "setup/SetupForm.h"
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
    patch.setGeometry(300, 300, 200, 200);
    patch.setAutoFillBackground(true);
    QPalette palette = patch.palette();
    palette.setColor(QPalette::Window, QColor(0x40, 0x80, 0xFF));
    patch.setPalette(palette);
    patch.show();
    QVERIFY(QTest::qWaitForWindowExposed(&patch));
    QTRY_COMPARE(desktop->ReadPixel(400, 400), 0xFF8040u);

    platform::FakeSettingsStore store;
    store.values = {{"x5", "400"}, {"y5", "410"}};
    RecordingReporter reporter;
    QTemporaryDir folder;
    TForm1 form(store, *desktop, reporter, folder.path().toStdString());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(form.state().CoordinatesLoaded);

    form.FieldButtons[5]->click();
    form.CheckBox1->setChecked(true);
    QTRY_COMPARE(form.state().ActiveField, 5);
    form.Button42->click();
    std::int32_t x = 0, y = 0;
    QVERIFY(desktop->GetCursorPos(x, y));
    QCOMPARE(QPoint(x, y), QPoint(400, 410));
    QCOMPARE(QCursor::pos(), QPoint(400, 410));
    QCOMPARE(form.Label4->text(), QStringLiteral("64"));
    QCOMPARE(form.Label5->text(), QStringLiteral("128"));
    QCOMPARE(form.Label6->text(), QStringLiteral("255"));

    form.Button41->click();  // one step right, then the point leaves the patch
    QVERIFY(desktop->GetCursorPos(x, y));
    QCOMPARE(QPoint(x, y), QPoint(401, 410));
    form.CheckBox2->setChecked(true);
    for (int i = 0; i < 34; ++i) form.Button41->click();
    QVERIFY(desktop->GetCursorPos(x, y));
    QCOMPARE(QPoint(x, y), QPoint(503, 410));
    QVERIFY(form.Label4->text() != QStringLiteral("64"));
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
    store->WriteSetting("x0", "");
    QProcess table;
    QStringList arguments{"--pos", "20,40", "--calibrate"};
    if (hover) arguments << "--hover";
    table.start(QStringLiteral(VELMOR_TABLE_PATH), arguments);
    QVERIFY(table.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!store->ReadSetting("x0").empty(), 20000);

    std::unique_ptr<platform::Desktop> desktop = platform::OpenSystemDesktop();
    RecordingReporter reporter;
    QTemporaryDir folder;
    TForm1 form(*store, *desktop, reporter, folder.path().toStdString());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(form.ProbeAway->loaded());
    form.FieldButtons[17]->click();
    form.CheckBox1->setChecked(true);
    QTRY_COMPARE(form.state().ActiveField, 17);
    form.Button42->click();
    QCOMPARE(form.ProbeAway->Notice->isVisible(), hover);
    QVERIFY(reporter.texts.isEmpty());
    table.terminate();
    QVERIFY(table.waitForFinished());
  }
};

}  // namespace velmor::setup

QTEST_MAIN(velmor::setup::SetupOnX11Test)
#include "SetupOnX11Test.moc"
