/*
 * Drives the reader's window against fake desktop, settings, process and stop inputs, and checks
 * what a user or a calling program would notice: texts, geometry, timer paces, published settings,
 * pictures on disk and exit codes. A test seeds the settings and lights a field first, then builds
 * the window, which starts its timers while being constructed. Those timers fire only once the
 * test lets the event loop run, so anything the first tick must find, such as a stop key or a box
 * reading, is attached between construction and the first wait.
 */
#include <QApplication>
#include <QPropertyNotifier>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "base/SuiteError.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeGlobalKey.h"
#include "platform/fake/FakeProcesses.h"
#include "platform/fake/FakeSettingsStore.h"
#include "platform/fake/FakeStopInbox.h"
#include "reader/ReaderWindow.h"
#include "shared/ReaderContract.h"

namespace velmor::reader {

namespace fs = std::filesystem;
using platform::FakeDesktop;
using platform::FakeProcesses;
using platform::FakeSettingsStore;

namespace {

// Fast timings: the scan logic does not depend on the intervals.
using std::chrono::milliseconds;
// The four values differ so that a timer's interval alone tells which pace is in force: 3 means
// watching for the stop request, 5 means idle. The pace of the text way is left at its default
// here.
const ReaderTimings kFast{.fast = milliseconds(1),
                          .step = milliseconds(2),
                          .stop_poll = milliseconds(3),
                          .idle = milliseconds(5)};

// Works on its own copy, so kFast keeps the default text pace while kFastText differs from it in
// that one value.
ReaderTimings WithTextStep(ReaderTimings timings) {
  timings.text_step = milliseconds(2);
  return timings;
}
const ReaderTimings kFastText = WithTextStep(kFast);

// Wipes what an earlier run left behind, because old pictures or an old log.txt would change the
// outcome. The new folder has no "screenshot" subfolder: tests that want a picture create it, and
// tests that expect "Invalid filename" rely on its absence.
fs::path FreshFolder(const char* name) {
  const char* base = std::getenv("VELMOR_TEST_TMP");
  const fs::path folder = fs::path(base ? base : "/tmp") / ("reader-window-" + std::string(name));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Writes the positions straight into the map rather than through WriteSetting. Fields lie 40
// pixels apart from x = 100, so field 36 is at 1540 and the banner at 1800 stays clear of them.
void PlaceFields(FakeSettingsStore& store) {
  for (int n = 0; n < kNumberFieldCount; ++n) {
    store.values[FieldXName(n)] = std::to_string(100 + 40 * n);
    store.values[FieldYName(n)] = "500";
  }
  store.values["x46"] = "1800";
  store.values["y46"] = "50";
}

void Light(FakeDesktop& desktop, int field) {
  // Paints a 3 by 3 square centred on the field's point: field 3 at (220, 500) covers x 219 to 221
  // and y 499 to 501. Neighbouring fields are 40 pixels away and stay dark.
  desktop.FillRect(100 + 40 * field - 1, 499, 3, 3, 0xFFFFFF);
}

}  // namespace

// Qt Test runs the private slots as tests, calls init before each of them and before each data
// row, and takes the rows from the slot with the same name plus "_data". The helpers at the end
// are plain private functions, so they are not run as tests.
class ReaderWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Fresh fakes keep one test's settings, events and reports out of the next. Each window is local
  // to its test and is gone before the fakes it was given are replaced here.
  void init() {
    store = std::make_unique<FakeSettingsStore>();
    desktop = std::make_unique<FakeDesktop>();
    processes = std::make_unique<FakeProcesses>();
    reporter = std::make_unique<RecordingReporter>();
    PlaceFields(*store);
  }

