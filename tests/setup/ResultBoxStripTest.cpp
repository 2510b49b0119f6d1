#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <memory>

#include "base/SuiteError.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeSettingsStore.h"
#include "setup/ResultBoxPick.h"
#include "setup/SetupWindow.h"
#include "tests/setup/PaintedResultBox.h"
#include "ui/ErrorGuard.h"

namespace velmor::setup {
namespace {

// A desktop without a pick of its own, as GNOME is.
class DesktopWithoutPick : public platform::FakeDesktop {
 public:
  std::unique_ptr<platform::PointerPick> OpenPointerPick() override { return nullptr; }
};

// A desktop whose pick fails once it has begun, as a lost display connection would.
class DesktopWithFailingPick : public platform::FakeDesktop {
 public:
  class FailingPick : public platform::PointerPick {
   public:
    explicit FailingPick(int& ends) : ends_(ends) {}
    bool Begin() override { return active_ = true; }
    std::vector<platform::PickInput> TakeInput() override { throw SuiteError("pick lost"); }
    void End() override {
      if (active_) ++ends_;
      active_ = false;
    }
    bool active() const override { return active_; }

   private:
    int& ends_;
    bool active_ = false;
  };
  std::unique_ptr<platform::PointerPick> OpenPointerPick() override {
    return std::make_unique<FailingPick>(ends);
  }
  int ends = 0;
};

// The setup tool on a fake desktop, shown and active so that its keys work.
template <class Desktop = platform::FakeDesktop>
struct Tool {
  explicit Tool(std::map<std::string, std::string> values = {}) {
    store.values = std::move(values);
    window = std::make_unique<SetupWindow>(store, desktop, reporter, folder.path().toStdString());
    window->show();
    QApplication::setActiveWindow(window.get());
    Settle();
  }
  static void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  CalibrationStrip& strip() const { return *window->calibration_strip(); }
  ResultBoxStrip& box() const { return *window->result_box(); }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QApplication::setActiveWindow(window.get());
    QTest::keyClick(window.get(), static_cast<Qt::Key>(key), modifiers);
    Settle();
  }
  // Lets the strip take what the fake pick holds.
  void UserDoes() {
    QTRY_VERIFY(desktop.pick.pending.empty());
    QTest::qWait(40);  // a poll or two after the inputs were taken
  }
  ResultBox Stored() {
    return {std::stoi(store.values["rx"]), std::stoi(store.values["ry"]),
            std::stoi(store.values["rw"]), std::stoi(store.values["rh"])};
  }
  // Picks the box by two clicks of the fake pick.
  void PickBox(int x1, int y1, int x2, int y2) {
    box().pick_button()->click();
    QVERIFY(desktop.pick.active());
    desktop.pick.Click(x1, y1);
    desktop.pick.Click(x2, y2);
    UserDoes();
    QVERIFY(!desktop.pick.active());
  }

  platform::FakeSettingsStore store;
  Desktop desktop;
  RecordingReporter reporter;
  QTemporaryDir folder;
  std::unique_ptr<SetupWindow> window;
};

std::map<std::string, std::string> BoxValues(ResultBox box, const char* mode = "text") {
  return {{"rx", std::to_string(box.left)},
          {"ry", std::to_string(box.top)},
          {"rw", std::to_string(box.width)},
          {"rh", std::to_string(box.height)},
          {"readmode", mode}};
}

const QColor kRed(190, 20, 30);
const QColor kBlack(20, 20, 20);
const QColor kWhite(255, 255, 255);

}  // namespace

class ResultBoxStripTest : public QObject {
  Q_OBJECT

