// The reader against a real X server: a fixture window stands in for the table, paints chosen
// number fields bright at the points in the store, and logs the clicks it receives.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/Desktop.h"
#include "platform/fake/FakeProcesses.h"
#include "platform/fake/FakeSettingsStore.h"
#include "reader/ReaderWindow.h"
#include "reader/ScreenshotArchive.h"
#include "shared/FieldTable.h"
#include "shared/ReaderContract.h"
#include "shared/SettingsStore.h"
#include "tests/reader/JpegInspection.h"
#include "tests/reader/XTestKeys.h"

namespace velmor::reader {

namespace fs = std::filesystem;

namespace {

constexpr int kFieldY = 150;
constexpr QPoint kBanner(1500, 40);
// Field 0 lies at x = 40 and field 36 at 40 + 1440 = 1480, so the row fits the 1600 pixel wide
// fixture. The banner is to the right of it and higher up, so a click there cannot be taken for a
// visit to a field.
QPoint FieldPoint(int n) {
  return {40 + 40 * n, kFieldY};
}

class TableFixture : public QWidget {
 public:
  // Without a frame and without the window manager the window stays exactly at the screen's
  // origin. Its own coordinates then equal screen coordinates, which the points in the store rely
  // on.
  TableFixture()
      : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint) {
    setGeometry(0, 0, 1600, 300);
    // Without tracking, Qt reports moves only while a button is held, and the moves list would
    // miss the reader's plain cursor moves.
    setMouseTracking(true);
  }
  // Only schedules the repaint. The new colours reach the screen once the event loop runs, which
  // is why the tests go through ShowFields.
  void Light(std::map<int, QColor> fields) {
    lit_ = std::move(fields);
    update();
  }
  std::vector<QPoint> clicks;
  std::vector<QPoint> moves;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), background);
    // The 7 by 7 square reaches 3 pixels to each side of the point, so neighbouring squares, 40
    // pixels apart, never touch.
    for (const auto& [field, colour] : lit_)
      painter.fillRect(QRect(FieldPoint(field) - QPoint(3, 3), QSize(7, 7)), colour);
  }
  void mousePressEvent(QMouseEvent* event) override {
    clicks.push_back(event->globalPosition().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    moves.push_back(event->globalPosition().toPoint());
  }

 public:
  QColor background = Qt::black;

 private:
  std::map<int, QColor> lit_;
};

// Packs red into the lowest byte, then green, then blue, to match what ReadPixel returns: (101,
// 101, 0) becomes 101 + 101 * 256 = 25957.
std::uint32_t ColourValue(const QColor& c) {
  return static_cast<std::uint32_t>(c.red() | c.green() << 8 | c.blue() << 16);
}