  void layoutFollowsTheDesign() {
    ReaderWindow window(*store, *desktop, *processes, *reporter, FreshFolder("layout"), false,
                        kFast);
    // The timers as the window starts them; once events run, the scan changes the pace.
    QCOMPARE(window.fast_timer()->interval(), 1);
    QCOMPARE(window.step_timer()->interval(), 2);
    QVERIFY(window.fast_timer()->isActive() && window.step_timer()->isActive());
    QCOMPARE(window.size(), QSize(347, 139));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(window.windowTitle().startsWith("Zahl erkennung"));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window.result_caption()->text(), QString("Ergebnis:"));
    QCOMPARE(window.step_caption()->text(), QString("Abtast ergebnis:"));
    QCOMPARE(window.result_text()->geometry(), QRect(8, 40, 81, 89));
    QCOMPARE(window.step_text()->geometry(), QRect(112, 40, 225, 89));
    QCOMPARE(window.blank_image()->geometry(), QRect(88, 0, 41, 33));
    QCOMPARE(window.result_caption()->geometry(), QRect(8, 16, 44, 13));
    QCOMPARE(window.step_caption()->geometry(), QRect(112, 16, 76, 13));
    QCOMPARE(window.probe_test_button()->geometry(), QRect(32, 200, 75, 25));
    QCOMPARE(window.screenshot_button()->geometry(), QRect(384, 8, 75, 25));
    // Both buttons lie outside the 347 by 139 client area, one below it at y = 200 and one to its
    // right at x = 384. They are never seen, yet they stay in the tab order and can be clicked by
    // code.
    QVERIFY(!window.rect().intersects(window.probe_test_button()->geometry()));
    QVERIFY(!window.rect().intersects(window.screenshot_button()->geometry()));
    QVERIFY(window.result_text()->toPlainText().isEmpty());
    QVERIFY(window.step_text()->toPlainText().isEmpty());
    window.show();
    // Without an active window there is no focus widget, and the key clicks below would have no
    // target.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.result_text()->setFocus();
    for (QWidget* next : {static_cast<QWidget*>(window.step_text()),
                          static_cast<QWidget*>(window.probe_test_button()),
                          static_cast<QWidget*>(window.screenshot_button()),
                          static_cast<QWidget*>(window.result_text())}) {
      // Starts in the result box and goes once round the four widgets back to it. Tab has to leave
      // the text boxes instead of being typed into them.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
  }

  void startedByHandScansPublishesAndStaysOpen() {
    Light(*desktop, 3);
    const fs::path work = FreshFolder("by-hand");
    fs::create_directories(work / "screenshot");
    // The number in log.txt names the next picture, padded to four digits: "1" here leads to
    // 0001.jpg further down.
    std::ofstream(work / "screenshot" / "log.txt") << "1";
    ReaderWindow window(*store, *desktop, *processes, *reporter, work, false, kFast);
    QSignalSpy finished(&window, &ReaderWindow::finished);
    // Each pace lasts a tick or two: record them all instead of looking at one of them.
    QList<int> paces;
    // The notification lasts only as long as the returned object, so it has to be kept in a
    // variable. The list is declared before it and thus outlives it.
    const QPropertyNotifier pace_change = window.fast_timer()->bindableInterval().addNotifier(
        [&] { paces.append(window.fast_timer()->interval()); });
    window.show();
    QTRY_COMPARE_WITH_TIMEOUT(window.result_text()->toPlainText(), QString("zahl = 3"), 20000);
    // While the cursor waits for a probe only the stop request is watched, at its own pace;
    // each step brings the full pace back for the next move, and the wait after publishing
    // has the idle pace.
    QCOMPARE(paces.mid(0, 4), (QList<int>{3, 1, 3, 1}));
    // The stop-only pace is entered once for each step line, so the two counts must agree.
    QCOMPARE(paces.count(3), window.step_text()->blockCount());
    QCOMPARE(paces.last(), 5);
    // 37 fields give 37 probe lines and 36 rest lines between them, 73 in all. The 36 banner
    // clicks fall into the same gaps and write no line.
    QCOMPARE(window.step_text()->blockCount(), 73);
    QCOMPARE(desktop->Clicks().size(), 36u);
    QCOMPARE(store->Get("erg"), std::string("3"));
    QCOMPARE(store->Get("run"), std::string("1"));
    // Waiting for the stop request only, at the slower idle pace.
    QVERIFY(!window.step_timer()->isActive());
    QCOMPARE(window.fast_timer()->interval(), 5);
    // 50 ms leave room for about ten idle ticks, enough to show that a window opened by hand does
    // not end itself after publishing.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 0);
    QVERIFY(reporter->texts.isEmpty());

    // Changing the map directly stands for another program making the request. The idle tick finds
    // it, saves the picture and ends with code 0.
    store->values["ss3"] = "1";
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 0);
    QVERIFY(!window.fast_timer()->isActive());
    QVERIFY(fs::exists(work / "screenshot" / "0001.jpg"));
    // Still one line: ending on request after the result is out does not publish a second time.
    QCOMPARE(window.result_text()->blockCount(), 1);
  }

