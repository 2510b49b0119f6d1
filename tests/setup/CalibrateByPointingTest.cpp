#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/Desktop.h"
#include "setup/SetupWindow.h"
#include "shared/ResultBox.h"
#include "shared/SettingsStore.h"
#include "shared/WheelColour.h"
#include "tests/setup/Hand.h"
#include "ui/ErrorGuard.h"

namespace velmor::setup {
namespace {

using Kind = Marker::Kind;

// The practice table in a process of its own, at a fixed place, with its log in a file.
class PracticeTable {
 public:
  PracticeTable(const QString& log, const QStringList& extra) : log_(log) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
    // Named from the test's own folder where the build puts it beside the test.
    process_.start(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(VELMOR_TABLE_PATH)),
        QStringList{"--seed", "5", "--pos", "40,60", "--calibrate", "--log-banner", "--spin-steps",
                    "0", "--log", log} +
            extra);
  }
  ~PracticeTable() {
    process_.kill();
    process_.waitForFinished(5000);
  }
  QStringList Lines() const {
    QFile file(log_);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // On Windows the table writes its log as text there: CR LF.
    return QString::fromUtf8(file.readAll()).remove(u'\r').split(u'\n', Qt::SkipEmptyParts);
  }
  int Count(const QString& prefix) const {
    int n = 0;
    for (const QString& line : Lines()) n += line.startsWith(prefix);
    return n;
  }

 private:
  QString log_;
  QProcess process_;
};

bool Near(FieldPoint a, FieldPoint b, int tolerance) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

QString Show(FieldPoint p) {
  return QStringLiteral("(%1, %2)").arg(p.x).arg(p.y);
}

// Everything one test needs: the table, its true points, a store and the setup tool.
struct Rig {
  // extra: more options of the practice table.
  explicit Rig(const QStringList& extra = {})
      : table(dir.filePath(QStringLiteral("table.log")), extra) {
    store = OpenUserSettingsStore();
  }
  // Waits for the table's own calibration and keeps it as the truth.
  bool TableCalibrated() {
    if (!QTest::qWaitFor([this] { return table.Count(QStringLiteral("calibrated")) == 1; }, 20000))
      return false;
    truth = LoadFieldTable(*store);
    return true;
  }
  void StartTool() {
    window = std::make_unique<SetupWindow>(*store, *desktop, reporter, dir.path().toStdString());
    window->move(1400, 100);
    window->show();
  }
  CalibrationStrip& strip() { return *window->calibration_strip(); }
  void Select(int field) {
    window->field_button(field)->click();
    QTRY_COMPARE(window->state().active_field, field);
  }
  // The table must have taken every click the hand made before this one.
  void Click(FieldPoint p, int dx = 0, int dy = 0) { hand.Click(p.x + dx, p.y + dy); }
  bool TableTook(const QString& prefix, int count) {
    return QTest::qWaitFor([&] { return table.Count(prefix) == count; }, 10000);
  }

  QTemporaryDir dir;
  PracticeTable table;
  std::unique_ptr<SettingsStore> store;
  FieldTable truth{};
  std::unique_ptr<platform::Desktop> desktop = platform::OpenSystemDesktop();
  std::unique_ptr<platform::Desktop> screen = platform::OpenSystemDesktop();  // the test's eyes
  RecordingReporter reporter;
  Hand hand;
  std::unique_ptr<SetupWindow> window;
};

}  // namespace

