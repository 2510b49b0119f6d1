#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "platform/fake/FakeSettingsStore.h"
#include "shared/FieldTable.h"
#include "shared/Payout.h"
#include "table/TableGame.h"
#include "table/TableOptions.h"
#include "table/TableWindow.h"

using namespace velmor;
using namespace velmor::table;

namespace {

int ChannelsAbove100(QRgb pixel) {
  return (qRed(pixel) > 100) + (qGreen(pixel) > 100) + (qBlue(pixel) > 100);
}

int FirstDraw(std::uint32_t seed) {
  TableGame game(seed, 0);
  game.StartSpin();
  game.FinishSpin();
  return *game.lit();
}

// A window with a recording log, a memory store and no spin animation.
struct Fixture {
  platform::FakeSettingsStore store;
  RecordingReporter reporter;
  std::vector<std::string> lines;
  TableWindow window{42, 10000, [this](const std::string& line) { lines.push_back(line); }, store,
                     reporter};
  Fixture() { window.view().SetAnimationSteps(0); }

  QImage Grab() { return window.view().grab().toImage(); }
  QRgb PixelAt(const QImage& image, int field) {
    return image.pixel(window.view().layout().ProbePoint(field));
  }
  void MovePointer(int field) {
    const QPointF at = window.view().layout().ProbePoint(field);
    QMouseEvent move(QEvent::MouseMove, at, window.view().mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window.view(), &move);
  }
  void Click(int field) {
    QTest::mouseClick(&window.view(), Qt::LeftButton, Qt::NoModifier,
                      window.view().layout().ProbePoint(field));
  }
};

}  // namespace

class TableTest : public QObject {
  Q_OBJECT

