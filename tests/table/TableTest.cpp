/*
 * Plays a roulette table both as bare rules and as a window, and checks payouts, bank, log lines,
 * drawn pixels, stored calibration and command-line options. TableGame holds the bets, the bank
 * and the drawn numbers; TableWindow owns one and shows it in a view whose layout gives a probe
 * point for each field. Tests of the window build a Fixture, click at probe points and then look
 * at the log or at a grabbed image. Draws depend on the seed alone, so expected numbers come from
 * a second game with the same seed. Money is counted in cents throughout.
 */
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "platform/fake/FakeSettingsStore.h"
#include "shared/FieldTable.h"
#include "shared/Payout.h"
#include "shared/ReaderContract.h"
#include "shared/ResultBox.h"
#include "shared/WheelColour.h"
#include "table/ResultDisplay.h"
#include "table/TableGame.h"
#include "table/TableOptions.h"
#include "table/TableWindow.h"

using namespace velmor;
using namespace velmor::table;

namespace {

// Each comparison adds 0 or 1, so the result runs from 0 to 3, and a channel of exactly 100 does
// not count. A pixel of 200, 150, 40 gives 2 and reads as lit; 200, 40, 40 gives 1 and does not.
int ChannelsAbove100(QRgb pixel) {
  return (qRed(pixel) > 100) + (qGreen(pixel) > 100) + (qBlue(pixel) > 100);
}

// Whether the rect holds at least one pixel of exactly that colour.
bool Holds(const QImage& image, const QRect& rect, QColor colour) {
  // right() and bottom() of a QRect are the last pixels inside it, hence <=. Blended pixels at the
  // edge of a glyph do not match, so a digit needs at least one pixel of its pure colour.
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if (image.pixelColor(x, y) == colour) return true;
    }
  }
  return false;
}

// The strip's slot `slot` as drawn.
QRect StripSlot(const QRect& strip, int slot) {
  // Slot 0 is the leftmost. The division drops its remainder, so up to kStripSlots - 1 pixels at
  // the right end belong to no slot.
  const int width = strip.width() / kStripSlots;
  return QRect(strip.left() + slot * width, strip.top(), width, strip.height());
}

// Foretells the first number of any game with this seed by playing a throwaway one. Neither bank
// nor bets take part in the draw, so a bank of 0 will do.
int FirstDraw(std::uint32_t seed) {
  TableGame game(seed, 0);
  game.StartSpin();
  game.FinishSpin();
  return *game.lit();
}

// A window with a recording log, a memory store and no spin animation.
struct Fixture {
  // The window is given the store, the reporter and a callback that writes to lines. It is
  // therefore declared last: members are built in order of declaration and destroyed in reverse,
  // so the three are there for as long as it lives.
  platform::FakeSettingsStore store;
  RecordingReporter reporter;
  std::vector<std::string> lines;
  TableWindow window{42, 10000, [this](const std::string& line) { lines.push_back(line); }, store,
                     reporter};
  // With no steps a spin ends within the click that started it, so game().lit() can be read as
  // soon as Click returns.
  Fixture() { window.view().SetAnimationSteps(0); }

  QImage Grab() { return window.view().grab().toImage(); }
  void Spin() {
    Click(kSpinField);
    // A failure here marks the test as failed but returns from Spin alone; the calling test goes
    // on.
    QVERIFY(!window.game().spinning());
  }
  // No number field reads lit by the reader's rule of two channels above 100.
  bool NothingLit() {
    const QImage image = Grab();
    for (int field = 0; field < kNumberFieldCount; ++field) {
      if (ChannelsAbove100(PixelAt(image, field)) > 1) return false;
    }
    return true;
  }
  // Takes the view's coordinates as image pixels, which fits a grab at a scale factor of 1.
  QRgb PixelAt(const QImage& image, int field) {
    return image.pixel(window.view().layout().ProbePoint(field));
  }
  void MovePointer(int field) {
    const QPointF at = window.view().layout().ProbePoint(field);
    QMouseEvent move(QEvent::MouseMove, at, window.view().mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // Sent straight to the view, so the effect is there when the call returns and the real pointer
    // stays where it is.
    QCoreApplication::sendEvent(&window.view(), &move);
  }
  void Click(int field) {
    // Takes the way through the view's mouse handling and its lookup of a field by position, which
    // a direct game().PlaceBet leaves out.
    QTest::mouseClick(&window.view(), Qt::LeftButton, Qt::NoModifier,
                      window.view().layout().ProbePoint(field));
  }
};

}  // namespace