// Calibration by pointing on the real desktop of this system (X11, a wlroots compositor, or
// Windows), against the practice table.
class CalibrateByPointingTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Where windows are placed by their application's name (the Wayland tests' sway), the
    // tool's window goes where the setup tool's would: beside the table, not over it.
    QGuiApplication::setDesktopFileName(QStringLiteral("config"));
  }

  void practiceTableCalibratedFromScratchByPicks() {
    Rig rig;
    QVERIFY(rig.TableCalibrated());
    StoreFieldTable(*rig.store, FieldTable{});  // from scratch: every point (0, 0)
    rig.StartTool();
    QTRY_VERIFY(rig.window->state().coordinates_loaded);
    QCOMPARE(rig.window->state().fields, FieldTable{});

    // A chip in hand: a pick's click that reached the table would be logged as a bet.
    rig.Click(rig.truth[kChipOneField]);
    QVERIFY(rig.TableTook("chip 1", 1));

    rig.Select(0);
    rig.strip().walk_box()->setChecked(true);
    rig.strip().pick_button()->click();
    QVERIFY(rig.strip().calibration().picking());
    for (int field = 0; field < kFieldCount; ++field) {
      rig.Click(rig.truth[field]);
      QTRY_VERIFY2(rig.window->state().fields[field] != FieldPoint{},
                   qPrintable(QStringLiteral("field %1").arg(field)));
    }
    QTRY_VERIFY(!rig.strip().calibration().picking());

    // What the tool wrote agrees with the table's own points.
    QTRY_VERIFY(!rig.window->state().write_requested);
    const FieldTable stored = LoadFieldTable(*rig.store);
    for (int field = 0; field < kFieldCount; ++field) {
      QVERIFY2(Near(stored[field], rig.truth[field], 2),
               qPrintable(QStringLiteral("field %1: stored %2, table %3")
                              .arg(field)
                              .arg(Show(stored[field]), Show(rig.truth[field]))));
    }
    // None of the 48 clicks reached the table: a last click outside the walk comes through,
    // so every click before it has been seen.
    rig.Click(rig.truth[kChipHalfField]);
    QVERIFY(rig.TableTook("chip 0.5", 1));
    const QStringList expected = {"open seed=5 bank=100", rig.table.Lines().value(1), "chip 1",
                                  "chip 0.5"};
    QCOMPARE(rig.table.Lines(), expected);
    QVERIFY(rig.reporter.texts.isEmpty());
  }

  void gridFillFromFourPickedCorners() {
    Rig rig;
    QVERIFY(rig.TableCalibrated());
    StoreFieldTable(*rig.store, FieldTable{});
    rig.StartTool();
    QTRY_VERIFY(rig.window->state().coordinates_loaded);
    rig.Click(rig.truth[kChipOneField]);
    QVERIFY(rig.TableTook("chip 1", 1));

    // Esc and a right click end a pick without a change.
    rig.Select(1);
    rig.strip().pick_button()->click();
    rig.hand.PressEscape();
    QTRY_VERIFY(!rig.strip().calibration().picking());
    rig.strip().pick_button()->click();
    rig.hand.RightClick(rig.truth[1].x, rig.truth[1].y);
    QTRY_VERIFY(!rig.strip().calibration().picking());
    QCOMPARE(rig.window->state().fields, FieldTable{});

    // A user clicks somewhere in each corner field, not at its centre.
    const struct {
      int field;
      int dx;
      int dy;
    } corners[] = {{1, 5, -4}, {3, -6, 3}, {34, 4, 6}, {36, -5, -5}};
    for (const auto& c : corners) {
      rig.Select(c.field);
      rig.strip().pick_button()->click();
      rig.Click(rig.truth[c.field], c.dx, c.dy);
      QTRY_VERIFY(!rig.strip().calibration().picking());
    }
    QVERIFY(rig.strip().fill_button()->isEnabled());
    QTimer::singleShot(0, [] {
      if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Return);
    });
    rig.strip().fill_button()->click();
    for (int number = 1; number <= 36; ++number) {
      // Inside the field: the table's fields are 40 pixels square round their points.
      QVERIFY2(
          Near(rig.window->state().fields[number], rig.truth[number], 10),
          qPrintable(QStringLiteral("number %1: filled %2, table %3")
                         .arg(number)
                         .arg(Show(rig.window->state().fields[number]), Show(rig.truth[number]))));
    }
    rig.Click(rig.truth[kChipHalfField]);
    QVERIFY(rig.TableTook("chip 0.5", 1));
    QCOMPARE(rig.table.Count("bet"), 0);
    QVERIFY(rig.reporter.texts.isEmpty());
  }

  void pickRefusedWhileAnotherProgramHoldsThePointer() {
    if (!Hand::CanHoldPointer()) QSKIP("no program can refuse a pick its pointer here");
    Rig rig;
    rig.StartTool();
    QTRY_VERIFY(rig.window->state().coordinates_loaded);
    const FieldTable before = rig.window->state().fields;
    QVERIFY(rig.hand.GrabPointer());
    rig.strip().pick_button()->click();
    QCOMPARE(rig.reporter.texts, QStringList{QString::fromUtf8(setup::kPointerHeldElsewhere)});
    QVERIFY(!rig.strip().calibration().picking());
    QVERIFY(!rig.strip().hint().isVisible());
    QCOMPARE(rig.window->state().fields, before);

    // The keyboard held elsewhere is refused the same way, and the pointer is given back.
    rig.hand.ReleaseGrabs();
    QVERIFY(rig.hand.GrabKeyboard());
    rig.strip().pick_button()->click();
    QCOMPARE(rig.reporter.texts.size(), 2);
    QVERIFY(rig.hand.GrabPointer());
    rig.hand.ReleaseGrabs();

    // Free again: the pick works.
    rig.strip().pick_button()->click();
    QVERIFY(rig.strip().calibration().picking());
    rig.hand.Click(700, 500);
    QTRY_VERIFY(!rig.strip().calibration().picking());
    QCOMPARE(rig.window->state().fields[0], (FieldPoint{700, 500}));
  }

  void overlayMarksThePointsAndLetsClicksThrough() {
    Rig rig;
    QVERIFY(rig.TableCalibrated());
    rig.StartTool();
    QTRY_COMPARE(rig.window->state().fields, rig.truth);
    platform::Desktop& screen = *rig.screen;
    std::array<std::uint32_t, kFieldCount> tableColour{};
    for (int field = 0; field < kFieldCount; ++field) {
      tableColour[field] = screen.ReadPixel(rig.truth[field].x, rig.truth[field].y);
    }

    rig.strip().overlay_box()->setChecked(true);
    PointOverlay& overlay = rig.strip().overlay();
    QVERIFY(overlay.shown());
    // A Wayland compositor lets no window cover the screen: the markers are the desktop's.
    if (QGuiApplication::platformName() == QStringLiteral("wayland")) {
      QVERIFY(overlay.onDesktop());
    } else {
      QVERIFY(QTest::qWaitForWindowExposed(&overlay));
    }
    // The ring runs 6 to 10 of the overlay's own pixels round the point: 8 are 12 at 150 %.
    const int onRing = static_cast<int>(std::lround(8 * overlay.ratio()));
    const auto ringAround = [&](FieldPoint p, Kind kind) {
      const QColor colour = PointOverlay::ColourOf(kind);
      const std::uint32_t value = colour.red() | colour.green() << 8 | colour.blue() << 16;
      return screen.ReadPixel(p.x + onRing, p.y) == value &&
             screen.ReadPixel(p.x - onRing, p.y) == value;
    };
    const auto ringShows = [&](int field, Kind kind) { return ringAround(rig.truth[field], kind); };
    for (int field = 0; field < kFieldCount; ++field) {
      const Kind kind = field < kNumberFieldCount ? Kind::kNumberDark : Kind::kOther;
      QTRY_VERIFY2(ringShows(field, kind), qPrintable(QStringLiteral("field %1").arg(field)));
      // The point itself is the table's.
      QCOMPARE(screen.ReadPixel(rig.truth[field].x, rig.truth[field].y), tableColour[field]);
    }

    // Clicks on the table between the markers, and on a marker itself, reach the table.
    rig.Click(rig.truth[kChipOneField], -14, 14);
    QVERIFY(rig.TableTook("chip 1", 1));
    rig.Click(rig.truth[17], -14, 14);
    QVERIFY(rig.TableTook("bet field=17", 1));
    rig.Click(rig.truth[20], onRing, 0);
    QVERIFY(rig.TableTook("bet field=20", 1));

    // The winning number's marker turns to the reader's verdict: lit.
    rig.Click(rig.truth[kSpinField], -14, 14);
    QVERIFY(rig.TableTook("result", 1));
    QStringList result;
    for (const QString& line : rig.table.Lines()) {
      if (line.startsWith(QStringLiteral("result"))) result = line.split(u' ');
    }
    const int lit = result.value(1).toInt();
    QTRY_VERIFY(ringShows(lit, Kind::kNumberLit));
    QTRY_COMPARE(overlay.markers()[lit].kind, Kind::kNumberLit);

    // A pick with the markers up takes its click, also on a marker's ring, and the marker
    // follows the new point.
    const int picked = lit == 8 ? 9 : 8;
    rig.Select(picked);
    rig.strip().pick_button()->click();
    QVERIFY(rig.strip().calibration().picking());
    rig.Click(rig.truth[picked], onRing, 0);
    QTRY_VERIFY(!rig.strip().calibration().picking());
    const FieldPoint moved{static_cast<std::uint16_t>(rig.truth[picked].x + onRing),
                           rig.truth[picked].y};
    QCOMPARE(rig.window->state().fields[picked], moved);
    QTRY_VERIFY(ringAround(moved, Kind::kNumberDark));
    rig.Click(rig.truth[kChipHalfField], -14, 14);
    QVERIFY(rig.TableTook("chip 0.5", 1));
    QCOMPARE(rig.table.Count("bet"), 2);

    rig.strip().overlay_box()->setChecked(false);
    QTRY_COMPARE(screen.ReadPixel(rig.truth[5].x + onRing, rig.truth[5].y), tableColour[5]);
    QVERIFY(rig.reporter.texts.isEmpty());
  }

  // The practice table writing its number in a result box: the box picked by its two corners
  // (the far one first), no click reaching the table, the live reading of what the spin wrote,
  // and the box outlined among the markers.
  void resultBoxPickedAndReadLive() {
    Rig rig({"--show", "box"});
    QVERIFY(rig.TableCalibrated());
    const ResultBox truth = LoadReadingWay(*rig.store).box;
    QVERIFY(!truth.empty());
    StoreResultBox(*rig.store, {});
    StoreReadingMode(*rig.store, false);
    rig.StartTool();
    ResultBoxStrip& box = *rig.window->result_box();
    QTRY_VERIFY(box.loaded());
    QCOMPARE(box.box_label()->text(), QStringLiteral("Ergebnisfeld: keins"));
    rig.Click(rig.truth[kChipOneField]);
    QVERIFY(rig.TableTook("chip 1", 1));

    box.pick_button()->click();
    QVERIFY(box.picking());
    rig.hand.Click(truth.left + truth.width - 1, truth.top + truth.height - 1);
    rig.hand.Click(truth.left, truth.top);
    QTRY_VERIFY(!box.picking());
    QCOMPARE(LoadReadingWay(*rig.store).box, truth);
    box.text_button()->click();
    QVERIFY(LoadReadingWay(*rig.store).text);
    QTRY_COMPARE(box.reading_label()->text(), QStringLiteral("keine Zahl"));  // before a spin

    rig.Click(rig.truth[kSpinField], -14, 14);
    QVERIFY(rig.TableTook("result", 1));
    int drawn = -1;
    for (const QString& line : rig.table.Lines()) {
      if (line.startsWith(QStringLiteral("result"))) drawn = line.split(u' ').value(1).toInt();
    }
    const QString expected = QStringLiteral("liest: %1 %2")
                                 .arg(drawn)
                                 .arg(QString::fromUtf8(WheelColourName(WheelColourOf(drawn))));
    QTRY_COMPARE_WITH_TIMEOUT(box.reading_label()->text(), expected, 10000);

    rig.strip().overlay_box()->setChecked(true);
    PointOverlay& overlay = rig.strip().overlay();
    if (!overlay.onDesktop()) QVERIFY(QTest::qWaitForWindowExposed(&overlay));
    // The frame runs 2 to 5 pixels outside the box; the box itself stays the page's.
    const QColor colour = PointOverlay::BoxColour();
    const std::uint32_t frame = colour.red() | colour.green() << 8 | colour.blue() << 16;
    const int outside = static_cast<int>(std::lround(4 * overlay.ratio()));
    QTRY_COMPARE(rig.screen->ReadPixel(truth.left - outside, truth.top + truth.height / 2), frame);
    QTRY_COMPARE(rig.screen->ReadPixel(truth.left + truth.width - 1 + outside, truth.top), frame);
    QTest::qWait(2 * ResultBoxStrip::kReadingIntervalMs);
    QCOMPARE(box.reading_label()->text(), expected);

    rig.Click(rig.truth[kChipHalfField], -14, 14);
    QVERIFY(rig.TableTook("chip 0.5", 1));
    QCOMPARE(rig.table.Count("bet"), 0);
    QVERIFY(rig.reporter.texts.isEmpty());
  }
};

}  // namespace velmor::setup

QTEST_MAIN(velmor::setup::CalibrateByPointingTest)
#include "CalibrateByPointingTest.moc"
