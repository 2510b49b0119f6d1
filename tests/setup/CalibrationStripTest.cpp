#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <map>
#include <memory>

#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeSettingsStore.h"
#include "setup/SetupWindow.h"
#include "ui/ErrorGuard.h"

namespace velmor::setup {
namespace {

using Kind = Marker::Kind;

// The setup tool on a fake desktop, shown and active so that its keys work.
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
  void Select(int field) {
    window->field_button(field)->click();
    Settle();
  }
  // A key pressed in the setup window (the overlay and the boxes may have taken the focus).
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
  FieldTable Fields() const { return window->state().fields; }
  FieldPoint Stored(int field) {
    return {std::stoi(store.values["x" + std::to_string(field)]),
            std::stoi(store.values["y" + std::to_string(field)])};
  }
  // Answers the next modal question with a key, as the user would.
  static void AnswerNextBoxWith(Qt::Key key) {
    QTimer::singleShot(0, [key] {
      QWidget* box = QApplication::activeModalWidget();
      if (box != nullptr) QTest::keyClick(box, key);
    });
  }

  platform::FakeSettingsStore store;
  platform::FakeDesktop desktop;
  RecordingReporter reporter;
  QTemporaryDir folder;
  std::unique_ptr<SetupWindow> window;
};

std::map<std::string, std::string> Points(std::initializer_list<std::pair<int, FieldPoint>> list) {
  std::map<std::string, std::string> values;
  for (const auto& [field, point] : list) {
    values["x" + std::to_string(field)] = std::to_string(point.x);
    values["y" + std::to_string(field)] = std::to_string(point.y);
  }
  return values;
}

// The practice table's corner numbers: 1 (68, 188), 3 (68, 108), 34 (508, 188), 36 (508, 108).
const std::pair<int, FieldPoint> kCorners[] = {
    {1, {68, 188}}, {3, {68, 108}}, {34, {508, 188}}, {36, {508, 108}}};

}  // namespace

class CalibrationStripTest : public QObject {
  Q_OBJECT