// Qt Test runs each private slot as a test. A slot named with _data fills a table first, and its
// partner then runs once for each row; the names and types in QFETCH must match the columns added
// there.
class TableTest : public QObject {
  Q_OBJECT

 private slots:
  // The factor includes the stake itself, which was taken from the bank when the bet was placed:
  // 36 for a number is a gain of 35, and 3 for a column or dozen is a gain of 2.
  void returnFactor_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("winning");
    QTest::addColumn<int>("factor");
    // By the numbers a script bets on, not the field map's names: these rows pin both.
    QTest::newRow("straight hit") << 17 << 17 << 36;
    QTest::newRow("straight miss") << 17 << 18 << 0;
    QTest::newRow("zero straight hit") << 0 << 0 << 36;
    // The columns go by the remainder of a division by 3: field 37 holds remainder 0, 38 holds 2
    // and 39 holds 1. So 35 = 3 * 11 + 2 loses on 37 and wins on 38.
    QTest::newRow("R1 holds 3..36") << 37 << 36 << 3;
    QTest::newRow("R1 misses 35") << 37 << 35 << 0;
    QTest::newRow("R2 holds 2..35") << 38 << 35 << 3;
    QTest::newRow("R3 holds 1..34") << 39 << 1 << 3;
    QTest::newRow("R3 misses 3") << 39 << 3 << 0;
    // 12 and 13 are the two sides of the edge between the first dozens, where a division without
    // the shift by one would go wrong: 12 / 12 is 1, (12 - 1) / 12 is 0.
    QTest::newRow("D1 holds 12") << 40 << 12 << 3;
    QTest::newRow("D1 misses 13") << 40 << 13 << 0;
    QTest::newRow("D2 holds 13") << 41 << 13 << 3;
    QTest::newRow("D3 holds 36") << 42 << 36 << 3;
    // Zero needs a rule of its own. 0 % 3 is 0, which would put it in column 37, and (0 - 1) / 12
    // is 0 in C++, which would put it in the first dozen.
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
    // Trailing zeros and a bare decimal point are dropped, but a zero right after the point stays:
    // 5 cents are 0.05.
    QTest::newRow("whole") << 10000LL << "100";
    QTest::newRow("half") << 9950LL << "99.5";
    QTest::newRow("quarter") << 25LL << "0.25";
    QTest::newRow("small") << 5LL << "0.05";
    // -50 / 100 is 0 in whole numbers and loses the sign, so the minus must come from the cents
    // themselves.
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
    // For 17 the remainder is 2, which picks column two; the dozen is 40 + (17 - 1) / 12 = 41, the
    // second.
    const int column = winning % 3 == 0   ? kColumnThreeField
                       : winning % 3 == 2 ? kColumnTwoField
                                          : kColumnOneField;
    const int dozen = kFirstDozenField + (winning - 1) / 12;
    // A neighbouring number that cannot win. 36 takes 35 instead, because field 37 is a column and
    // would pay on 36.
    const int loser = winning == 36 ? 35 : winning + 1;
    game.SelectChip(Chip::kOne);
    for (int field : {winning, column, dozen, loser}) QVERIFY(game.PlaceBet(field));
    // A second chip of another value on the same field adds to the stake there instead of
    // replacing it: 100 + 50 cents.
    game.SelectChip(Chip::kHalf);
    QVERIFY(game.PlaceBet(winning));
    // Bets leave the bank when they are placed, not when the wheel stops: four chips of 100 and
    // one of 50.
    QCOMPARE(game.bank(), 10000 - 450);
    QVERIFY(game.StartSpin());
    QVERIFY(!game.PlaceBet(winning));  // no more bets while the wheel turns
    game.FinishSpin();
    QCOMPARE(*game.lit(), winning);
    // 3600 + 300 + 300 + 1800 = 6000 cents; the losing neighbour adds nothing. The bank ends at
    // 10000 - 450 + 6000 = 15550, written as 155.5 in the log.
    const Cents paid = 100 * 36 + 100 * 3 + 100 * 3 + 50 * 36;
    QCOMPARE(game.bank(), 10000 - 450 + paid);
    // The spin also clears the layout, so a winning stake does not stay for the next game.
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
    // Starts from an empty log, whatever the construction wrote to it.
    lines.clear();
    QVERIFY(!game.PlaceBet(17));
    QVERIFY(lines.empty());
    game.SelectChip(Chip::kOne);
    QVERIFY(!game.PlaceBet(kSpinField));  // the spin button is no bet target
    QVERIFY(game.PlaceBet(17));
    // 150 - 100 leaves 50 cents, less than the chip. The bank stays as it is and the refusal is
    // logged, whereas a bet without a chip leaves no line at all.
    QVERIFY(!game.PlaceBet(17));  // 0.5 left
    QCOMPARE(game.bank(), 50);
    QCOMPARE(lines.back(), std::string("refused field=17 chip=1 bank=0.5"));
    // Gives back just the chip that was really placed, 50 + 100 = 150; the refused one never left
    // the bank.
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
        // A number out of range turns the whole result into an empty list. The check for a list
        // that is not empty is needed for that: two empty lists would also count as equal.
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
    // Puts a chip on the bet targets, columns and dozens included, so a stake drawn across a probe
    // point would show in the pixels.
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
      // The field's number goes into the message, since a failure inside the loop would not tell
      // which field it was.
      QVERIFY2(field == lit ? channels >= 2 : channels <= 1, qPrintable(QString::number(field)));
    }
  }

  // With --hover the number under the pointer reads lit, as on many casino pages; off the
  // numbers, after the pointer left, and without the option nothing is lit.
  void hoverLightsTheNumberUnderThePointer() {
    // Both rounds make the same moves and compare the lighting with hover itself, so the second
    // shows that nothing lights up when the option is off.
    for (bool hover : {false, true}) {
      Fixture f;
      f.window.view().SetHoverHighlight(hover);
      f.MovePointer(17);
      QImage image = f.Grab();
      QCOMPARE(ChannelsAbove100(f.PixelAt(image, 17)) >= 2, hover);
      QVERIFY(ChannelsAbove100(f.PixelAt(image, 18)) <= 1);
      f.MovePointer(kFirstDozenField);  // a dozen: not a number field
      QVERIFY(ChannelsAbove100(f.PixelAt(f.Grab(), 17)) <= 1);
      // Field 0 is a number like the others, so "nothing hovered" has to be -1: a view that took 0
      // for none would fail here.
      f.MovePointer(0);
      QCOMPARE(ChannelsAbove100(f.PixelAt(f.Grab(), 0)) >= 2, hover);
      // The pointer never really moved, so the leave event has to be sent by hand as well.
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
    // Neither a bet without a chip nor a click on the banner, as long as its logging is off,
    // leaves a line.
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
    // The bank falls to 99 with the first chip and to 98.5 with the half one; clearing gives both
    // back, and the next chip leads to 99 again. The fields are logged by number: 40 is the first
    // dozen, 38 the second column.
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
    // The space at the end belongs to the check: without it "result 1" would also match "result
    // 17". The rest of the line depends on the payout and is left open.
    QVERIFY(f.lines[8].rfind("result " + std::to_string(FirstDraw(42)) + " ", 0) == 0);
    QVERIFY(f.window.status().text().contains(QStringLiteral("Last number %1").arg(FirstDraw(42))));
  }

  // The result box: an empty grey patch at first, "???" on it while the wheel runs, then white
  // digits on the patch of the number's wheel colour; the field is never lit.
  void resultBoxWritesTheNumber() {
    Fixture f;
    f.window.view().SetResultShow(ResultShow::kBox);
    const QRect box = f.window.view().layout().ResultRect();
    QVERIFY(box.width() >= 100 && box.height() >= 50);
    QVERIFY(f.window.view().rect().contains(box));
    // The box belongs to no field, so a click on it can place no bet.
    QVERIFY(f.window.view().layout().FieldAt(box.center()) == std::nullopt);
    // Three pixels in from the corner, away from the centre, to read the patch's own colour and
    // not a digit's.
    const QPoint corner = box.topLeft() + QPoint(3, 3);
    QImage image = f.Grab();
    QCOMPARE(image.pixelColor(corner), result_colours::kWaitingPatch);
    QVERIFY(!Holds(image, box, result_colours::kDigits));

    // Timers wait for the event loop, so the wheel still runs when the view is grabbed.
    f.window.view().SetAnimationSteps(2);
    f.Click(kSpinField);
    QVERIFY(f.window.game().spinning());
    image = f.Grab();
    QCOMPARE(image.pixelColor(corner), result_colours::kWaitingPatch);
    QVERIFY(Holds(image, box, result_colours::kDigits));  // the placeholder

    f.window.view().SetAnimationSteps(0);
    QSet<int> colours;
    // The spin started above is still turning, so round 0 clicks nothing and QTRY_VERIFY runs the
    // event loop until it ends. Later rounds spin without animation. The loop stops early once all
    // three wheel colours have come up.
    for (int game = 0; game < 12 && colours.size() < 3; ++game) {
      if (game > 0) f.Spin();
      QTRY_VERIFY(!f.window.game().spinning());
      const int number = *f.window.game().lit();
      colours.insert(static_cast<int>(WheelColourOf(number)));
      image = f.Grab();
      QCOMPARE(image.pixelColor(corner), PatchColourOf(number));
      QVERIFY(Holds(image, box, result_colours::kDigits));
      QVERIFY2(f.NothingLit(), qPrintable(QString::number(number)));
    }
    // Green is zero alone, one number in 37, so twelve games cannot be expected to show it; two
    // colours are enough to prove that the patch changes.
    QVERIFY(colours.size() >= 2);
  }

  // The strip: empty at first, filling from the left with the newest at the right, each number
  // in its wheel colour; once full it scrolls. No field is lit.
  void resultStripListsTheLastNumbers() {
    Fixture f;
    f.window.view().SetResultShow(ResultShow::kStrip);
    const QRect strip = f.window.view().layout().ResultRect();
    QVERIFY(f.window.view().rect().contains(strip));
    const QColor digits[] = {result_colours::kRedDigits, result_colours::kBlackDigits,
                             result_colours::kGreenDigits};
    // Counts the different digit colours in a slot: 0 means empty, 1 one number, and more than 1
    // would mean that digits of a neighbour or of an earlier number are still there.
    auto slotHolds = [&](const QImage& image, int slot) {
      int holds = 0;
      for (const QColor& colour : digits) holds += Holds(image, StripSlot(strip, slot), colour);
      return holds;
    };
    QImage image = f.Grab();
    for (int slot = 0; slot < kStripSlots; ++slot) QCOMPARE(slotHolds(image, slot), 0);

    // Three games more than there are slots, so that the strip has to scroll.
    for (int game = 1; game <= kStripSlots + 3; ++game) {
      f.Spin();
      const std::vector<int>& results = f.window.game().results();
      QCOMPARE(static_cast<int>(results.size()), game);
      image = f.Grab();
      const int shown = std::min(game, kStripSlots);
      for (int slot = 0; slot < kStripSlots; ++slot) {
        const QString where = QStringLiteral("game %1 slot %2").arg(game).arg(slot);
        if (slot >= shown) {
          QVERIFY2(slotHolds(image, slot) == 0, qPrintable(where));
          continue;
        }
        // The newest number stands in slot shown - 1. As long as the strip has room, slot 0 is
        // results[0]; after kStripSlots + 3 games it is results[3], the first three having
        // scrolled out.
        const int number = results[results.size() - shown + slot];
        QVERIFY2(slotHolds(image, slot) == 1, qPrintable(where));
        QVERIFY2(Holds(image, StripSlot(strip, slot), StripDigitColourOf(number)),
                 qPrintable(where));
      }
      QVERIFY(f.NothingLit());
    }
  }

  // Calibrate writes the box it draws with the points; the lit table says "lit" and no box.
  void calibrationWritesTheResultBox_data() {
    QTest::addColumn<int>("show");
    // The enum travels as an int, a type that Qt's test tables know without any registration.
    QTest::newRow("lit") << static_cast<int>(ResultShow::kLit);
    QTest::newRow("box") << static_cast<int>(ResultShow::kBox);
    QTest::newRow("strip") << static_cast<int>(ResultShow::kStrip);
  }
  void calibrationWritesTheResultBox() {
    QFETCH(int, show);
    Fixture f;
    f.window.view().SetResultShow(static_cast<ResultShow>(show));
    // Calibrate stores screen positions, so the window must be shown at its place first. Away from
    // the screen's origin, a point left in view coordinates would be noticed.
    f.window.move(120, 60);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.window.Calibrate();
    const ReadingWay way = LoadReadingWay(f.store);
    const bool text = static_cast<ResultShow>(show) != ResultShow::kLit;
    QCOMPARE(way.text, text);
    QCOMPARE(LoadFieldTable(f.store), f.window.ScreenPoints());
    if (!text) {
      QCOMPARE(f.store.ReadSetting(reader_contract::kReadMode), std::string("lit"));
      QVERIFY(f.store.ReadSetting(reader_contract::kBoxLeft).empty());
      QVERIFY(f.lines.back().find("box=") == std::string::npos);
      return;
    }
    const QRect local = f.window.view().layout().ResultRect();
    QCOMPARE(way.box, f.window.ScreenResultBox());
    QCOMPARE(way.box.width, local.width());
    QCOMPARE(way.box.height, local.height());
    // Mapped back into the view, the stored corner must be the layout's own; width and height are
    // the same in both coordinate systems.
    QCOMPARE(f.window.view().mapFromGlobal(QPoint(way.box.left, way.box.top)), local.topLeft());
    QCOMPARE(way.newest, NewestEnd::kRight);
    const std::string box = "box=" + std::to_string(way.box.left) + "," +
                            std::to_string(way.box.top) + "," + std::to_string(way.box.width) +
                            "," + std::to_string(way.box.height);
    // The line must start with "calibrated " and end with the box. The length is compared before
    // substr, because for a shorter line the subtraction would wrap around and substr would throw.
    QVERIFY2(f.lines.back().rfind("calibrated ", 0) == 0 && f.lines.back().size() > box.size() &&
                 f.lines.back().substr(f.lines.back().size() - box.size()) == box,
             f.lines.back().c_str());
  }

  void showOption_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("show");
    QTest::newRow("default") << QStringList{} << true << static_cast<int>(ResultShow::kLit);
    QTest::newRow("lit") << QStringList{"--show", "lit"} << true
                         << static_cast<int>(ResultShow::kLit);
    QTest::newRow("box") << QStringList{"--show", "box"} << true
                         << static_cast<int>(ResultShow::kBox);
    QTest::newRow("strip") << QStringList{"--show=strip"} << true
                           << static_cast<int>(ResultShow::kStrip);
    // Values must match exactly, case included. The 0 in the refused rows is a filler that the
    // test does not look at.
    QTest::newRow("unknown") << QStringList{"--show", "boxes"} << false << 0;
    QTest::newRow("upper case") << QStringList{"--show", "BOX"} << false << 0;
    QTest::newRow("no value") << QStringList{"--show"} << false << 0;
  }
  void showOption() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, ok);
    QFETCH(int, show);
    // The parser expects the program's name first, as in argv.
    arguments.prepend("velmor_table");
    const ParsedOptions parsed = ParseTableOptions(arguments);
    QCOMPARE(parsed.options.has_value(), ok);
    if (ok) QCOMPARE(static_cast<int>(parsed.options->show), show);
  }

  void calibrationWritesEveryPoint() {
    Fixture f;
    f.window.move(100, 50);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.window.Calibrate();
    QCOMPARE(f.store.values.size(), std::size_t{96 + 1});  // and readmode "lit"
    const FieldTable points = LoadFieldTable(f.store);
    QCOMPARE(points, f.window.ScreenPoints());
    for (int field = 0; field < kFieldCount; ++field) {
      // Each stored point, taken back into the view, must fall on the very field it was stored
      // for, so no two fields can have swapped places.
      const QPoint local = f.window.view().mapFromGlobal(QPoint(points[field].x, points[field].y));
      QCOMPARE(f.window.view().layout().FieldAt(local), std::optional<int>(field));
    }
    // The column fields sit beside the rows they pay for, 1, 4 .. on the bottom row.
    QCOMPARE(points[kColumnThreeField].y, points[3].y);
    QCOMPARE(points[kColumnTwoField].y, points[2].y);
    QCOMPARE(points[kColumnOneField].y, points[1].y);
    // y grows downwards: 1 lies below 2 and 2 below 3. Numbers grow by three to the right, and the
    // column fields stand beyond 36.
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
    // 4294967296 is 2 to the 32nd, one more than a 32-bit seed can hold.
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
    // With the program's name in front, the "none" row has a size of 1. "full" is the one accepted
    // row with arguments, so its values are written out here; another such row would be measured
    // against them too. The bank of 50.5 becomes 5050 cents.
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
    // --version wins over the options beside it: none are returned, and help marks the message as
    // an answer, not an error. The pattern wants a version with at least one dot and exactly two
    // lines, since a dot in it does not match a line break.
    const ParsedOptions parsed = ParseTableOptions({"velmor_table", "--seed", "1", "--version"});
    QVERIFY(!parsed.options);
    QVERIFY(parsed.help);
    QVERIFY2(QRegularExpression("^velmor_table [0-9]+(\\.[0-9]+)+\nCopyright .*MIT-Lizenz.*$")
                 .match(parsed.message)
                 .hasMatch(),
             qPrintable(parsed.message));
  }
};

// Supplies a main with the application object that widgets need before they can be created.
QTEST_MAIN(TableTest)
#include "TableTest.moc"