  void hiddenReaderEndsItselfAfterPublishing() {
    // With "1" the scan ends at the first lit field above 3, so lighting field 4 spares the
    // remaining 32 fields.
    store->values["ss2"] = "1";
    Light(*desktop, 4);
    ReaderWindow window(*store, *desktop, *processes, *reporter, FreshFolder("hidden"), true,
                        kFast);
    QSignalSpy finished(&window, &ReaderWindow::finished);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(finished.at(0).at(0).toInt(), 0);
    QVERIFY(!window.isVisible());
    QCOMPARE(store->Get("erg"), std::string("4"));
    QVERIFY(reporter->texts.isEmpty());
  }

  void hiddenReaderWhoseScreenshotFailsEndsWithCode1() {
    store->values["ss2"] = "1";
    // Asks for a picture after publishing. The result goes out before the picture is tried, which
    // is why "erg" holds 4 at the end although the exit code is 1.
    store->values["ss1"] = "1";
    Light(*desktop, 4);
    // No screenshot folder.
    ReaderWindow window(*store, *desktop, *processes, *reporter, FreshFolder("hidden-fail"), true,
                        kFast);
    QSignalSpy finished(&window, &ReaderWindow::finished);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(finished.at(0).at(0).toInt(), 1);
    QCOMPARE(reporter->texts, QStringList{"Invalid filename"});
    QCOMPARE(store->Get("erg"), std::string("4"));
  }