 private slots:
  // Either pair of opposite corners, in either order, gives the one box with both corners in.
  void boxFromAnyTwoOppositeCorners_data() {
    QTest::addColumn<QPoint>("first");
    QTest::addColumn<QPoint>("second");
    QTest::newRow("top-left, bottom-right") << QPoint(100, 50) << QPoint(219, 105);
    QTest::newRow("bottom-right, top-left") << QPoint(219, 105) << QPoint(100, 50);
    QTest::newRow("top-right, bottom-left") << QPoint(219, 50) << QPoint(100, 105);
    QTest::newRow("bottom-left, top-right") << QPoint(100, 105) << QPoint(219, 50);
  }
  void boxFromAnyTwoOppositeCorners() {
    QFETCH(QPoint, first);
    QFETCH(QPoint, second);
    ResultBoxPick pick;
    pick.Begin();
    using platform::PickInput;
    QVERIFY(!pick.Feed({PickInput::kMove, 5, 5}).finished);
    QVERIFY(!pick.Feed({PickInput::kSkip, 0, 0}).finished);  // no walk here: nothing to skip
    QVERIFY(!pick.Feed({PickInput::kClick, first.x(), first.y()}).finished);
    QVERIFY(pick.HasFirstCorner());
    const ResultBoxPick::Step step = pick.Feed({PickInput::kClick, second.x(), second.y()});
    QVERIFY(step.changed && step.finished && !step.refused);
    QVERIFY(!pick.picking());
    QCOMPARE(pick.box(), (ResultBox{100, 50, 120, 56}));
  }

  // A double click on one spot, or a sliver, is no box; Esc after one corner changes nothing.
  void pickRefusesTinyBoxesAndCancels() {
    using platform::PickInput;
    const ResultBox old{10, 10, 50, 20};
    ResultBoxPick pick(old);
    pick.Begin();
    pick.Feed({PickInput::kClick, 300, 300});
    ResultBoxPick::Step step = pick.Feed({PickInput::kClick, 300, 300});
    QVERIFY(step.finished && step.refused && !step.changed);
    pick.Begin();
    pick.Feed({PickInput::kClick, 300, 300});
    step = pick.Feed({PickInput::kClick, 400, 303});  // 4 pixels high
    QVERIFY(step.refused);
    pick.Begin();
    pick.Feed({PickInput::kClick, 300, 300});
    step = pick.Feed({PickInput::kCancel, 0, 0});
    QVERIFY(step.finished && !step.changed && !step.refused);
    QCOMPARE(pick.box(), old);
    QVERIFY(!pick.CanUndo());
  }

  // Two clicks through the desktop's pick: the box is written at once and shown, the markers
  // outline it, and no click reaches the page.
  void boxPickedByTwoClicks() {
    Tool tool;
    QVERIFY(tool.box().loaded());
    QCOMPARE(tool.box().box_label()->text(), QStringLiteral("Ergebnisfeld: keins"));
    QVERIFY(tool.box().lit_button()->isChecked());
    tool.box().pick_button()->click();
    QVERIFY(tool.desktop.pick.active());
    QVERIFY(!tool.strip().pick_button()->isEnabled());  // one pick at a time
    QVERIFY(tool.strip().hint().text().startsWith(QStringLiteral("Obere linke Ecke")));
    tool.desktop.pick.Click(700, 420);
    tool.UserDoes();
    QVERIFY(tool.desktop.pick.active());
    QVERIFY(tool.strip().hint().text().startsWith(QStringLiteral("Untere rechte Ecke")));
    QVERIFY(tool.store.Get("rx") == "<absent>");  // nothing written after one corner
    tool.desktop.pick.Click(579, 365);            // the corners either way round
    tool.UserDoes();
    QVERIFY(!tool.desktop.pick.active());
    QVERIFY(!tool.strip().hint().isVisible());
    const ResultBox expected{579, 365, 122, 56};
    QCOMPARE(tool.box().box(), expected);
    QCOMPARE(tool.Stored(), expected);
    QCOMPARE(tool.store.Get("readmode"), std::string("<absent>"));  // the choice is the user's
    QCOMPARE(tool.box().box_label()->text(), QStringLiteral("Ergebnisfeld: 579, 365, 122 × 56"));
    QVERIFY(tool.strip().status_label()->text().contains(QStringLiteral("Zahl im Ergebnisfeld")));
    QCOMPARE(tool.strip().overlay().result_box(), std::optional<ResultBox>(expected));
    QVERIFY(tool.strip().pick_button()->isEnabled());
    QVERIFY(tool.desktop.Clicks().empty());
    QCOMPARE(tool.window->state().fields, FieldTable{});  // no point changed
    QVERIFY(tool.reporter.texts.isEmpty());
  }

