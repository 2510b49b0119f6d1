#include <QCursor>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "platform/Desktop.h"
#include "setup/SetupForm.h"
#include "shared/qt/ErrorGuard.h"
#include "tests/setup/MemoryStore.h"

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

    MemoryStore store;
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
};

}  // namespace velmor::setup

QTEST_MAIN(velmor::setup::SetupOnX11Test)
#include "SetupOnX11Test.moc"