  void stopRequestAtStartSavesAPictureAndEnds() {
    const fs::path work = FreshFolder("stop");
    fs::create_directories(work / "screenshot");
    std::ofstream(work / "screenshot" / "log.txt") << "7";
    // The request is already there at the first tick, so the reader ends before it moves or
    // probes. The old "erg" must survive and the step box must stay empty.
    store->values["ss3"] = "1";
    store->values["erg"] = "old";
    ReaderWindow window(*store, *desktop, *processes, *reporter, work, false, kFast);
    QSignalSpy finished(&window, &ReaderWindow::finished);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 0);
    QVERIFY(fs::exists(work / "screenshot" / "0007.jpg"));
    // The reader takes the request back itself; left at "1" it would end the next reader at its
    // start too.
    QCOMPARE(store->Get("ss3"), std::string("0"));
    QCOMPARE(store->Get("erg"), std::string("old"));
    QVERIFY(window.step_text()->toPlainText().isEmpty());
  }

  void stopRequestWhoseScreenshotFailsKeepsScanning() {
    // The request is set back before the picture is tried. The failure is therefore reported once,
    // and the following ticks find no request and carry on to field 2.
    store->values["ss3"] = "1";
    Light(*desktop, 2);
    ReaderWindow window(*store, *desktop, *processes, *reporter, FreshFolder("stop-fail"), false,
                        kFast);
    QSignalSpy finished(&window, &ReaderWindow::finished);
    QTRY_COMPARE_WITH_TIMEOUT(window.result_text()->toPlainText(), QString("zahl = 2"), 20000);
    QCOMPARE(reporter->texts, QStringList{"Invalid filename"});
    QCOMPARE(finished.count(), 0);
  }

  void hiddenButtonsRunProbeTestAndScreenshot() {
    store->values["ss3"] = "0";
    ReaderWindow window(*store, *desktop, *processes, *reporter, FreshFolder("buttons"), false,
                        kFast);
    // No event has run yet, so stopping both timers here leaves the scan untouched and the lines
    // below can come only from the buttons.
    window.fast_timer()->stop();
    window.step_timer()->stop();
    window.probe_test_button()->click();
    // One click on the probe test writes three lines. Nothing is painted, so the colour and its
    // channels are all 0.
    QCOMPARE(window.step_text()->blockCount(), 3);
    QCOMPARE(window.step_text()->toPlainText().split('\n').first(), QString("0   0   0   0  |  0"));
    window.screenshot_button()->click();
    QCOMPARE(reporter->texts, QStringList{"Invalid filename"});
  }

  // The stop key ends a scan at once and publishes nothing, unlike the end of a scan.
  void stopKeyEndsTheScanWithoutPublishing() {
    store->values["erg"] = "old";
    // Field 30 lies far behind the point where the key is pressed, so the scan cannot finish on
    // its own first.
    Light(*desktop, 30);
    platform::FakeGlobalKey key;
    ReaderWindow window(*store, *desktop, *processes, *reporter, FreshFolder("stop-key"), true,
                        kFast);
    QSignalSpy finished(&window, &ReaderWindow::finished);
    window.AttachStopKey(&key);
    QCOMPARE(key.held(), platform::HotKey::kPause);
    QTRY_VERIFY_WITH_TIMEOUT(window.cycle().scan_field() >= 3, 20000);
    // Taken after the wait and right before the press, with no events in between. Whatever the
    // journal gains from here on comes after the key was pressed.
    const std::size_t accesses = store->journal().size();
    key.Press(platform::HotKey::kPause);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
    QCOMPARE(finished.at(0).at(0).toInt(), reader_contract::kStoppedByKey);
    QVERIFY(!key.held());
    QVERIFY(window.cycle().ended());
    QVERIFY(!window.fast_timer()->isActive());
    QVERIFY(!window.step_timer()->isActive());
    // Reads may still occur while the reader ends, but no entry may begin with "W ", the mark of a
    // write.
    for (std::size_t i = accesses; i < store->journal().size(); ++i)
      QVERIFY2(store->journal()[i].rfind("W ", 0) != 0, store->journal()[i].c_str());
    QCOMPARE(store->Get("erg"), std::string("old"));
    // init never sets "run", so "<absent>" proves that it was not written at any time, not even
    // with its old value.
    QCOMPARE(store->Get("run"), std::string("<absent>"));
  }

  // Once the result is out the key is free again; a reader left open does not take it.
  void stopKeyIsLetGoOnceTheResultIsOut() {
    // Early finish together with field 4 brings the result soon, while the visible window stays
    // open. That separates letting go of the key from closing the reader.
    store->values["ss2"] = "1";
    Light(*desktop, 4);
    platform::FakeGlobalKey key;
    ReaderWindow window(*store, *desktop, *processes, *reporter, FreshFolder("stop-key-done"),
                        false, kFast);
    QSignalSpy finished(&window, &ReaderWindow::finished);
    window.AttachStopKey(&key);
    QCOMPARE(key.held(), platform::HotKey::kPause);
    QTRY_COMPARE_WITH_TIMEOUT(window.result_text()->toPlainText(), QString("zahl = 4"), 20000);
    QVERIFY(!key.held());
    QCOMPARE(finished.count(), 0);
  }

  // A stop call is the key's press, also where there are no global keys: it ends the scan
  // without publishing; once the result is out it is answered and changes nothing.
  void stopCommandEndsTheScanLikeTheKey_data() {
    // The same test runs once for each row. The second row passes no key, so there the stop call
    // is the only way in.
    QTest::addColumn<bool>("withKey");
    QTest::newRow("global keys") << true;
    QTest::newRow("no global keys") << false;
  }
  void stopCommandEndsTheScanLikeTheKey() {
    QFETCH(bool, withKey);
    store->values["erg"] = "old";
    Light(*desktop, 30);
    platform::FakeGlobalKey key;
    platform::FakeStopInbox inbox;
    ReaderWindow window(*store, *desktop, *processes, *reporter, FreshFolder("stop-command"), true,
                        kFast);
    QSignalSpy finished(&window, &ReaderWindow::finished);
    // The key may be null, and the inbox has to work without it.
    window.AttachStopKey(withKey ? &key : nullptr, &inbox);
    QTRY_VERIFY_WITH_TIMEOUT(window.cycle().scan_field() >= 3, 20000);
    inbox.Call();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
    QCOMPARE(finished.at(0).at(0).toInt(), reader_contract::kStoppedByKey);
    // The answer tells the caller that a scan was ended. The exit code is the same as for the key,
    // so whoever started the reader sees no difference.
    QCOMPARE(inbox.answers(), std::vector<platform::StopAnswer>{platform::StopAnswer::kScan});
    QVERIFY(!key.held());
    QVERIFY(window.cycle().ended());
    QCOMPARE(store->Get("erg"), std::string("old"));
    QCOMPARE(store->Get("run"), std::string("<absent>"));
  }

  void stopCommandAfterTheResultChangesNothing() {
    store->values["ss2"] = "1";
    Light(*desktop, 4);
    platform::FakeStopInbox inbox;
    ReaderWindow window(*store, *desktop, *processes, *reporter, FreshFolder("stop-command-done"),
                        false, kFast);
    QSignalSpy finished(&window, &ReaderWindow::finished);
    window.AttachStopKey(nullptr, &inbox);
    QTRY_COMPARE_WITH_TIMEOUT(window.result_text()->toPlainText(), QString("zahl = 4"), 20000);
    // The call comes after publishing: it is still answered, but with kNothing, and the window
    // stays open with its result.
    inbox.Call();
    QTRY_COMPARE(inbox.answers(),
                 std::vector<platform::StopAnswer>{platform::StopAnswer::kNothing});
    QCOMPARE(finished.count(), 0);
    QCOMPARE(store->Get("erg"), std::string("4"));
  }

  // The text way, chosen by the settings at the start: the box is read at its own pace, no
  // pointer moves, and the number goes out as the lit way's does.
  void textWayReadsTheBoxWithoutMovingThePointer() {
    UseTextWay();
    ReaderWindow window(*store, *desktop, *processes, *reporter, FreshFolder("text"), false,
                        kFastText);
    // Replaces the reading before the event loop runs, so the first step already uses the fake
    // one.
    window.driver().SetBoxReading(ReadsAlways(17));
    QCOMPARE(window.step_timer()->intervalAsDuration(), kFastText.text_step);
    QVERIFY(window.driver().text_scan() != nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(window.result_text()->toPlainText(), QString("zahl = 17"), 20000);
    QCOMPARE(store->Get("erg"), std::string("17"));
    QCOMPARE(store->Get("run"), std::string("1"));
    QVERIFY(window.step_text()->toPlainText().contains(
        QString::fromStdString(text::DescribeReading(Reading(17)))));
    // Any move, click or probe would show up as another kind of event; the text way may only take
    // captures.
    for (const FakeDesktop::Event& e : desktop->events())
      QVERIFY(e.kind == FakeDesktop::Event::kCapture);
    QVERIFY(reporter->texts.isEmpty());
  }

  // Without its language data the reader reads nothing and publishes nothing: the error is for
  // the user; a hidden reader ends with exit code 1, a window stays open with it.
  void textWayWithoutLanguageDataPublishesNothing_data() {
    QTest::addColumn<bool>("hidden");
    QTest::newRow("hidden") << true;
    QTest::newRow("window") << false;
  }
  void textWayWithoutLanguageDataPublishesNothing() {
    QFETCH(bool, hidden);
    UseTextWay();
    store->values["erg"] = "old";
    ReaderWindow window(*store, *desktop, *processes, *reporter, FreshFolder("text-no-data"),
                        hidden, kFastText);
    // The opening step throws, not the reading it would return, so the reader fails before a
    // single box has been read.
    window.driver().SetBoxReading(
        []() -> BoxReadFunction { throw SuiteError("no eng.traineddata in /nowhere/tessdata"); });
    QSignalSpy finished(&window, &ReaderWindow::finished);
    QTRY_COMPARE_WITH_TIMEOUT(reporter->texts.size(), 1, 20000);
    QVERIFY(reporter->texts[0].contains("/nowhere/tessdata"));
    if (hidden) {
      QTRY_COMPARE(finished.count(), 1);
      QCOMPARE(finished.at(0).at(0).toInt(), 1);
    } else {
      // Waits several idle ticks to show that the window stays open, with the step timer stopped
      // and only the slow watch for a stop request left.
      QTest::qWait(50);
      QCOMPARE(finished.count(), 0);
      QVERIFY(window.step_text()->toPlainText().contains("/nowhere/tessdata"));
      QVERIFY(!window.step_timer()->isActive());
      QCOMPARE(window.fast_timer()->intervalAsDuration(), kFastText.idle);
    }
    QCOMPARE(reporter->texts.size(), 1);  // said once, not at every step
    QCOMPARE(store->Get("erg"), std::string("old"));
  }

  // The stop key ends the text way's captures as it ends the lit scan: nothing published.
  void stopKeyEndsTheTextWay() {
    UseTextWay();
    store->values["erg"] = "old";
    platform::FakeGlobalKey key;
    ReaderWindow window(*store, *desktop, *processes, *reporter, FreshFolder("text-stop-key"), true,
                        kFastText);
    // A reading that never finds a number keeps the captures going, so the key is what ends them.
    window.driver().SetBoxReading(ReadsNothing());
    QSignalSpy finished(&window, &ReaderWindow::finished);
    window.AttachStopKey(&key);
    // Two captures prove that the text scan is under way and repeating when the key is pressed.
    QTRY_VERIFY_WITH_TIMEOUT(window.driver().text_scan()->captures_made() >= 2, 20000);
    key.Press(platform::HotKey::kPause);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
    QCOMPARE(finished.at(0).at(0).toInt(), reader_contract::kStoppedByKey);
    QVERIFY(!key.held());
    QCOMPARE(store->Get("erg"), std::string("old"));
  }

 private:
  // A reading comes in two stages: the outer function opens it and may fail, the inner one is then
  // called with an image. This one opens well and finds no digits.
  static OpenBoxReading ReadsNothing() {
    return [] {
      return BoxReadFunction([](const platform::ScreenImage&, NewestEnd) {
        return text::BoxReading{std::nullopt, text::NoReading::kNoDigits, ""};
      });
    };
  }
  // Has to run before the window is built, because the way is chosen at the start. The box is 100
  // wide and 40 high with its corner at (300, 200).
  void UseTextWay() {
    store->values["readmode"] = "text";
    store->values["rx"] = "300";
    store->values["ry"] = "200";
    store->values["rw"] = "100";
    store->values["rh"] = "40";
  }
  static text::BoxReading Reading(int number) {
    return text::BoxReading{number, text::NoReading::kNone, std::to_string(number)};
  }
  // Both lambdas copy the number, since they are called long after this function has returned.
  static OpenBoxReading ReadsAlways(int number) {
    return [number] {
      return BoxReadFunction(
          [number](const platform::ScreenImage&, NewestEnd) { return Reading(number); });
    };
  }

  // Held by pointer so that init can replace them for the next test.
  std::unique_ptr<FakeSettingsStore> store;
  std::unique_ptr<FakeDesktop> desktop;
  std::unique_ptr<FakeProcesses> processes;
  std::unique_ptr<RecordingReporter> reporter;
};

}  // namespace velmor::reader

// Supplies main with a QApplication, which the widgets and the event loop need.
QTEST_MAIN(velmor::reader::ReaderWindowTest)
#include "ReaderWindowTest.moc"