  // F4 outlines the box just outside it, in the overlay window and on a desktop's own overlay
  // alike; the box itself stays the page's, so that the live reading sees the page.
  void markersOutlineTheBox_data() {
    QTest::addColumn<bool>("onDesktop");
    QTest::newRow("window") << false;
    QTest::newRow("desktop's overlay") << true;
  }
  void markersOutlineTheBox() {
    QFETCH(bool, onDesktop);
    const ResultBox box{600, 400, 120, 56};
    Tool tool(BoxValues(box));
    tool.desktop.offers_overlay = onDesktop;
    PointOverlay& overlay = tool.strip().overlay();
    QCOMPARE(overlay.result_box(), std::optional<ResultBox>(box));
    tool.Key(Qt::Key_F4);
    QVERIFY(overlay.shown());
    QCOMPARE(overlay.onDesktop(), onDesktop);
    const auto framed = [&](int x, int y) {
      if (onDesktop) return tool.desktop.overlay.Pixel(x, y) == PointOverlay::BoxColour().rgba();
      return overlay.mask().contains(overlay.mapFromGlobal(QPoint(x, y)));
    };
    for (const QPoint& p : {QPoint(596, 430), QPoint(723, 430), QPoint(650, 396), QPoint(650, 459)})
      QVERIFY2(framed(p.x(), p.y()), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint& p : {QPoint(600, 400), QPoint(660, 428), QPoint(719, 455), QPoint(590, 430)})
      QVERIFY2(!framed(p.x(), p.y()), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));