 private slots:
  void returnFactor_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("winning");
    QTest::addColumn<int>("factor");
    // By the numbers a script bets on, not the field map's names: these rows pin both.
    QTest::newRow("straight hit") << 17 << 17 << 36;
    QTest::newRow("straight miss") << 17 << 18 << 0;
    QTest::newRow("zero straight hit") << 0 << 0 << 36;
    QTest::newRow("R1 holds 3..36") << 37 << 36 << 3;
    QTest::newRow("R1 misses 35") << 37 << 35 << 0;
    QTest::newRow("R2 holds 2..35") << 38 << 35 << 3;
    QTest::newRow("R3 holds 1..34") << 39 << 1 << 3;
    QTest::newRow("R3 misses 3") << 39 << 3 << 0;
    QTest::newRow("D1 holds 12") << 40 << 12 << 3;
    QTest::newRow("D1 misses 13") << 40 << 13 << 0;
    QTest::newRow("D2 holds 13") << 41 << 13 << 3;
    QTest::newRow("D3 holds 36") << 42 << 36 << 3;
    QTest::newRow("zero loses columns") << 37 << 0 << 0;
    QTest::newRow("zero loses R3") << 39 << 0 << 0;
    QTest::newRow("zero loses dozens") << 40 << 0 << 0;
  }
  void returnFactor() {
    QFETCH(int, field);
    QFETCH(int, winning);
    QFETCH(int, factor);
    QCOMPARE(ReturnFactor(field, winning), factor);
  }

  void formatMoney_data() {
    QTest::addColumn<qlonglong>("cents");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 10000LL << "100";
    QTest::newRow("half") << 9950LL << "99.5";
    QTest::newRow("quarter") << 25LL << "0.25";
    QTest::newRow("small") << 5LL << "0.05";
    QTest::newRow("negative") << -50LL << "-0.5";
  }
  void formatMoney() {
    QFETCH(qlonglong, cents);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatMoney(cents)), text);
  }

  // Stakes on the drawn number, its column and dozen win; the rest lose; the bank adds up.
  void bankPaysWinningBets() {
    const std::uint32_t seed = 5;
    int winning = FirstDraw(seed);
    for (std::uint32_t s = seed; winning == 0; winning = FirstDraw(++s)) {
    }
    std::vector<std::string> lines;
    TableGame game(seed, 10000, [&](const std::string& l) { lines.push_back(l); });
    const int column = winning % 3 == 0   ? kColumnThreeField
                       : winning % 3 == 2 ? kColumnTwoField
                                          : kColumnOneField;
    const int dozen = kFirstDozenField + (winning - 1) / 12;
    const int loser = winning == 36 ? 35 : winning + 1;
    game.SelectChip(Chip::kOne);
    for (int field : {winning, column, dozen, loser}) QVERIFY(game.PlaceBet(field));
    game.SelectChip(Chip::kHalf);
    QVERIFY(game.PlaceBet(winning));
    QCOMPARE(game.bank(), 10000 - 450);
    QVERIFY(game.StartSpin());
    QVERIFY(!game.PlaceBet(winning));  // no more bets while the wheel turns
    game.FinishSpin();
    QCOMPARE(*game.lit(), winning);
    const Cents paid = 100 * 36 + 100 * 3 + 100 * 3 + 50 * 36;
    QCOMPARE(game.bank(), 10000 - 450 + paid);
    QCOMPARE(game.stake(winning), 0);
    QCOMPARE(QString::fromStdString(lines.back()),
             QStringLiteral("result %1 paid=%2 bank=%3")
                 .arg(winning)
                 .arg(QString::fromStdString(FormatMoney(paid)))
                 .arg(QString::fromStdString(FormatMoney(10000 - 450 + paid))));
  }

  void betNeedsChipAndBank() {
    std::vector<std::string> lines;
    TableGame game(1, 150, [&](const std::string& l) { lines.push_back(l); });
    lines.clear();
    QVERIFY(!game.PlaceBet(17));
    QVERIFY(lines.empty());
    game.SelectChip(Chip::kOne);
    QVERIFY(!game.PlaceBet(kSpinField));  // the spin button is no bet target
    QVERIFY(game.PlaceBet(17));
    QVERIFY(!game.PlaceBet(17));  // 0.5 left
    QCOMPARE(game.bank(), 50);
    QCOMPARE(lines.back(), std::string("refused field=17 chip=1 bank=0.5"));
    game.ClearBets();
    QCOMPARE(game.bank(), 150);
    QCOMPARE(game.stake(17), 0);
  }

  void seededDrawIsReproducible() {
    auto draws = [](std::uint32_t seed) {
      TableGame game(seed, 0);
      std::vector<int> numbers;
      for (int i = 0; i < 50; ++i) {
        game.StartSpin();
        game.FinishSpin();
        numbers.push_back(*game.lit());
        if (numbers.back() < 0 || numbers.back() > 36) return std::vector<int>{};
      }
      return numbers;
    };
    QCOMPARE(draws(42), draws(42));
    QVERIFY(!draws(42).empty());
    QVERIFY(draws(42) != draws(43));
  }

  // The reader's rule at every probe point: idle fields at most one channel above 100, the lit
  // one at least two; stakes and captions must not change that.
  void probePointsFollowTheReadersRule() {
    Fixture f;
    f.window.game().SelectChip(Chip::kOne);
    for (int field = 0; field <= kLastBetTarget; ++field) f.window.game().PlaceBet(field);
    QImage image = f.Grab();
    for (int field = 0; field < kNumberFieldCount; ++field) {
      QVERIFY2(ChannelsAbove100(f.PixelAt(image, field)) <= 1, qPrintable(QString::number(field)));
    }
    f.Click(kSpinField);
    const int lit = *f.window.game().lit();
    image = f.Grab();
    for (int field = 0; field < kNumberFieldCount; ++field) {
      const int channels = ChannelsAbove100(f.PixelAt(image, field));
      QVERIFY2(field == lit ? channels >= 2 : channels <= 1, qPrintable(QString::number(field)));
    }
  }

  // With --hover the number under the pointer reads lit, as on many casino pages; off the
  // numbers, after the pointer left, and without the option nothing is lit.
  void hoverLightsTheNumberUnderThePointer() {
    for (bool hover : {false, true}) {
      Fixture f;
      f.window.view().SetHoverHighlight(hover);
      f.MovePointer(17);
      QImage image = f.Grab();
      QCOMPARE(ChannelsAbove100(f.PixelAt(image, 17)) >= 2, hover);
      QVERIFY(ChannelsAbove100(f.PixelAt(image, 18)) <= 1);
      f.MovePointer(kFirstDozenField);  // a dozen: not a number field
      QVERIFY(ChannelsAbove100(f.PixelAt(f.Grab(), 17)) <= 1);
      f.MovePointer(0);
      QCOMPARE(ChannelsAbove100(f.PixelAt(f.Grab(), 0)) >= 2, hover);
      QEvent leave(QEvent::Leave);
      QCoreApplication::sendEvent(&f.window.view(), &leave);
      QCOMPARE(f.window.view().hovered(), -1);
      QVERIFY(ChannelsAbove100(f.PixelAt(f.Grab(), 0)) <= 1);
    }
    const ParsedOptions parsed = ParseTableOptions({"velmor_table", "--hover"});
    QVERIFY(parsed.options && parsed.options->hover);
    QVERIFY(!ParseTableOptions({"velmor_table"}).options->hover);
  }

  // What the runner does: chip 1, then a field, then spin, all clicked at the probe points.
  void clicksAtProbePointsPlayTheTable() {
    Fixture f;
    f.lines.clear();
    f.Click(17);  // no chip yet
    f.Click(kBannerField);
    QVERIFY(f.lines.empty());
    f.window.SetLogBanner(true);
    f.Click(kBannerField);
    QCOMPARE(f.lines, std::vector<std::string>{"banner"});
    f.lines.clear();
    f.Click(kChipOneField);
    f.Click(17);
    f.Click(kChipHalfField);
    f.Click(kFirstDozenField);
    f.Click(kClearField);
    f.Click(kChipOneField);
    f.Click(kColumnTwoField);
    f.Click(kSpinField);
    const std::vector<std::string> expected = {"chip 1",
                                               "bet field=17 chip=1 bank=99",
                                               "chip 0.5",
                                               "bet field=40 chip=0.5 bank=98.5",
                                               "clear bank=100",
                                               "chip 1",
                                               "bet field=38 chip=1 bank=99",
                                               "spin"};
    QCOMPARE(std::vector<std::string>(f.lines.begin(), f.lines.begin() + 8), expected);
    QCOMPARE(f.lines.size(), std::size_t{9});
    QVERIFY(f.lines[8].rfind("result " + std::to_string(FirstDraw(42)) + " ", 0) == 0);
    QVERIFY(f.window.status().text().contains(QStringLiteral("Last number %1").arg(FirstDraw(42))));
  }

  void calibrationWritesEveryPoint() {
    Fixture f;
    f.window.move(100, 50);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.window.Calibrate();
    QCOMPARE(f.store.values.size(), std::size_t{96});
    const FieldTable points = LoadFieldTable(f.store);
    QCOMPARE(points, f.window.ScreenPoints());
    for (int field = 0; field < kFieldCount; ++field) {
      const QPoint local = f.window.view().mapFromGlobal(QPoint(points[field].x, points[field].y));
      QCOMPARE(f.window.view().layout().FieldAt(local), std::optional<int>(field));
    }
    // The column fields sit beside the rows they pay for, 1, 4 .. on the bottom row.
    QCOMPARE(points[kColumnThreeField].y, points[3].y);
    QCOMPARE(points[kColumnTwoField].y, points[2].y);
    QCOMPARE(points[kColumnOneField].y, points[1].y);
    QVERIFY(points[1].y > points[2].y && points[2].y > points[3].y);
    QVERIFY(points[4].x > points[1].x && points[kColumnThreeField].x > points[36].x);
  }

  void options_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("ok");
    QTest::newRow("full") << QStringList{"--seed", "7",          "--pos",  "10,20", "--calibrate",
                                         "--log",  "/tmp/t.log", "--bank", "50.5",  "--log-banner"}
                          << true;
    QTest::newRow("none") << QStringList{} << true;
    QTest::newRow("seed not a number") << QStringList{"--seed", "x"} << false;
    QTest::newRow("seed too big") << QStringList{"--seed", "4294967296"} << false;
    QTest::newRow("pos without comma") << QStringList{"--pos", "10"} << false;
    QTest::newRow("negative bank") << QStringList{"--bank", "-1"} << false;
    QTest::newRow("stray argument") << QStringList{"extra"} << false;
  }
  void options() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, ok);
    arguments.prepend("velmor_table");
    const ParsedOptions parsed = ParseTableOptions(arguments);
    QCOMPARE(parsed.options.has_value(), ok);
    if (arguments.size() > 1 && ok) {
      QCOMPARE(*parsed.options->seed, 7u);
      QCOMPARE(*parsed.options->position, QPoint(10, 20));
      QVERIFY(parsed.options->calibrate);
      QCOMPARE(parsed.options->log_file, QStringLiteral("/tmp/t.log"));
      QCOMPARE(parsed.options->bank, 5050);
      QVERIFY(parsed.options->log_banner);
    }
  }

  void versionOption() {
    const ParsedOptions parsed = ParseTableOptions({"velmor_table", "--seed", "1", "--version"});
    QVERIFY(!parsed.options);
    QVERIFY(parsed.help);
    QVERIFY2(
        QRegularExpression("^velmor_table [0-9]+(\\.[0-9]+)+$").match(parsed.message).hasMatch(),
        qPrintable(parsed.message));
  }
};

QTEST_MAIN(TableTest)
#include "TableTest.moc"