// Removes what an earlier run left under the same name. A second call with that name therefore
// also deletes the files of the first.
fs::path FreshFolder(const std::string& name) {
  const char* base = std::getenv("VELMOR_TEST_TMP");
  const fs::path folder = fs::path(base ? base : "/tmp") / ("reader-x11-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

}  // namespace

// Qt Test runs the private slots: initTestCase once, init before each test and each data row, and
// a slot ending in _data to supply the rows. Some tests build a ReaderWindow in this process with
// fake processes; the hidden ones start the real program. That program shares only the screen and
// the user's settings store with the test, so flags and results travel through the store.
class ReaderOnX11Test : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    desktop = platform::OpenSystemDesktop();
    store = OpenUserSettingsStore();
    for (int n = 0; n < kNumberFieldCount; ++n) {
      store->WriteSetting(FieldXName(n), std::to_string(FieldPoint(n).x()));
      store->WriteSetting(FieldYName(n), std::to_string(FieldPoint(n).y()));
    }
    // This pair holds the point at which the scan is expected to click between two fields.
    store->WriteSetting("x46", std::to_string(kBanner.x()));
    store->WriteSetting("y46", std::to_string(kBanner.y()));
    fixture.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture));
  }

  // The store outlives a single test, so a result or flag left by the row before could otherwise
  // pass for a new one.
  void init() {
    for (const char* flag : {"ss1", "ss2", "ss3", "kill", "erg", "run"})
      store->WriteSetting(flag, "");
    fixture.clicks.clear();
    fixture.moves.clear();
  }

  // 255 stands for no lit field. With ss2 at "0" the scan visits all fields and the last lit one
  // wins, so 5 and 20 give 20; with "1" it ends at 5. The row with 2 and 3 shows that the early
  // end does not apply to these two: the scan runs on to 36 and 3 wins. The colour rows pin the
  // limit: two channels at 101 are lit, one at 101 with the others at 100 is not.
  void scanFindsTheLitField_data() {
    QTest::addColumn<QList<int>>("lit");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("ss2");
    QTest::addColumn<QString>("erg");
    QTest::addColumn<int>("lastField");  // the last field the scan visits
    QTest::newRow("none lit") << QList<int>{} << QColor(Qt::white) << "1"
                              << "255" << 36;
    QTest::newRow("only 0") << QList<int>{0} << QColor(Qt::white) << "0"
                            << "0" << 36;
    QTest::newRow("5 and 20") << QList<int>{5, 20} << QColor(Qt::white) << "0"
                              << "20" << 36;
    QTest::newRow("5 and 20, early finish") << QList<int>{5, 20} << QColor(Qt::white) << "1"
                                            << "5" << 5;
    QTest::newRow("2 and 3, early finish") << QList<int>{2, 3} << QColor(Qt::white) << "1"
                                           << "3" << 36;
    QTest::newRow("101,101,0 is lit") << QList<int>{7} << QColor(101, 101, 0) << "1"
                                      << "7" << 7;
    QTest::newRow("101,100,100 is not") << QList<int>{7} << QColor(101, 100, 100) << "1"
                                        << "255" << 36;
    QTest::newRow("255,255,255 is lit") << QList<int>{7} << QColor(255, 255, 255) << "1"
                                        << "7" << 7;
  }

  void scanFindsTheLitField() {
    QFETCH(QList<int>, lit);
    QFETCH(QColor, colour);
    QFETCH(QString, ss2);
    QFETCH(QString, erg);
    QFETCH(int, lastField);
    std::map<int, QColor> fields;
    for (int n : lit) fields[n] = colour;
    ShowFields(fields);
    store->WriteSetting("ss2", ss2.toStdString());

    platform::FakeProcesses processes;
    RecordingReporter reporter;
    ReaderWindow reader(*store, *desktop, processes, reporter, FreshFolder("scan"), false,
                        {.step = std::chrono::milliseconds(8)});
    // The scan starts by itself after construction. The macro keeps the event loop running while
    // it waits, so the reader can step and the fixture can paint and take clicks in this same
    // thread.
    QTRY_VERIFY_WITH_TIMEOUT(!reader.result_text()->toPlainText().isEmpty(), 30000);
    QCOMPARE(reader.result_text()->toPlainText(), "zahl = " + erg);
    QCOMPARE(QString::fromStdString(store->ReadSetting("erg")), erg);
    QCOMPARE(QString::fromStdString(store->ReadSetting("run")), erg == "255" ? "0" : "1");
    QVERIFY(reporter.texts.isEmpty());

    // Steps counted from the log lines and the clicks the table received: a probe and a rest
    // line per field after field 0, and one banner click between each two fields.
    QApplication::processEvents();
    const int lines = reader.step_text()->blockCount();
    // For lastField 5 this means 11 lines and 5 clicks, for a full scan 73 lines and 36 clicks,
    // which is the sum of 109 checked below.
    QCOMPARE(lines, 1 + 2 * lastField);
    QCOMPARE(static_cast<int>(fixture.clicks.size()), lastField);
    for (const QPoint& click : fixture.clicks) QCOMPARE(click, kBanner);
    if (lastField == 36) QCOMPARE(lines + static_cast<int>(fixture.clicks.size()), 109);
    QVERIFY(std::find(fixture.moves.begin(), fixture.moves.end(), FieldPoint(lastField)) !=
            fixture.moves.end());
    // The field right after the last one is left out of the check: after an end at 5, a move to 6
    // is accepted and one to 7 or beyond is not.
    for (const QPoint& move : fixture.moves)
      for (int n = lastField + 2; n < kNumberFieldCount; ++n) QVERIFY(move != FieldPoint(n));
  }

  void killAsksToEndEveryReader() {
    ShowFields({});
    store->WriteSetting("ss2", "0");
    store->WriteSetting("kill", "1");
    platform::FakeProcesses processes;
    RecordingReporter reporter;
    ReaderWindow reader(*store, *desktop, processes, reporter, FreshFolder("kill"), false,
                        {.step = std::chrono::milliseconds(3)});
    QTRY_VERIFY_WITH_TIMEOUT(!reader.result_text()->toPlainText().isEmpty(), 30000);
    // The fake only records the name, so no process is really ended. The comparison demands
    // exactly one call.
    QCOMPARE(processes.terminated, std::vector<std::string>{"tamrix"});
  }

  void screenshotShowsTheScreenAndTheCursor() {
    fixture.background = QColor(0, 0, 255);
    ShowFields({});
    const fs::path work = FreshFolder("cursor");
    fs::create_directories(work / "screenshot");
    // The file holds the number for the next picture: 7 leads to 0007.jpg.
    std::ofstream(work / "screenshot" / "log.txt") << "7";
    desktop->SetCursorPos(400, 150);
    QTest::qWait(50);
    ScreenshotArchive(*desktop, work).Save();
    // Black is restored before the first check, because a failing check leaves the function at
    // once and the later tests would then run on a blue fixture.
    fixture.background = Qt::black;
    fixture.update();

    const testing::DecodedJpeg jpeg = testing::DecodeJpegFile(work / "screenshot" / "0007.jpg");
    QCOMPARE(jpeg.width, 1920);
    QCOMPARE(jpeg.height, 1080);
    // JPEG is lossy, so blue is accepted with some tolerance in each channel.
    auto is_blue = [&](int x, int y) {
      const std::array<int, 3> p = jpeg.Pixel(x, y);
      return p[0] < 40 && p[1] < 40 && p[2] > 215;
    };
    QVERIFY(is_blue(1000, 150));
    QVERIFY(is_blue(380, 130));
    // Counts the pixels that are not blue in a box of 35 by 35 around the pointer at (400, 150).
    // The limit of 20 keeps a few compression errors from passing as a cursor, while the two
    // points checked before lie outside the box and must be plain blue.
    int drawn = 0;
    for (int y = 135; y < 170; ++y)
      for (int x = 385; x < 420; ++x) drawn += !is_blue(x, y);
    QVERIFY2(drawn > 20, "no cursor drawn near the pointer");
  }

  // When the screenshot fails for want of its folder, the exit code is 1 but the result is still
  // published. A stop request at start publishes nothing, yet still takes the requested screenshot
  // and ends with 0.
  void hiddenProgram_data() {
    QTest::addColumn<QString>("ss1");
    QTest::addColumn<QString>("ss3");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("erg");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("stderrText");
    QTest::newRow("publishes and ends") << "0"
                                        << "0" << true << 0 << "4"
                                        << ""
                                        << "";
    QTest::newRow("with screenshot") << "1"
                                     << "0" << true << 0 << "4"
                                     << "0003.jpg"
                                     << "";
    QTest::newRow("screenshot fails") << "1"
                                      << "0" << false << 1 << "4"
                                      << ""
                                      << "Invalid filename";
    QTest::newRow("stop request at start") << "1"
                                           << "1" << true << 0 << ""
                                           << "0003.jpg"
                                           << "";
  }

  void hiddenProgram() {
    QFETCH(QString, ss1);
    QFETCH(QString, ss3);
    QFETCH(bool, folder);
    QFETCH(int, exitCode);
    QFETCH(QString, erg);
    QFETCH(QString, picture);
    QFETCH(QString, stderrText);
    // The fields and settings must be in place before the program starts, since it begins its scan
    // without any further signal.
    ShowFields({{4, Qt::white}});
    store->WriteSetting("ss2", "1");
    store->WriteSetting("ss1", ss1.toStdString());
    store->WriteSetting("ss3", ss3.toStdString());
    const fs::path work = FreshFolder("hidden");
    if (folder) {
      fs::create_directories(work / "screenshot");
      std::ofstream(work / "screenshot" / "log.txt") << "3";
    }

    QProcess reader;
    reader.setWorkingDirectory(QString::fromStdString(work.string()));
    reader.start(QStringLiteral(TAMRIX_PATH), {"hidden"});
    QVERIFY(reader.waitForStarted());
    // The wait keeps the fixture painting and taking the banner clicks.
    QTRY_VERIFY_WITH_TIMEOUT(reader.state() == QProcess::NotRunning, 30000);
    QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
    QCOMPARE(reader.exitCode(), exitCode);
    QCOMPARE(QString::fromLocal8Bit(reader.readAllStandardError()).trimmed(), stderrText);
    QCOMPARE(QString::fromStdString(store->ReadSetting("erg")), erg);
    // A screenshot request is used up by the run, even when saving the picture failed.
    QCOMPARE(QString::fromStdString(store->ReadSetting("ss1")), ss1 == "1" ? "0" : ss1);
    if (!picture.isEmpty()) {
      QVERIFY(fs::exists(work / "screenshot" / picture.toStdString()));
      std::ifstream counter(work / "screenshot" / "log.txt");
      std::string next;
      // The counter went from 3 to 4, so the next picture would not overwrite this one.
      counter >> next;
      QCOMPARE(next, std::string("4"));
    }
  }

  // The stop key from the keyboard ends a hidden reader in the middle of its scan: exit code 3,
  // nothing published, the rest of the fields never visited.
  void stopKeyEndsTheHiddenReader() {
    ShowFields({{30, Qt::white}});
    // A marker that a published result would replace; init has just emptied the setting, so an
    // empty value would prove less.
    store->WriteSetting("erg", "old");
    QProcess reader;
    reader.setWorkingDirectory(QString::fromStdString(FreshFolder("stop-key").string()));
    reader.start(QStringLiteral(TAMRIX_PATH), {"hidden"});
    QVERIFY(reader.waitForStarted());
    // The reader takes the key before its first cursor move.
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.moves.empty(), 10000);
    QVERIFY(velmor::testing::TapKey("Pause"));
    QTRY_VERIFY_WITH_TIMEOUT(reader.state() == QProcess::NotRunning, 10000);
    QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
    QCOMPARE(reader.exitCode(), int{reader_contract::kStoppedByKey});
    QCOMPARE(store->ReadSetting("erg"), std::string("old"));
    // A scan clicks the banner once between two fields, so reaching the lit field 30 would have
    // taken 30 clicks.
    QVERIFY2(fixture.clicks.size() < 30, "the scan went on after the key");
  }

 private:
  // Paints the fields and waits until the screen shows them.
  void ShowFields(std::map<int, QColor> fields) {
    fixture.Light(fields);
    fixture.raise();
    QElapsedTimer clock;
    clock.start();
    // Looks at a background point and at each field, unlit ones included, so a picture still
    // showing the squares of the row before does not count as ready.
    auto shown = [&] {
      if (desktop->ReadPixel(10, 10) != ColourValue(fixture.background)) return false;
      for (int n = 0; n < kNumberFieldCount; ++n) {
        const auto lit = fields.find(n);
        const QColor want = lit == fields.end() ? fixture.background : lit->second;
        if (desktop->ReadPixel(FieldPoint(n).x(), FieldPoint(n).y()) != ColourValue(want))
          return false;
      }
      return true;
    };
    while (!shown() && clock.elapsed() < 15000) QTest::qWait(10);
    // On failure this returns only from ShowFields; the calling test is marked as failed but runs
    // on.
    QVERIFY2(shown(), "the fixture did not reach the screen");
  }

  std::unique_ptr<platform::Desktop> desktop;
  std::unique_ptr<SettingsStore> store;
  TableFixture fixture;
};

}  // namespace velmor::reader

// The macro creates the QApplication before the test object, which the fixture member needs
// because it is a widget.
QTEST_MAIN(velmor::reader::ReaderOnX11Test)
#include "ReaderOnX11Test.moc"