    // A new box moves the frame; undone, it is back round the old one.
    tool.PickBox(10, 20, 130, 80);
    QVERIFY(framed(6, 50));
    QVERIFY(!framed(596, 430));
    tool.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(overlay.result_box(), std::optional<ResultBox>(box));
    QVERIFY(framed(596, 430));
    QVERIFY(tool.reporter.texts.isEmpty());
  }

  // Esc (the pick's cancel) after the first corner leaves the box and the store as they were.
  void escapeCancelsThePick() {
    const ResultBox old{100, 100, 80, 40};
    Tool tool(BoxValues(old));
    const int writes = tool.store.WriteCount();
    tool.box().pick_button()->click();
    tool.desktop.pick.Click(500, 500);
    tool.desktop.pick.Cancel();
    tool.UserDoes();
    QVERIFY(!tool.desktop.pick.active());
    QVERIFY(!tool.box().picking());
    QCOMPARE(tool.box().box(), old);
    QCOMPARE(tool.store.WriteCount(), writes);
    QCOMPARE(tool.strip().status_label()->text(),
             QStringLiteral("Ergebnisfeld nicht gezeigt, nichts geändert."));
    QVERIFY(!tool.strip().undo_button()->isEnabled());
    QVERIFY(tool.reporter.texts.isEmpty());
  }

  // A pick another program's grab refuses, or a box the store refuses, changes nothing; each
  // says so once.
  void refusedPickOrWriteChangesNothing() {
    const ResultBox old{100, 100, 80, 40};
    Tool tool(BoxValues(old));
    tool.desktop.pick.refuse = true;
    tool.box().pick_button()->click();
    QVERIFY(!tool.box().picking());
    QCOMPARE(tool.reporter.texts, QStringList{QString::fromUtf8(kPointerHeldElsewhere)});
    QVERIFY(tool.box().pick_button()->isEnabled());
    tool.desktop.pick.refuse = false;

    tool.store.fail_writes = true;
    tool.PickBox(10, 20, 130, 80);
    QCOMPARE(tool.reporter.texts.size(), 2);
    QCOMPARE(tool.box().box(), old);
    QCOMPARE(tool.box().box_label()->text(), QStringLiteral("Ergebnisfeld: 100, 100, 80 × 40"));
    QVERIFY(!tool.strip().undo_button()->isEnabled());
    tool.store.fail_writes = false;
    tool.PickBox(10, 20, 130, 80);
    QCOMPARE(tool.Stored(), (ResultBox{10, 20, 121, 61}));
  }

  // A pick that fails gives the pointer back and says so once, not at every poll.
  void failingPickEndsAndSaysSoOnce() {
    Tool<DesktopWithFailingPick> tool(BoxValues({100, 100, 80, 40}));
    tool.box().pick_button()->click();
    QTRY_VERIFY(!tool.box().picking());
    QTest::qWait(100);
    QCOMPARE(tool.reporter.texts, QStringList{QStringLiteral("pick lost")});
    QCOMPARE(tool.desktop.ends, 1);
    QVERIFY(tool.box().pick_button()->isEnabled());
    QVERIFY(!tool.strip().hint().isVisible());
    QCOMPARE(tool.box().box(), (ResultBox{100, 100, 80, 40}));
  }

  // Ctrl+Z takes back the box, and then the point pick before it: newest first.
  void undoGoesBackThroughBoxAndPoints() {
    const ResultBox old{100, 100, 80, 40};
    Tool tool(BoxValues(old));
    tool.window->field_button(17)->click();
    tool.Settle();
    tool.Key(Qt::Key_F2);
    tool.desktop.pick.Click(300, 200);
    tool.UserDoes();
    QCOMPARE(tool.window->state().fields[17], (FieldPoint{300, 200}));
    tool.PickBox(10, 20, 130, 80);
    QCOMPARE(tool.Stored(), (ResultBox{10, 20, 121, 61}));

    tool.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(tool.box().box(), old);
    QCOMPARE(tool.Stored(), old);
    QCOMPARE(tool.strip().overlay().result_box(), std::optional<ResultBox>(old));
    QCOMPARE(tool.window->state().fields[17], (FieldPoint{300, 200}));
    QVERIFY(tool.strip().undo_button()->isEnabled());
    tool.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(tool.window->state().fields[17], FieldPoint{});
    QCOMPARE(tool.box().box(), old);
    QVERIFY(!tool.strip().undo_button()->isEnabled());

    // A point picked after the box is undone first.
    tool.PickBox(10, 20, 130, 80);
    tool.Key(Qt::Key_F2);
    tool.desktop.pick.Click(310, 210);
    tool.UserDoes();
    tool.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(tool.window->state().fields[17], FieldPoint{});
    QCOMPARE(tool.Stored(), (ResultBox{10, 20, 121, 61}));
    tool.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(tool.Stored(), old);
    QVERIFY(tool.reporter.texts.isEmpty());
  }

  // The choice shows what the store holds and writes readmode at once.
  void readingWayChoiceWritesReadmode() {
    Tool shown(BoxValues({1, 1, 50, 20}, "text"));
    QVERIFY(shown.box().text_button()->isChecked());
    Tool other(BoxValues({1, 1, 50, 20}, "anything"));
    QVERIFY(other.box().lit_button()->isChecked());

    Tool tool;
    tool.box().text_button()->click();
    QCOMPARE(tool.store.Get("readmode"), std::string("text"));
    tool.box().lit_button()->click();
    QCOMPARE(tool.store.Get("readmode"), std::string("lit"));
    QVERIFY(tool.box().lit_button()->isChecked());

    // A refused write leaves the choice showing what the reader will find, with one error box.
    tool.store.fail_writes = true;
    tool.box().text_button()->click();
    QVERIFY(tool.box().lit_button()->isChecked());
    QCOMPARE(tool.reporter.texts.size(), 1);
  }

  // With a box set, the strip reads it as the reader would, twice a second, and says why when
  // it reads nothing.
  void liveReadingOfTheBox() {
    const ResultBox box{600, 400, 120, 56};
    Tool tool(BoxValues(box));
    testing::PaintResultBox(tool.desktop, box, QStringLiteral("17"), kBlack, kWhite);
    QTRY_COMPARE(tool.box().reading_label()->text(), QStringLiteral("liest: 17 schwarz"));
    testing::PaintResultBox(tool.desktop, box, QStringLiteral("???"), QColor(95, 95, 105), kWhite);
    QTRY_COMPARE(tool.box().reading_label()->text(), QStringLiteral("keine Zahl"));
    testing::PaintResultBox(tool.desktop, box, QStringLiteral("17"), kRed, kWhite);  // 17 is black
    QTRY_COMPARE(tool.box().reading_label()->text(), QStringLiteral("Farbe passt nicht"));
    testing::PaintResultBox(tool.desktop, box, QStringLiteral("32"), kRed, kWhite);
    QTRY_COMPARE(tool.box().reading_label()->text(), QStringLiteral("liest: 32 rot"));

    // A new box is read at once; no box, no reading.
    testing::PaintResultBox(tool.desktop, {100, 100, 120, 56}, QStringLiteral("5"), kRed, kWhite);
    tool.PickBox(100, 100, 219, 155);
    QCOMPARE(tool.box().reading_label()->text(), QStringLiteral("liest: 5 rot"));
    QVERIFY(tool.reporter.texts.isEmpty());
  }

  // Without its language data the reader cannot start: the strip says why in its line, once
  // for all, and no error box comes up every half second.
  void readerThatCannotStartIsNamedInTheLine() {
    QTemporaryDir empty;
    qputenv("TESSDATA_PREFIX", empty.path().toLocal8Bit());
    Tool tool(BoxValues({600, 400, 120, 56}));
    qunsetenv("TESSDATA_PREFIX");
    QVERIFY(tool.box().reading_label()->text().contains(empty.path()));
    QTest::qWait(1200);
    QVERIFY(tool.box().reading_label()->text().contains(empty.path()));
    QVERIFY(tool.reporter.texts.isEmpty());
  }

  // Where the desktop has no pick (GNOME), the arrow keys move the pointer from corner to corner
  // and Enter takes each; Esc cancels. No key reaches the tool's own shortcuts meanwhile.
  void keyboardPickWithoutAPick() {
    Tool<DesktopWithoutPick> tool(BoxValues({200, 100, 50, 20}));
    const auto cursor = [&tool] {
      std::int32_t x = -1, y = -1;
      tool.desktop.GetCursorPos(x, y);
      return QPoint(x, y);
    };
    tool.box().pick_button()->click();
    QVERIFY(tool.box().picking());
    QCOMPARE(cursor(), QPoint(200, 100));  // the pointer starts at the box's corner
    QVERIFY(tool.strip().hint().text().contains(QStringLiteral("Pfeiltasten")));
    tool.Key(Qt::Key_Left, Qt::ShiftModifier);
    tool.Key(Qt::Key_Up);
    QCOMPARE(cursor(), QPoint(190, 99));
    tool.Key(Qt::Key_F2);  // taken by the pick, not a point pick
    tool.Key(Qt::Key_Return);
    QTRY_COMPARE(cursor(), QPoint(249, 119));  // on to the old box's far corner
    QVERIFY(tool.box().picking());
    tool.Key(Qt::Key_Right);
    tool.Key(Qt::Key_S);
    tool.Key(Qt::Key_Down, Qt::ShiftModifier);
    tool.Key(Qt::Key_Return);
    QTRY_VERIFY(!tool.box().picking());
    QCOMPARE(tool.Stored(), (ResultBox{190, 99, 62, 31}));
    QVERIFY(tool.desktop.Clicks().empty());
    QVERIFY(!tool.strip().calibration().picking());

    tool.box().pick_button()->click();
    tool.Key(Qt::Key_Return);
    tool.Key(Qt::Key_Escape);
    QTRY_VERIFY(!tool.box().picking());
    QCOMPARE(tool.Stored(), (ResultBox{190, 99, 62, 31}));
    tool.Key(Qt::Key_Z, Qt::ControlModifier);  // the keys are the tool's again
    QCOMPARE(tool.Stored(), (ResultBox{200, 100, 50, 20}));
    QVERIFY(tool.reporter.texts.isEmpty());
  }
};

}  // namespace velmor::setup

QTEST_MAIN(velmor::setup::ResultBoxStripTest)
#include "ResultBoxStripTest.moc"