 private slots:
  void stripStandsBesideTheOriginalLayout() {
    Tool tool;
    const QRect original(0, 0, 241, 776);
    for (QWidget* child : tool.window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child == &tool.strip()) continue;
      QVERIFY2(original.contains(child->geometry()), qPrintable(child->objectName()));
    }
    QVERIFY(!original.intersects(tool.strip().geometry()));
    QVERIFY(QRect(QPoint(), tool.window->size()).contains(tool.strip().geometry()));
    QCOMPARE(tool.strip().title(), QStringLiteral("Kalibrieren"));
    for (QWidget* control : {static_cast<QWidget*>(tool.strip().pick_button()),
                             static_cast<QWidget*>(tool.strip().fill_button()),
                             static_cast<QWidget*>(tool.strip().undo_button())}) {
      QVERIFY(tool.strip().rect().contains(control->geometry()));
    }
    // Nothing to fill or undo yet.
    QVERIFY(!tool.strip().fill_button()->isEnabled());
    QVERIFY(!tool.strip().undo_button()->isEnabled());
  }

  void pickSetsTheActiveFieldAndNothingElse() {
    Tool tool(Points({{5, {10, 20}}, {17, {30, 40}}}));
    tool.desktop.FillRect(790, 590, 20, 20, 0x0000FF);  // red there
    tool.Select(17);
    const FieldTable before = tool.Fields();
    const int passes = tool.store.WritesOf("x0");
    QVERIFY(!tool.window->adjust_box()->isChecked());  // works without "Einstellen"

    tool.Key(Qt::Key_F2);
    QVERIFY(tool.desktop.pick.active());
    QVERIFY(tool.strip().hint().isVisible());
    QCOMPARE(tool.strip().hint().text(), QStringLiteral("Feld 17 anklicken, Esc bricht ab"));
    tool.desktop.pick.Move(100, 80);
    tool.UserDoes();
    QCOMPARE(tool.Fields(), before);  // moving sets nothing
    QVERIFY(tool.strip().hint().geometry().contains(QPoint(120, 100)));

    tool.desktop.pick.Click(800, 600);
    tool.UserDoes();
    QVERIFY(!tool.desktop.pick.active());
    QVERIFY(!tool.strip().hint().isVisible());
    FieldTable expected = before;
    expected[17] = {800, 600};
    QCOMPARE(tool.Fields(), expected);
    QTRY_COMPARE(tool.store.WritesOf("x0"), passes + 1);
    QCOMPARE(tool.Stored(17), (FieldPoint{800, 600}));
    QCOMPARE(tool.Stored(5), (FieldPoint{10, 20}));
    QCOMPARE(tool.window->red_value()->text(), QStringLiteral("255"));  // the colour at the pick
    QCOMPARE(tool.window->green_value()->text(), QStringLiteral("0"));
    QCOMPARE(tool.window->state().selected_field, 17);
    QVERIFY(tool.desktop.Clicks().empty());  // the click never reached the desktop
    QCOMPARE(tool.strip().point_label()->text(), QStringLiteral("Punkt von 17: 800, 600"));
    QVERIFY(tool.reporter.texts.isEmpty());
  }

  void escapeOrRightClickChangesNothing() {
    Tool tool(Points({{17, {30, 40}}}));
    tool.Select(17);
    const FieldTable before = tool.Fields();
    const int passes = tool.store.WritesOf("x0");
    const QString colour = tool.window->red_value()->text();

    tool.strip().pick_button()->click();
    tool.Settle();
    QVERIFY(tool.desktop.pick.active());
    tool.desktop.pick.Cancel();
    tool.UserDoes();
    QVERIFY(!tool.desktop.pick.active());
    QCOMPARE(tool.Fields(), before);
    QCOMPARE(tool.store.WritesOf("x0"), passes);
    QCOMPARE(tool.window->red_value()->text(), colour);
    QVERIFY(!tool.strip().undo_button()->isEnabled());
    QCOMPARE(tool.strip().status_label()->text(),
             QStringLiteral("Zeigen abgebrochen, nichts geändert."));
    // The space bar skips only in a walk: a single pick goes on waiting.
    tool.Key(Qt::Key_F2);
    tool.desktop.pick.Skip();
    tool.UserDoes();
    QVERIFY(tool.desktop.pick.active());
    tool.desktop.pick.Cancel();
    tool.UserDoes();
    QCOMPARE(tool.Fields(), before);
  }

  void pickRefusedWhileAnotherProgramHoldsThePointer() {
    Tool tool;
    tool.Select(3);
    tool.desktop.pick.refuse = true;
    tool.Key(Qt::Key_F2);
    QCOMPARE(tool.reporter.texts, QStringList{QString::fromUtf8(setup::kPointerHeldElsewhere)});
    QVERIFY(!tool.desktop.pick.active());
    QVERIFY(!tool.strip().hint().isVisible());
    QVERIFY(!tool.strip().calibration().picking());
    QCOMPARE(tool.Fields(), FieldTable{});
    QCOMPARE(tool.store.WritesOf("x0"), 0);
    QVERIFY(tool.strip().pick_button()->isEnabled());
  }

  void walkGoesInFieldOrderAndSkips() {
    Tool tool(Points({{46, {7, 8}}}));
    tool.Select(44);
    tool.Key(Qt::Key_F2, Qt::ShiftModifier);
    QCOMPARE(tool.strip().hint().text(),
             QStringLiteral("Feld 44 anklicken, Leertaste überspringt, Esc beendet"));
    tool.desktop.pick.Click(100, 101);  // 44
    tool.desktop.pick.Click(102, 103);  // 45
    tool.desktop.pick.Skip();           // 46 stays
    tool.UserDoes();
    QCOMPARE(tool.strip().calibration().PickField(), 47);
    QCOMPARE(tool.window->state().selected_field, 47);  // "Nr:" follows the walk
    QCOMPARE(tool.strip().hint().text(),
             QStringLiteral("Feld 47 anklicken, Leertaste überspringt, Esc beendet"));
    tool.desktop.pick.Click(104, 105);  // 47, the last: the walk ends
    tool.UserDoes();
    QVERIFY(!tool.desktop.pick.active());
    QCOMPARE(tool.Fields()[44], (FieldPoint{100, 101}));
    QCOMPARE(tool.Fields()[45], (FieldPoint{102, 103}));
    QCOMPARE(tool.Fields()[46], (FieldPoint{7, 8}));
    QCOMPARE(tool.Fields()[47], (FieldPoint{104, 105}));
    QCOMPARE(tool.Fields()[43], FieldPoint{});
    QCOMPARE(tool.strip().status_label()->text(),
             QStringLiteral("Durchgang beendet: 3 Felder gesetzt."));
    QTRY_COMPARE(tool.Stored(47), (FieldPoint{104, 105}));
  }

  void walkOfAllFieldsAndEscapeKeepsWhatWasDone() {
    Tool tool;
    tool.strip().walk_box()->setChecked(true);  // the option makes Zeigen a walk
    tool.Select(0);
    tool.strip().pick_button()->click();
    tool.Settle();
    for (int field = 0; field < kFieldCount; ++field) tool.desktop.pick.Click(field + 1, 2 * field);
    tool.UserDoes();
    QVERIFY(!tool.desktop.pick.active());
    for (int field = 0; field < kFieldCount; ++field) {
      QCOMPARE(tool.Fields()[field], (FieldPoint{field + 1, 2 * field}));
    }
    QCOMPARE(tool.strip().status_label()->text(),
             QStringLiteral("Durchgang beendet: 48 Felder gesetzt."));

    // A second walk from 10, ended by Esc after two fields: those two stay.
    const FieldTable before = tool.Fields();
    tool.Select(10);
    tool.Key(Qt::Key_F2);
    tool.desktop.pick.Click(500, 510);
    tool.desktop.pick.Click(520, 530);
    tool.desktop.pick.Cancel();
    tool.UserDoes();
    QVERIFY(!tool.desktop.pick.active());
    FieldTable expected = before;
    expected[10] = {500, 510};
    expected[11] = {520, 530};
    QCOMPARE(tool.Fields(), expected);
    QTRY_COMPARE(tool.Stored(11), (FieldPoint{520, 530}));

    // Undo takes back that walk, not the one before.
    tool.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(tool.Fields(), before);
    QTRY_COMPARE(tool.Stored(11), before[11]);
    QVERIFY(!tool.strip().undo_button()->isEnabled());  // one step only
  }

  void gridFillFromPickedCorners() {
    Tool tool(Points({{0, {28, 148}}, {17, {1, 1}}}));
    for (const auto& [corner, point] : kCorners) {
      tool.Select(corner);
      QVERIFY(!tool.strip().fill_button()->isEnabled());
      tool.Key(Qt::Key_F2);
      tool.desktop.pick.Click(point.x, point.y);
      tool.UserDoes();
    }
    QVERIFY(tool.strip().fill_button()->isEnabled());
    const FieldTable corners = tool.Fields();

    // No: nothing is overwritten.
    Tool::AnswerNextBoxWith(Qt::Key_Escape);
    tool.Key(Qt::Key_F3);
    QCOMPARE(tool.Fields(), corners);

    // Enter answers yes.
    Tool::AnswerNextBoxWith(Qt::Key_Enter);
    tool.Key(Qt::Key_F3);
    for (int number = 1; number <= 36; ++number) {
      const FieldPoint expected{68 + 40 * ((number - 1) / 3), 188 - 40 * ((number - 1) % 3)};
      QCOMPARE(tool.Fields()[number], expected);
    }
    QCOMPARE(tool.Fields()[0], (FieldPoint{28, 148}));  // 0 keeps its own pick
    QTRY_COMPARE(tool.Stored(17), (FieldPoint{268, 148}));
    QVERIFY(tool.reporter.texts.isEmpty());

    // Undo brings back the points of before the fill, corners included as they were.
    tool.strip().undo_button()->click();
    tool.Settle();
    QCOMPARE(tool.Fields(), corners);
    QTRY_COMPARE(tool.Stored(17), (FieldPoint{1, 1}));
  }

  void refusedCornersOverwriteNothing() {
    Tool tool(
        Points({{1, {68, 188}}, {3, {68, 108}}, {34, {508, 188}}, {36, {508, 188}}, {17, {5, 5}}}));
    QVERIFY(tool.strip().fill_button()->isEnabled());
    const int passes = tool.store.WritesOf("x0");
    tool.strip().fill_button()->click();
    tool.Settle();
    QCOMPARE(tool.reporter.texts.size(), 1);
    QVERIFY2(tool.reporter.texts[0].contains(QStringLiteral("Ecke 36")),
             qPrintable(tool.reporter.texts[0]));
    QCOMPARE(tool.Fields()[17], (FieldPoint{5, 5}));
    QCOMPARE(tool.store.WritesOf("x0"), passes);
    QVERIFY(!tool.strip().undo_button()->isEnabled());
  }

  void undoTakesBackOnlyWhatWasNotChangedSince() {
    Tool tool(Points({{2, {50, 60}}, {8, {70, 80}}}));
    tool.Select(2);
    tool.Key(Qt::Key_F2);
    tool.desktop.pick.Click(300, 310);
    tool.UserDoes();
    tool.Select(8);
    tool.Key(Qt::Key_F2);
    tool.desktop.pick.Cancel();  // a cancelled pick leaves the step to undo in place
    tool.UserDoes();
    QVERIFY(tool.strip().undo_button()->isEnabled());
    tool.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(tool.Fields()[2], (FieldPoint{50, 60}));
    QTRY_COMPARE(tool.Stored(2), (FieldPoint{50, 60}));

    tool.Select(2);
    tool.Key(Qt::Key_F2);
    tool.desktop.pick.Click(300, 310);
    tool.UserDoes();
    // Nudged after the pick: the nudge is newer than the pick and stays.
    tool.window->adjust_box()->setChecked(true);
    tool.window->right_button()->click();  // x 301
    tool.Settle();
    tool.Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(tool.Fields()[2], (FieldPoint{301, 310}));
  }

  void overlayShowsEveryPointAndTheLitVerdict() {
    Tool tool(Points({{1, {100, 100}}, {2, {140, 100}}, {17, {65535, 300}}, {45, {200, 500}}}));
    tool.desktop.FillRect(130, 90, 20, 20, 0x00D7FF);  // field 2 shows the lit yellow
    tool.desktop.FillRect(90, 90, 20, 20, 0x1914AF);   // field 1 an idle red
    PointOverlay& overlay = tool.strip().overlay();
    QVERIFY(!overlay.isVisible());
    tool.Key(Qt::Key_F4);
    QVERIFY(tool.strip().overlay_box()->isChecked());
    QVERIFY(overlay.isVisible());
    QVERIFY(overlay.windowFlags() & Qt::WindowTransparentForInput);
    QVERIFY(overlay.windowFlags() & Qt::WindowStaysOnTopHint);
    const ScreenArea area = overlay.area();
    const std::vector<Marker>& markers = overlay.markers();
    QCOMPARE(markers.size(), std::size_t(kFieldCount));
    QCOMPARE(markers[1], (Marker{1, 100, 100, Kind::kNumberDark}));
    QCOMPARE(markers[2], (Marker{2, 140, 100, Kind::kNumberLit}));
    QCOMPARE(markers[45], (Marker{45, 200, 500, Kind::kOther}));
    const int right = area.left + area.width - 1 - kOffScreenInset;
    QCOMPARE(markers[17], (Marker{17, right, 300, Kind::kOffScreen}));
    QCOMPARE(PointOverlay::CaptionOf(markers[17]), QStringLiteral("17 außerhalb"));
    QCOMPARE(PointOverlay::CaptionOf(markers[2]), QStringLiteral("2 leuchtet"));
    // Only markers are shown, and never the point itself.
    QVERIFY(overlay.mask().contains(QPoint(108, 100)));
    QVERIFY(!overlay.mask().contains(QPoint(100, 100)));
    QVERIFY(!overlay.mask().contains(QPoint(120, 140)));

    // A changed point moves its marker; the lit verdict follows the screen.
    tool.Select(1);
    tool.Key(Qt::Key_F2);
    tool.desktop.pick.Click(400, 410);
    tool.UserDoes();
    QCOMPARE(overlay.markers()[1], (Marker{1, 400, 410, Kind::kNumberDark}));
    tool.desktop.FillRect(130, 90, 20, 20, 0x191919);
    QTRY_COMPARE(overlay.markers()[2].kind, Kind::kNumberDark);

    tool.Key(Qt::Key_F4);
    QVERIFY(!overlay.isVisible());
    QVERIFY(!tool.strip().overlay_box()->isChecked());
  }

  // Where the desktop has an overlay of its own (Wayland), the same markers go there as a
  // picture, and the window never shows.
  void overlayOnTheDesktopsOwnOverlay() {
    Tool tool(Points({{1, {100, 100}}, {2, {140, 100}}, {17, {65535, 300}}, {45, {200, 500}}}));
    tool.desktop.offers_overlay = true;
    tool.desktop.FillRect(130, 90, 20, 20, 0x00D7FF);  // field 2 shows the lit yellow
    const platform::FakeScreenOverlay& screen = tool.desktop.overlay;
    PointOverlay& overlay = tool.strip().overlay();
    tool.Key(Qt::Key_F4);
    QVERIFY(tool.strip().overlay_box()->isChecked());
    QVERIFY(overlay.onDesktop());
    QVERIFY(overlay.shown());
    QVERIFY(!overlay.isVisible());
    QVERIFY(screen.shown);
    QCOMPARE(screen.width, 1920);
    QCOMPARE(screen.height, 1080);
    QCOMPARE(overlay.ratio(), 1.0);
    QCOMPARE(overlay.markers()[2], (Marker{2, 140, 100, Kind::kNumberLit}));
    const auto argb = [](Kind kind) { return PointOverlay::ColourOf(kind).rgba(); };
    // Rings in the markers' colours, opaque; the point itself and the page between them open.
    QCOMPARE(screen.Pixel(108, 100), argb(Kind::kNumberDark));
    QCOMPARE(screen.Pixel(92, 100), argb(Kind::kNumberDark));
    QCOMPARE(screen.Pixel(148, 100), argb(Kind::kNumberLit));
    QCOMPARE(screen.Pixel(208, 500), argb(Kind::kOther));
    QCOMPARE(screen.Pixel(100, 100), 0u);
    QCOMPARE(screen.Pixel(140, 100), 0u);
    QCOMPARE(screen.Pixel(120, 140), 0u);
    // The off-screen point's marker just inside the edge; its caption turned inwards.
    const int right = 1920 - 1 - kOffScreenInset;
    QCOMPARE(overlay.markers()[17], (Marker{17, right, 300, Kind::kOffScreen}));
    QCOMPARE(screen.Pixel(right - 8, 300), argb(Kind::kOffScreen));
    // A caption: the marker's colour round black text, above and right of the point.
    bool captionText = false;
    for (int y = 100 - 30; y < 100 - 8; ++y)
      for (int x = 140 + 8; x < 140 + 80; ++x) captionText |= screen.Pixel(x, y) == 0xFF000000u;
    QVERIFY(captionText);

    // A changed point moves its marker; the lit verdict follows the screen.
    const int shows = screen.shows;
    tool.Select(1);
    tool.Key(Qt::Key_F2);
    tool.desktop.pick.Click(400, 410);
    tool.UserDoes();
    QCOMPARE(overlay.markers()[1], (Marker{1, 400, 410, Kind::kNumberDark}));
    QVERIFY(screen.shows > shows);
    QCOMPARE(screen.Pixel(408, 410), argb(Kind::kNumberDark));
    QCOMPARE(screen.Pixel(108, 100), 0u);
    tool.desktop.FillRect(130, 90, 20, 20, 0x191919);
    QTRY_COMPARE(screen.Pixel(148, 100), argb(Kind::kNumberDark));

    // Off and on again: the same markers come back.
    tool.Key(Qt::Key_F4);
    QVERIFY(!screen.shown);
    QVERIFY(!overlay.shown());
    tool.Key(Qt::Key_F4);
    QVERIFY(screen.shown);
    QCOMPARE(screen.Pixel(408, 410), argb(Kind::kNumberDark));
    QVERIFY(!overlay.isVisible());
    QVERIFY(tool.reporter.texts.isEmpty());
  }

  // One overlay refresh with the pointer somewhere: it goes to the banner and back only with
  // probeaway on, over the set numbers, with no pick, walk or button under the user's hand.
  void overlayMovesThePointerOnlyWhenTheReaderWould_data() {
    QTest::addColumn<bool>("probeAway");
    QTest::addColumn<QString>("during");  // what the user is doing at the refresh
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("parks");
    const QPoint overNumbers(420, 410);
    QTest::newRow("probeaway, over the numbers") << true << "" << overNumbers << true;
    QTest::newRow("probeaway off") << false << "" << overNumbers << false;
    QTest::newRow("pick") << true << "pick" << overNumbers << false;
    QTest::newRow("walk") << true << "walk" << overNumbers << false;
    QTest::newRow("button held") << true << "held" << overNumbers << false;
    // Inside the box that the unset numbers at (0, 0) would stretch, far from the set ones.
    QTest::newRow("between unset points") << true << "" << QPoint(200, 200) << false;
  }
  void overlayMovesThePointerOnlyWhenTheReaderWould() {
    QFETCH(bool, probeAway);
    QFETCH(QString, during);
    QFETCH(QPoint, pointer);
    QFETCH(bool, parks);
    auto values = Points({{1, {400, 400}}, {2, {440, 400}}, {36, {800, 480}}, {46, {1000, 60}}});
    values["probeaway"] = probeAway ? "1" : "0";
    Tool tool(values);
    QTRY_VERIFY(tool.window->probe_away()->loaded());
    tool.Key(Qt::Key_F4);
    QVERIFY(tool.strip().overlay().isVisible());
    tool.Select(5);
    if (during == "pick") tool.Key(Qt::Key_F2);
    if (during == "walk") tool.Key(Qt::Key_F2, Qt::ShiftModifier);
    if (during == "held") tool.desktop.LeftButtonDown();
    tool.desktop.SetCursorPos(pointer.x(), pointer.y());
    tool.desktop.ClearEvents();

    tool.strip().Refresh();
    using Event = platform::FakeDesktop::Event;
    std::vector<Event> moves;
    for (const Event& event : tool.desktop.events()) {
      if (event.kind == Event::kMove) moves.push_back(event);
    }
    if (parks) {
      const std::vector<Event> expected{{Event::kMove, 1000, 60},
                                        {Event::kMove, pointer.x(), pointer.y()}};
      QCOMPARE(moves, expected);
    } else {
      QVERIFY(moves.empty());
    }
    QVERIFY(std::ranges::count(tool.desktop.events(), Event::kProbe, &Event::kind) > 0);
    std::int32_t x = 0;
    std::int32_t y = 0;
    tool.desktop.GetCursorPos(x, y);
    QCOMPARE(QPoint(x, y), pointer);
    if (during == "pick" || during == "walk") {
      // The pick's click sets the chosen field's point, not the banner's.
      tool.desktop.pick.Click(pointer.x(), pointer.y());
      tool.desktop.pick.Cancel();
      tool.UserDoes();
      QCOMPARE(tool.Fields()[5], (FieldPoint{420, 410}));
      QCOMPARE(tool.Fields()[46], (FieldPoint{1000, 60}));
    }
  }

  // A hand that moves the pointer while the verdicts are read keeps it where it moved it.
  void overlayLeavesAPointerThatTheUserMoved() {
    auto values = Points({{1, {400, 400}}, {2, {440, 400}}, {46, {1000, 60}}});
    values["probeaway"] = "1";
    Tool tool(values);
    QTRY_VERIFY(tool.window->probe_away()->loaded());
    tool.Key(Qt::Key_F4);
    tool.desktop.SetCursorPos(420, 400);
    bool moved = false;
    tool.desktop.on_read = [&](std::int32_t, std::int32_t, std::uint32_t painted) {
      if (!moved) tool.desktop.SetCursorPos(700, 650);
      moved = true;
      return painted;
    };
    tool.strip().Refresh();
    tool.desktop.on_read = nullptr;
    QVERIFY(moved);
    std::int32_t x = 0;
    std::int32_t y = 0;
    tool.desktop.GetCursorPos(x, y);
    QCOMPARE(QPoint(x, y), QPoint(700, 650));
  }
};

}  // namespace velmor::setup

QTEST_MAIN(velmor::setup::CalibrationStripTest)
#include "CalibrationStripTest.moc"
