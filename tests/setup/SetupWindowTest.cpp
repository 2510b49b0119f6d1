/*
 * Tests the setup window with a fake desktop that records pointer moves, pauses and pixel
 * readings, and with a settings store kept in memory. A helper bundles window, fakes and a
 * temporary folder, and runs the event loop until the first tick has loaded the coordinates. Tests
 * then click real widgets and compare the window state, the recorded events and the stored values.
 * Clicks change the state at once, while the number label, the active field and the store follow
 * in a later tick, so most checks of those come after a settle call.
 */
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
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

using Event = platform::FakeDesktop::Event;
using Values = std::map<std::string, std::string>;

// Builds the two store entries of one field: Point(5, 100, 200) gives x5 = "100" and y5 = "200".
Values Point(int field, int x, int y) {
  return {{"x" + std::to_string(field), std::to_string(x)},
          {"y" + std::to_string(field), std::to_string(y)}};
}
// insert keeps entries that are already there, so on a duplicate name the left side wins.
Values operator+(Values a, const Values& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Red is in the low byte, then green, then blue, which gives 0xDEFFD8. Shifts bind tighter than |,
// so no parentheses are needed.
constexpr std::uint32_t kPaleGreen = 216 | 255 << 8 | 222 << 16;

// With `hover` set, the table lights the spot under the pointer in the pale green of such
// pages.
void LightUnderPointer(platform::FakeDesktop& desktop, const bool& hover) {
  // Both arguments are captured by reference. A test can therefore switch hover on after the
  // window exists, and both objects must outlive the hook.
  desktop.on_read = [&desktop, &hover](std::int32_t x, std::int32_t y, std::uint32_t colour) {
    std::int32_t cx = 0, cy = 0;
    desktop.GetCursorPos(cx, cy);
    // The bounds are inclusive, so a pointer at (100, 200) lights x 90 to 110 and y 190 to 210.
    const bool under_pointer = std::abs(cx - x) <= 10 && std::abs(cy - y) <= 10;
    return hover && under_pointer ? kPaleGreen : colour;
  };
}

// One setup tool on a fake desktop with an in-memory store, after its first tick.
struct Tool {
  // The store is filled and the hook set before the window is built, so its first tick already
  // sees the test's values.
  explicit Tool(Values values = {}) {
    store.values = std::move(values);
    LightUnderPointer(desktop, hover);
    window = std::make_unique<SetupWindow>(store, desktop, reporter, folder.path().toStdString());
    Settle();
  }
  // Lets the pending tick run.
  static void Settle() {
    // Runs several rounds so that events posted during one round are handled too. It is static
    // because some tests build their window without this helper.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  // Settling makes the clicked field the active one, not just the selected one.
  void Select(int field) {
    window->field_button(field)->click();
    Settle();
  }
  // Opens the gate for Pos and the arrows, which do nothing while the first box is unchecked. The
  // step size is set on each call, so a plain call goes back to single steps.
  void Adjust(bool threeSteps = false) {
    window->adjust_box()->setChecked(true);
    window->three_steps_box()->setChecked(threeSteps);
  }
  // Finds a button by object name, and gives null when there is none.
  QPushButton* Button(const QString& name) const { return window->findChild<QPushButton*>(name); }
  FieldPoint Field(int n) const { return window->state().fields[n]; }
  QStringList Colour() const {
    return {window->red_value()->text(), window->green_value()->text(),
            window->blue_value()->text()};
  }
  // The path the window's file buttons use, since the window is given the same folder.
  QString SetupFile() const { return folder.filePath(QStringLiteral("velmor_all.inf")); }

  platform::FakeSettingsStore store;
  platform::FakeDesktop desktop;
  // Read anew at each pixel reading through the hook's reference.
  bool hover = false;
  RecordingReporter reporter;
  QTemporaryDir folder;
  // Declared last so that it is destroyed first, while the store, desktop and reporter it was
  // given still exist. The pointer also lets a test replace the window and keep the fakes.
  std::unique_ptr<SetupWindow> window;
};

}  // namespace

class SetupWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Where the desktop cannot see the pointer (Wayland), the Pos button says what it shows.
  void posButtonTellsWhenThePointerIsOnlyTheOneSetHere() {
    for (const bool knows : {true, false}) {
      platform::FakeSettingsStore store;
      platform::FakeDesktop desktop;
      desktop.knows_pointer = knows;
      RecordingReporter reporter;
      SetupWindow window(store, desktop, reporter, ".");
      // The hint is there exactly when the desktop cannot tell where the pointer is.
      QCOMPARE(window.position_button()->toolTip().isEmpty(), knows);
      QCOMPARE(window.position_button()->toolTip().contains(QStringLiteral("Wayland")), !knows);
    }
  }

  void windowLayoutAndTabOrder() {
    platform::FakeSettingsStore store;
    platform::FakeDesktop desktop;
    RecordingReporter reporter;
    SetupWindow window(store, desktop, reporter, ".");
    QVERIFY(
        window.windowTitle().startsWith(QStringLiteral("Configuration für die Zahlen erkennung")));
    // The original client area at the left, the calibration strip beside it.
    QCOMPARE(window.height(), 776);
    QCOMPARE(window.calibration_strip()->x(), 241);
    QCOMPARE(window.width(), 241 + CalibrationStrip::kWidth + 8);
    // The probeaway box sits among the calibration options, its notice hidden.
    QCOMPARE(window.probe_away()->parentWidget(), window.calibration_strip());
    QVERIFY(window.probe_away()->notice()->isHidden());
    // Equal limits make the window's size fixed.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window.font().pixelSize(), 11);

    // Positions are relative to each control's parent, so the arrow buttons are measured inside
    // the group. The ampersands in the texts mark the accelerator keys and belong to the
    // comparison.
    const struct {
      const char* name;
      QRect geometry;
      const char* text;
    } controls[] = {
        {"ControlsGroup", {24, 592, 121, 177}, "Steuerung"},
        {"AdjustBox", {8, 16, 97, 17}, "Einstellen"},
        {"ThreeStepsBox", {80, 16, 33, 17}, "T"},
        {"UpButton", {36, 64, 41, 25}, "^ &w"},
        {"DownButton", {36, 113, 41, 25}, "v &y"},
        {"LeftButton", {16, 88, 41, 25}, "< &a"},
        {"RightButton", {56, 88, 43, 25}, "> &s"},
        {"PositionButton", {16, 144, 81, 25}, "&Pos"},
        {"LoadButton", {8, 504, 75, 25}, "&Laden"},
        {"SaveButton", {88, 504, 75, 25}, "Sp&eichern"},
        {"Field0", {64, 8, 41, 25}, "0"},
        {"Field1", {16, 40, 41, 25}, "1"},
        {"Field36", {112, 408, 41, 25}, "36"},
        {"Field39", {16, 456, 41, 25}, "R3 (39)"},
        {"Field42", {160, 360, 75, 25}, "D3 (42)"},
        {"Field46", {160, 680, 75, 25}, "&Banner (46)"},
        {"Field47", {160, 640, 75, 25}, "Set&zen 0,5 (47)"},
    };
    for (const auto& c : controls) {
      // A group box is not a QAbstractButton, so the first lookup gives null for ControlsGroup and
      // the second one finds it. Its text is then read as a title.
      auto* control = window.findChild<QAbstractButton*>(QString::fromLatin1(c.name));
      QWidget* widget = control ? static_cast<QWidget*>(control)
                                : window.findChild<QGroupBox*>(QString::fromLatin1(c.name));
      QVERIFY2(widget, c.name);
      QCOMPARE(widget->geometry(), c.geometry);
      QCOMPARE(control ? control->text() : window.controls_group()->title(),
               QString::fromUtf8(c.text));
    }
    QCOMPARE(window.field_number()->text(), QStringLiteral("-----"));
    QCOMPARE(window.field_number()->pos(), QPoint(24, 40));
    QCOMPARE(window.red_value()->pos(), QPoint(48, 536));
    QCOMPARE(window.red_value()->text(), QStringLiteral("00"));
    QVERIFY(window.blank_image()->text().isEmpty() && window.blank_image()->pixmap().isNull());
    QVERIFY(window.next_field_button()->isHidden() && window.previous_field_button()->isHidden());

    int red = 0;
    for (QPushButton* button : window.field_buttons()) {
      // Adds 1 for each button with pure red text. The total alone would not show which ones are
      // red, hence the checks of fields 1 and 4 after it.
      red += button->palette().color(QPalette::ButtonText) == QColor(Qt::red);
    }
    QCOMPARE(red, 19);
    QCOMPARE(window.field_button(1)->palette().color(QPalette::ButtonText), QColor(Qt::red));
    QVERIFY(window.field_button(4)->palette().color(QPalette::ButtonText) != QColor(Qt::red));

    // Tab order: the group first, then the field buttons in creation order, then the file buttons.
    QStringList expected = {"AdjustBox",   "UpButton",       "DownButton",   "LeftButton",
                            "RightButton", "PositionButton", "ThreeStepsBox"};
    // The field buttons: 0, then the numbers row by row from the right (3, 2, 1, 6, 5, 4 ..),
    // then the dozens, the columns, Drehen, Leeren, Setzen 1, Banner and Setzen 0,5.
    expected << "Field0";
    // Rows end at 3, 6 and so on up to 36, each listed downwards. These 36 buttons, field 0 before
    // them and the 11 below make 48.
    for (int top = 3; top <= 36; top += 3) {
      for (int n = top; n > top - 3; --n) expected << QStringLiteral("Field%1").arg(n);
    }
    for (int n : {40, 41, 42, 37, 38, 39, 43, 44, 45, 46, 47}) {
      expected << QStringLiteral("Field%1").arg(n);
    }
    expected << "LoadButton"
             << "SaveButton";
    expected << "PickButton"
             << "WalkBox"
             << "FillButton"
             << "OverlayBox"
             << "UndoButton"
             << "ProbeAwayBox"
             << "ResultBoxButton"
             << "ReadLitButton"
             << "ReadTextButton";
    // isVisible is false for children of a window that is not shown, so without this the chain
    // would stay empty.
    window.show();
    QStringList chain;
    QWidget* widget = window.adjust_box();
    // The focus chain is a ring, so the walk ends when it is back at its start. Hidden buttons and
    // widgets that Tab does not reach are left out.
    do {
      if (widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus))
        chain << widget->objectName();
      widget = widget->nextInFocusChain();
    } while (widget != window.adjust_box());
    QCOMPARE(chain, expected);
  }

  // Qt Test runs the function of the same name once per row, with the columns fetched by name.
  void fieldButtonsShowTheirNumber_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("field");
    QTest::newRow("0") << "Field0" << 0;
    QTest::newRow("1") << "Field1" << 1;
    QTest::newRow("3") << "Field3" << 3;
    QTest::newRow("36") << "Field36" << 36;
    QTest::newRow("R3 (39)") << "Field39" << 39;
    QTest::newRow("D1 (40)") << "Field40" << 40;
    QTest::newRow("Set&zen 0,5 (47)") << "Field47" << 47;
    QTest::newRow("&Banner (46)") << "Field46" << 46;
  }
  void fieldButtonsShowTheirNumber() {
    QFETCH(QString, button);
    QFETCH(int, field);
    Tool tool;
    QCOMPARE(tool.window->field_number()->text(), QStringLiteral("0"));
    tool.Button(button)->click();
    // The selection changes with the click itself. The label and the active field are compared
    // only after the tick.
    QCOMPARE(tool.window->state().selected_field, field);
    tool.Settle();
    QCOMPARE(tool.window->field_number()->text(), QString::number(field));
    QCOMPARE(tool.window->state().active_field, field);
    QVERIFY(tool.desktop.events().empty());  // the pointer stays, nothing is probed
    QCOMPARE(tool.store.WriteCount(), 0);
  }

  void firstTickShowsTheSelection() {
    platform::FakeSettingsStore store;
    platform::FakeDesktop desktop;
    RecordingReporter reporter;
    SetupWindow window(store, desktop, reporter, ".");
    // Until the event loop runs, the label keeps its placeholder and no coordinates are loaded.
    QCOMPARE(window.field_number()->text(), QStringLiteral("-----"));
    QVERIFY(!window.state().coordinates_loaded);
    Tool::Settle();
    QCOMPARE(window.field_number()->text(), QStringLiteral("0"));
    QVERIFY(window.state().coordinates_loaded);
  }

  // Only the hidden buttons reach numbers above 47: shown as they are, no coordinate changes,
  // but the pointer still goes to the current point, is probed, and a write is requested.
  void selectionAboveTheFields() {
    Tool tool(Point(47, 5, 6));
    // One step back from 0 gives 255, so the selection wraps like an unsigned 8-bit number.
    tool.window->previous_field_button()->click();
    tool.Settle();
    QCOMPARE(tool.window->field_number()->text(), QStringLiteral("255"));
    // Leaves 255 again, then goes to 47 by its own button so that one further step reaches 48.
    tool.window->next_field_button()->click();
    tool.Select(47);
    tool.window->next_field_button()->click();
    tool.Settle();
    QCOMPARE(tool.window->field_number()->text(), QStringLiteral("48"));

    tool.Adjust();
    tool.window->up_button()->click();
    tool.Settle();
    // Field 47 is the nearest real field and must not take the move meant for number 48. The
    // current point is still (0, 0) because Pos has not been used, which is why the events below
    // are at the origin.
    QCOMPARE(tool.Field(47), (FieldPoint{5, 6}));
    QCOMPARE(tool.desktop.events(),
             (std::vector<Event>{{Event::kMove, 0, 0}, {Event::kProbe, 0, 0}}));
    QCOMPARE(tool.store.WritesOf("x0"), 1);
    QCOMPARE(tool.store.values["y47"], std::string("6"));

    // The arrow's move has to go, or front() would return it instead of the first event of Pos.
    tool.desktop.ClearEvents();
    tool.window->position_button()
        ->click();  // Pos: the pointer does not move, colour read five times
    tool.Settle();
    QCOMPARE(tool.desktop.events().front(), (Event{Event::kProbe, 0, 0}));
    QCOMPARE(tool.Field(47), (FieldPoint{5, 6}));
  }

  void gateBlocksPosAndArrows() {
    Tool tool(Point(0, 10, 20));
    // The step size box is checked while the adjust box is not, which shows that it does not open
    // the gate by itself.
    tool.window->three_steps_box()->setChecked(true);
    for (QPushButton* button :
         {tool.window->up_button(), tool.window->down_button(), tool.window->left_button(),
          tool.window->right_button(), tool.window->position_button()}) {
      button->click();
    }
    tool.Settle();
    QCOMPARE(tool.Field(0), (FieldPoint{10, 20}));
    QVERIFY(tool.desktop.events().empty());
    // "00" is the label's first text. A black pixel that was really read shows "0", so this also
    // proves that nothing was read.
    QCOMPARE(tool.Colour(), (QStringList{"00", "00", "00"}));
    QVERIFY(!tool.window->state().write_requested);
    QCOMPARE(tool.store.WriteCount(), 0);
  }

  // Coordinates wrap modulo 65536. Up by 3 from 1 gives -2, which becomes 65534, and right by 3
  // from 65534 gives 65537, which becomes 1.
  void arrowsStepAndWrap_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("threeSteps");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("newX");
    QTest::addColumn<int>("newY");
    QTest::newRow("up from 0") << "UpButton" << false << 10 << 0 << 10 << 65535;
    QTest::newRow("up by 3 from 1") << "UpButton" << true << 10 << 1 << 10 << 65534;
    QTest::newRow("down past 65535") << "DownButton" << false << 10 << 65535 << 10 << 0;
    QTest::newRow("down by 3") << "DownButton" << true << 10 << 20 << 10 << 23;
    QTest::newRow("left from 0") << "LeftButton" << false << 0 << 7 << 65535 << 7;
    QTest::newRow("right by 3 past 65535") << "RightButton" << true << 65534 << 7 << 1 << 7;
  }
  void arrowsStepAndWrap() {
    QFETCH(QString, button);
    QFETCH(bool, threeSteps);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, newX);
    QFETCH(int, newY);
    Tool tool(Point(3, x, y));
    tool.Select(3);
    tool.Adjust(threeSteps);
    // An arrow takes only its own axis from the field. Without this Pos, the other coordinate of
    // the current point would still be 0 and the comparison with the whole point would fail.
    tool.window->position_button()->click();  // Pos: current_point is now the field's point
    tool.Settle();
    tool.desktop.ClearEvents();

    tool.Button(button)->click();
    const FieldPoint moved{static_cast<std::uint16_t>(newX), static_cast<std::uint16_t>(newY)};
    QCOMPARE(tool.Field(3), moved);
    QCOMPARE(tool.window->state().current_point, moved);
    // The pointer went there (the screen keeps it on itself) and the colour was read there.
    QCOMPARE(tool.desktop.events().size(), std::size_t{2});
    QCOMPARE(tool.desktop.events()[1], (Event{Event::kProbe, newX, newY}));
    // The fake screen is black here. A single "0" instead of the first "00" shows that the labels
    // were updated.
    QCOMPARE(tool.Colour(), (QStringList{"0", "0", "0"}));
    tool.Settle();
    QCOMPARE(tool.store.values["x3"], std::to_string(newX));
    QCOMPARE(tool.store.values["y3"], std::to_string(newY));
  }

  // A move up or down sets only y of the current point; x stays from the last field.
  void moveKeepsTheOtherCoordinateOfTheCurrentPoint() {
    Tool tool(Point(5, 100, 200) + Point(6, 300, 400));
    tool.Adjust();
    // Pos on field 5 sets the current point to (100, 200), and selecting field 6 afterwards does
    // not change it.
    tool.Select(5);
    tool.window->position_button()->click();
    tool.Select(6);
    tool.desktop.ClearEvents();
    // Field 6's y goes from 400 to 399 and is copied to the current point, whose x stays 100. The
    // right arrow below then brings in field 6's x as 300 + 1.
    tool.window->up_button()->click();
    QCOMPARE(tool.window->state().current_point, (FieldPoint{100, 399}));
    QCOMPARE(tool.desktop.events().front(), (Event{Event::kMove, 100, 399}));
    tool.window->right_button()->click();
    QCOMPARE(tool.window->state().current_point, (FieldPoint{301, 399}));
  }

  void posShowsTheColourAndWritesUnchangedCoordinates() {
    Tool tool(Point(12, 100, 200));
    // Fills x 99 to 101 and y 199 to 201 only. The steps by three land outside it, so the labels
    // show this colour only if the last reading is back at the point.
    tool.desktop.FillRect(99, 199, 3, 3, 0x00FF8040);
    tool.Select(12);
    tool.Adjust(true);
    tool.window->position_button()->click();
    // To the point and read there, then up, down, left and right by three, each followed by the
    // pointer and a reading.
    const std::vector<Event> path = {{Event::kMove, 100, 200}, {Event::kProbe, 100, 200},
                                     {Event::kMove, 100, 197}, {Event::kProbe, 100, 197},
                                     {Event::kMove, 100, 200}, {Event::kProbe, 100, 200},
                                     {Event::kMove, 97, 200},  {Event::kProbe, 97, 200},
                                     {Event::kMove, 100, 200}, {Event::kProbe, 100, 200}};
    // Then the look for a table that lights the field under the pointer (probeaway tests).
    QCOMPARE(std::vector<Event>(tool.desktop.events().begin(),
                                tool.desktop.events().begin() + path.size()),
             path);
    QCOMPARE(tool.Field(12), (FieldPoint{100, 200}));
    QCOMPARE(tool.window->state().current_point, (FieldPoint{100, 200}));
    // The lowest byte is red: 0x40, 0x80 and 0xFF become the label texts 64, 128 and 255.
    QCOMPARE(tool.window->state().last_colour, 0x00FF8040u);
    QCOMPARE(tool.Colour(), (QStringList{"64", "128", "255"}));
    std::int32_t x = 0, y = 0;
    tool.desktop.GetCursorPos(x, y);
    QCOMPARE(QPoint(x, y), QPoint(100, 200));
    QVERIFY(tool.window->state().write_requested);
    tool.Settle();
    // The moves Pos makes end in a single write of the whole table, 48 x and 48 y values. Fields
    // the store did not have are written as 0.
    QCOMPARE(tool.store.WritesOf("x0"), 1);
    QCOMPARE(tool.store.WriteCount(), 96);
    QCOMPARE(tool.store.values["x12"], std::string("100"));
    QCOMPARE(tool.store.values["y47"], std::string("0"));
  }

  void probeAwayBoxShowsAndWritesTheSetting() {
    // Only the exact text "1" counts as on, and a trailing blank already turns it off. Showing the
    // setting must not write it.
    const struct {
      const char* stored;
      bool checked;
    } shown[] = {{"1", true}, {"1 ", false}, {"0", false}, {"", false}};
    for (const auto& c : shown) {
      Tool tool(Values{{"probeaway", c.stored}});
      QCOMPARE(tool.window->probe_away()->box()->isChecked(), c.checked);
      QCOMPARE(tool.store.WriteCount(), 0);
    }

    Tool tool;
    QCheckBox* box = tool.window->probe_away()->box();
    // The label is broken over lines to fit the strip, so line breaks are turned into blanks
    // before comparing.
    QCOMPARE(box->text().replace(QLatin1Char('\n'), QLatin1Char(' ')),
             QStringLiteral("Tisch hebt Feld unter dem Zeiger hervor"));
    box->click();
    QCOMPARE(tool.store.values["probeaway"], std::string("1"));
    box->click();
    QCOMPARE(tool.store.values["probeaway"], std::string("0"));
    QCOMPARE(tool.store.WriteCount(), 2);
    // The setting is "0" at this point, so the click would check the box. As the write fails, the
    // box has to go back to unchecked.
    tool.store.fail_writes = true;
    box->click();
    QCOMPARE(tool.reporter.texts, QStringList{"Failed to set data for 'probeaway'"});
    QVERIFY(!box->isChecked());  // shows what the reader will find
  }

  // The look compares the point with the pointer on it and away from it. The notice is due only if
  // the pointer makes the difference, so a field lit in both readings gives none. With the setting
  // already on, or on a field that is not a number, the look is left out.
  void posNoticesATableThatLightsTheFieldUnderThePointer_data() {
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("fieldLit");  // the winning number, lit with the pointer off it too
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("stored");  // probeaway
    QTest::addColumn<bool>("looks");      // reads the point once more, on and away
    QTest::addColumn<bool>("notice");
    QTest::newRow("hover table") << true << false << 12 << "" << true << true;
    QTest::newRow("hover table, field 0") << true << false << 0 << "0" << true << true;
    QTest::newRow("hover table, winning field") << true << true << 12 << "" << true << false;
    QTest::newRow("plain table") << false << false << 12 << "" << true << false;
    QTest::newRow("plain table, winning field") << false << true << 36 << "" << true << false;
    QTest::newRow("setting already on") << true << false << 12 << "1" << false << false;
    QTest::newRow("not a number field")
        << true << false << kFirstDozenField << "" << false << false;
  }
  void posNoticesATableThatLightsTheFieldUnderThePointer() {
    QFETCH(bool, hover);
    QFETCH(bool, fieldLit);
    QFETCH(int, field);
    QFETCH(QString, stored);
    QFETCH(bool, looks);
    QFETCH(bool, notice);
    // The banner field needs a point as well, since that is where the pointer is parked for the
    // second reading.
    Tool tool(Point(field, 100, 200) + Point(kBannerField, 900, 30) +
              Values{{"probeaway", stored.toStdString()}});
    tool.hover = hover;
    // Covers x 95 to 105 and y 195 to 205, so the field stays lit when the pointer has gone to the
    // banner.
    if (fieldLit) tool.desktop.FillRect(95, 195, 11, 11, 0x00D7FF);
    tool.Select(field);
    tool.Adjust();
    tool.window->position_button()->click();

    // After Pos's own ten moves and readings: the point read after a pause for the table to
    // redraw, with the pointer on it and then on the banner, and the pointer back on the point.
    const std::vector<Event> tail(tool.desktop.events().begin() + 10, tool.desktop.events().end());
    std::vector<Event> look;
    if (looks) {
      look = {{Event::kMove, 100, 200}, {Event::kSleep, 120, 0}, {Event::kProbe, 100, 200},
              {Event::kMove, 900, 30},  {Event::kSleep, 120, 0}, {Event::kProbe, 100, 200},
              {Event::kMove, 100, 200}};
    }
    QCOMPARE(tail, look);
    // The window is never shown here, so isVisible would be false in each row. isVisibleTo tells
    // whether the notice would appear with the window.
    QCOMPARE(tool.window->probe_away()->notice()->isVisibleTo(tool.window.get()), notice);
    // The trip to the banner must not leak into the current point, which later arrow moves build
    // on.
    QCOMPARE(tool.window->state().current_point, (FieldPoint{100, 200}));
    QVERIFY(tool.reporter.texts.isEmpty());
  }

  // The notice is given once; Ja switches the setting on, Nein leaves it off.
  void noticeAnswers() {
    for (bool yes : {true, false}) {
      Tool tool(Point(12, 100, 200) + Point(kBannerField, 900, 30));
      tool.hover = true;
      tool.Select(12);
      tool.Adjust();
      // Taken before the notice appears, to be compared after the answer.
      const int plainHeight = tool.window->height();
      tool.window->position_button()->click();
      ProbeAwayStrip& strip = *tool.window->probe_away();
      QVERIFY(!strip.notice()->isHidden());
      QCOMPARE(strip.notice()->text(),
               QStringLiteral("Dieser Tisch hebt das Feld unter dem Zeiger hervor: Abtasten mit "
                              "Zeiger abseits einschalten?"));

      (yes ? strip.yes_button() : strip.no_button())->click();
      QVERIFY(strip.notice()->isHidden() && strip.yes_button()->isHidden());
      QCOMPARE(tool.window->height(), plainHeight);  // the window never grows
      QCOMPARE(strip.box()->isChecked(), yes);
      // Nein must not write "0" either: the entry stays absent, which the placeholder text makes
      // comparable.
      const auto stored = tool.store.values.find("probeaway");
      QCOMPARE(stored == tool.store.values.end() ? std::string("<absent>") : stored->second,
               yes ? std::string("1") : std::string("<absent>"));

      tool.desktop.ClearEvents();
      tool.window->position_button()->click();
      // Ten events are Pos's own five moves and five readings. After Ja the setting rules out
      // another look, and after Nein the question has already been asked.
      QCOMPARE(tool.desktop.events().size(), std::size_t{10});  // no second look
      QVERIFY(strip.notice()->isHidden());
    }
  }

  // A pick on a number field takes the same look, once the pick has let the pointer go.
  void pickNoticesATableThatLightsTheFieldUnderThePointer() {
    // The first dozen field is the counterpart: it is picked in the same way but is not a number
    // field, so no notice may come.
    for (int field : {12, kFirstDozenField}) {
      Tool tool(Point(kBannerField, 900, 30));
      tool.hover = true;
      tool.Select(field);
      tool.desktop.SetCursorPos(640, 480);  // where the user's pointer rests after the pick
      tool.window->calibration_strip()->StartPick(false);
      tool.desktop.pick.Click(100, 200);
      // The pick ends through the event loop, so the notice is awaited only after the pointer has
      // been released.
      QTRY_VERIFY(!tool.desktop.pick.active());
      if (field < kNumberFieldCount) {
        QTRY_VERIFY(!tool.window->probe_away()->notice()->isHidden());
        // The look is over: the pointer is back where it was, not on the picked number.
        std::int32_t x = 0;
        std::int32_t y = 0;
        QVERIFY(tool.desktop.GetCursorPos(x, y));
        QCOMPARE(x, 640);
        QCOMPARE(y, 480);
      } else {
        // There is no event that marks a notice not coming, so a short wait gives a wrong one time
        // to appear.
        QTest::qWait(50);
        QVERIFY(tool.window->probe_away()->notice()->isHidden());
      }
      QVERIFY(tool.reporter.texts.isEmpty());
    }
  }

  // The overlay's lit verdicts are the reader's: with probeaway read with the pointer on the
  // banner spot, after which it comes back; without, read where the pointer is, not moving it.
  void overlayReadsWithThePointerAway() {
    for (const bool probeAway : {true, false}) {
      Tool tool(Point(12, 100, 200) + Point(kBannerField, 900, 30) +
                Values{{"probeaway", probeAway ? "1" : "0"}});
      tool.hover = true;
      // Puts the pointer on field 12, which the hook then lights. The events are cleared next so
      // that this placing does not count as a move by the overlay.
      tool.desktop.SetCursorPos(100, 200);
      tool.desktop.ClearEvents();
      tool.window->calibration_strip()->ShowPoints(true);
      // With the pointer parked on the banner, field 12 reads dark. With the pointer left on it,
      // the hover colour makes it look lit.
      QCOMPARE(tool.window->calibration_strip()->overlay().markers().at(12).kind,
               probeAway ? Marker::Kind::kNumberDark : Marker::Kind::kNumberLit);
      std::int32_t x = 0, y = 0;
      QVERIFY(tool.desktop.GetCursorPos(x, y));
      QCOMPARE(QPoint(x, y), QPoint(100, 200));
      // Counts only moves, through the projection on kind, because readings are recorded in both
      // cases.
      const bool moved =
          std::ranges::count(tool.desktop.events(), platform::FakeDesktop::Event::kMove,
                             &platform::FakeDesktop::Event::kind) > 0;
      QCOMPARE(moved, probeAway);
      tool.window->calibration_strip()->ShowPoints(false);
      QVERIFY(tool.reporter.texts.isEmpty());
    }
  }

  void clicksBeforeATickFoldIntoOneWrite() {
    Tool tool(Point(0, 50, 50));
    tool.Adjust();
    // Three steps up from 50 give 47. The store sees only the final value, since the write waits
    // for the tick.
    for (int i = 0; i < 3; ++i) tool.window->up_button()->click();
    tool.Settle();
    QCOMPARE(tool.store.WritesOf("x0"), 1);
    QCOMPARE(tool.store.values["y0"], std::string("47"));
    tool.Settle();
    QCOMPARE(tool.store.WritesOf("x0"), 1);  // nothing more without a new move
  }

  void firstReadFromTheStore() {
    std::vector<std::string> allNames;  // x0 .. x47, then y0 .. y47
    for (const char* axis : {"x", "y"}) {
      for (int n = 0; n < kFieldCount; ++n) allNames.push_back(axis + std::to_string(n));
    }
    // Read once after the coordinates, in this order, but not written along with them.
    const std::vector<std::string> options = {"probeaway",  // for its check box
                                                            // the reading way and the box
                                              "readmode", "rx", "ry", "rw", "rh", "rend"};
    allNames.insert(allNames.end(), options.begin(), options.end());
    Tool empty;
    QCOMPARE(empty.window->state().fields, FieldTable{});
    QCOMPARE(empty.store.reads, allNames);  // read once, in this order
    // From here the list holds just the 96 coordinate names, which are all that a move writes.
    allNames.resize(allNames.size() - options.size());
    QCOMPARE(empty.store.WriteCount(), 0);  // nothing is written until the first move
    empty.Adjust();
    empty.window->right_button()->click();
    empty.Settle();
    QCOMPARE(empty.store.WrittenNames(), allNames);
    // The move and its write must not cause another read of the store.
    QCOMPARE(empty.store.reads.size(), allNames.size() + options.size());
    QCOMPARE(empty.store.values["x0"], std::string("1"));
    QCOMPARE(empty.store.values["y47"], std::string("0"));

    // Stored numbers are cut to 16 bits: -5 becomes 65531 and 70000 becomes 70000 - 65536 = 4464.
    // In " 12abc" the leading blank is skipped and reading stops at the first letter.
    Tool filled(Point(9, -5, 70000) + Values{{"x10", " 12abc"}});
    QCOMPARE(filled.Field(9), (FieldPoint{65531, 4464}));
    QCOMPARE(filled.Field(10).x, 12);
    QCOMPARE(filled.store.WriteCount(), 0);
    filled.Adjust();
    // Pos is pressed for field 0, yet the whole table is written, so the converted values replace
    // the raw texts of fields 9 and 10.
    filled.window->position_button()->click();
    filled.Settle();
    QCOMPARE(filled.store.values["x9"], std::string("65531"));
    QCOMPARE(filled.store.values["y9"], std::string("4464"));
    QCOMPARE(filled.store.values["x10"], std::string("12"));
  }

  // The store refusing a write: retried until it works, one error box per streak of failures.
  void refusedWriteIsRetriedAndShownOncePerStreak() {
    Tool tool;
    tool.Adjust();
    tool.store.fail_writes = true;
    // Moves y0 from 0 to 65535, but the store refuses it. The move stays in the window's table and
    // the request stays open.
    tool.window->up_button()->click();
    tool.Settle();
    QCOMPARE(tool.reporter.texts, QStringList{"Failed to set data for 'x0'"});
    tool.window->up_button()->click();  // a move during the streak retries at once, still one box
    tool.Settle();
    // Long enough for timed retries to happen while the store still refuses, which must not add a
    // second error.
    QTest::qWait(1200);  // retries keep failing quietly
    QCOMPARE(tool.reporter.texts.size(), 1);
    QVERIFY(tool.window->state().write_requested);

    tool.store.fail_writes = false;
    // Refused writes do not count, so the first success makes this 1. It carries the latest value,
    // 65534 after two steps up from 0, not the one first refused.
    QTRY_COMPARE_WITH_TIMEOUT(tool.store.WritesOf("x0"), 1, 5000);  // retried without a new click
    QCOMPARE(tool.store.values["y0"], std::string("65534"));
    QVERIFY(!tool.window->state().write_requested);

    // The success above ended the streak, so this failure counts as the first of a new one.
    tool.store.fail_writes = true;  // a new streak is reported again
    tool.window->down_button()->click();
    tool.Settle();
    QCOMPARE(tool.reporter.texts.size(), 2);
  }

  // The movement keys work with and without Alt, while field buttons need Alt. Pos steps out and
  // back, so it leaves field 2 at (10, 10).
  void acceleratorKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<int>("field");  // selected afterwards
    QTest::addColumn<int>("x");      // of field 2 afterwards (starts at 10, 10)
    QTest::addColumn<int>("y");
    QTest::newRow("w") << int(Qt::Key_W) << false << 2 << 10 << 9;
    QTest::newRow("Alt+W") << int(Qt::Key_W) << true << 2 << 10 << 9;
    QTest::newRow("y") << int(Qt::Key_Y) << false << 2 << 10 << 11;
    QTest::newRow("a") << int(Qt::Key_A) << false << 2 << 9 << 10;
    QTest::newRow("Alt+S") << int(Qt::Key_S) << true << 2 << 11 << 10;
    QTest::newRow("p (Pos)") << int(Qt::Key_P) << false << 2 << 10 << 10;
    QTest::newRow("Alt+E: L&eeren, not Sp&eichern")
        << int(Qt::Key_E) << true << kClearField << 10 << 10;
    QTest::newRow("e without Alt") << int(Qt::Key_E) << false << 2 << 10 << 10;
    QTest::newRow("Alt+D") << int(Qt::Key_D) << true << kSpinField << 10 << 10;
    QTest::newRow("Alt+T") << int(Qt::Key_T) << true << kChipOneField << 10 << 10;
    QTest::newRow("Alt+B") << int(Qt::Key_B) << true << kBannerField << 10 << 10;
    QTest::newRow("Alt+Z") << int(Qt::Key_Z) << true << kChipHalfField << 10 << 10;
    QTest::newRow("Alt++ (hidden)") << int(Qt::Key_Plus) << true << 2 << 10 << 10;
  }
  void acceleratorKeys() {
    QFETCH(int, key);
    QFETCH(bool, alt);
    QFETCH(int, field);
    QFETCH(int, x);
    QFETCH(int, y);
    Tool tool(Point(2, 10, 10));
    tool.Select(2);
    tool.Adjust();
    // Focus and accelerator keys need a shown window.
    tool.window->show();
    // Focus sits on a button that no row expects to be selected, so a key that merely pressed the
    // focused button would show as field 7.
    tool.window->field_button(7)->setFocus();
    QTest::keyClick(tool.window->field_button(7), static_cast<Qt::Key>(key),
                    alt ? Qt::AltModifier : Qt::NoModifier);
    QCOMPARE(tool.window->state().selected_field, field);
    QCOMPARE(tool.Field(2), (FieldPoint{std::uint16_t(x), std::uint16_t(y)}));
    // Alt+E occurs in two captions. No file may appear, which shows that the save button was not
    // the one triggered.
    QVERIFY(!QFile::exists(tool.SetupFile()));
  }

  void setupFileThroughTheButtons() {
    Tool tool(Point(0, 1, 2) + Point(47, 65535, 1030));
    tool.window->save_button()->click();
    QVERIFY(tool.reporter.texts.isEmpty());
    QVERIFY(QFile::exists(tool.SetupFile()));

    // Changes after the save are undone by the load, which reaches the store only with a move.
    tool.Adjust();
    // x of field 0 goes from 1 to 2 and is stored, so window and store both differ from the saved
    // file.
    tool.window->right_button()->click();
    tool.Settle();
    const int writes = tool.store.WriteCount();
    tool.window->load_button()->click();
    QCOMPARE(tool.Field(0), (FieldPoint{1, 2}));
    QCOMPARE(tool.Field(47), (FieldPoint{65535, 1030}));
    // Loading fills the table but asks for no write, so the store keeps 2 until the next move.
    QVERIFY(!tool.window->state().write_requested);
    tool.Settle();
    QCOMPARE(tool.store.WriteCount(), writes);
    QCOMPARE(tool.store.values["x0"], std::string("2"));
    // Pos requests a write even though it changes no coordinate, and this brings the loaded 1 into
    // the store.
    tool.window->position_button()->click();
    tool.Settle();
    QCOMPARE(tool.store.values["x0"], std::string("1"));
  }

  void setupFileErrorsKeepTheCoordinates() {
    Tool tool(Point(4, 44, 45));
    // The temporary folder is still empty, so the load fails and the table must stay as the store
    // gave it.
    tool.window->load_button()->click();
    QCOMPARE(tool.reporter.texts, QStringList{"Datei nicht vorhanden."});
    QCOMPARE(tool.Field(4), (FieldPoint{44, 45}));

    Tool elsewhere(Point(4, 44, 45));
    // A second window on the same fakes, with a folder that does not exist. It has to settle again
    // because it loads its coordinates in its own first tick.
    elsewhere.window = std::make_unique<SetupWindow>(elsewhere.store, elsewhere.desktop,
                                                     elsewhere.reporter, "/nonexistent/folder");
    elsewhere.Settle();
    elsewhere.window->save_button()->click();
    QCOMPARE(elsewhere.reporter.texts, QStringList{"Path not found"});
    QCOMPARE(elsewhere.Field(4), (FieldPoint{44, 45}));
    // A failed save must not touch the store either.
    QCOMPARE(elsewhere.store.WriteCount(), 0);
  }
};

}  // namespace velmor::setup

// Supplies main with a QApplication, which the widgets and the event loop calls above need.
QTEST_MAIN(velmor::setup::SetupWindowTest)
#include "SetupWindowTest.moc"
