/*
 * Runs the reader and the setup tool on fake desktops and compares the lines they show with a
 * German and an English column. In the reader's rows a scripted function takes the place of the
 * text recognition: it is set on the scan driver, the event loop runs until a result appears or
 * the stop key ends the scan, and the step lines are read back. The setup tool's rows paint digits
 * and a colour patch on the desktop and wait for the label under the box. Which column counts
 * depends on the language that main() stores before the tests start.
 */
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>

#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeGlobalKey.h"
#include "platform/fake/FakeProcesses.h"
#include "platform/fake/FakeSettingsStore.h"
#include "reader/ReaderWindow.h"
#include "reader/text/BoxFingerprint.h"
#include "setup/SetupWindow.h"
#include "tests/setup/PaintedResultBox.h"
#include "ui/ErrorGuard.h"
#include "ui/Translation.h"

// The reader's step lines and the setup tool's live reading of the result box in the language
// the test runs in (VELMOR_LANG), installed as the programs install it: the German source texts,
// or their English. The published values and the result line stay as they are in both.
namespace velmor {
namespace {

using std::chrono::milliseconds;

// Overwritten in main() with the language that was really installed, so the expectations follow
// the translation in use and not this starting value.
platform::SuiteLanguage g_language = platform::SuiteLanguage::kGerman;

QString InLanguage(const char* german, const char* english) {
  return QString::fromUtf8(g_language == platform::SuiteLanguage::kGerman ? german : english);
}

const ResultBox kBox{600, 400, 120, 56};

text::BoxReading Reading(int number) {
  return text::BoxReading{number, text::NoReading::kNone, std::to_string(number)};
}

// Wraps a plain supplier in the two steps the driver expects: an opener that returns a read
// function. The captured image and the NewestEnd are ignored, so a row's outcome depends on the
// supplier alone. Both lambdas hold their own copy of it, so a supplier that counts starts afresh
// with each opening and then counts on from read to read.
reader::OpenBoxReading Reads(std::function<text::BoxReading()> next) {
  return [next] {
    return reader::BoxReadFunction(
        [next](const platform::ScreenImage&, NewestEnd) { return next(); });
  };
}

// The reader's window on the text way, on a fake desktop, with fast timers.
struct Reader {
  Reader() {
    // The settings are in the store before the window is made, so the text way and the box
    // position are there for it from the start.
    store.values = {{"readmode", "text"},
                    {"rx", std::to_string(kBox.left)},
                    {"ry", std::to_string(kBox.top)},
                    {"rw", std::to_string(kBox.width)},
                    {"rh", std::to_string(kBox.height)}};
    reader::ReaderTimings timings{.fast = milliseconds(1),
                                  .step = milliseconds(2),
                                  .stop_poll = milliseconds(3),
                                  .idle = milliseconds(5)};
    timings.text_step = milliseconds(2);
    window = std::make_unique<reader::ReaderWindow>(store, desktop, processes, reporter,
                                                    folder.path().toStdString(), false, timings);
  }
  QStringList StepLines() const { return window->step_text()->toPlainText().split('\n'); }
  // Once the result is out, the step lines are final.
  QStringList LinesOnceDone() const {
    // Runs the event loop until the result field has text. After 20 seconds without one the list
    // is empty, and value(0) of an empty list is an empty string, which fails the comparison in
    // the caller.
    if (!QTest::qWaitFor([&] { return !window->result_text()->toPlainText().isEmpty(); }, 20000))
      return {};
    return StepLines();
  }

  QTemporaryDir folder;
  platform::FakeSettingsStore store;
  platform::FakeDesktop desktop;
  platform::FakeProcesses processes;
  RecordingReporter reporter;
  // Declared last, so it is destroyed first, while the store, the desktop, the processes and the
  // reporter it was given still exist.
  std::unique_ptr<reader::ReaderWindow> window;
};

class ReaderLanguageTest : public QObject {
  Q_OBJECT

 private slots:
  // The number in the last column picks the case in StepLines(), so a new row needs a case of its
  // own there.
  void StepLines_data() {
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("english");
    QTest::addColumn<int>("which");
    QTest::newRow("reading") << ">>     1:  liest: 17 schwarz"
                             << ">>     1:  reads: 17 black" << 0;
    QTest::newRow("colour") << ">>     1:  Farbe passt nicht"
                            << ">>     1:  colour disagrees" << 1;
    QTest::newRow("unchanged") << ">>     1:  Feld unverändert seit dem Drehen"
                               << ">>     1:  box unchanged since the spin" << 2;
    QTest::newRow("no result") << "kein Ergebnis: keine Zahl"
                               << "no result: no number" << 3;
    QTest::newRow("never held") << "kein Ergebnis: nicht zweimal gleich gelesen"
                                << "no result: not read the same twice in a row" << 4;
    QTest::newRow("stop key") << "Stopptaste"
                              << "Stop key" << 5;
  }
  void StepLines() {
    QFETCH(QString, german);
    QFETCH(QString, english);
    QFETCH(int, which);
    Reader reader;
    reader::ScanDriver& driver = reader.window->driver();
    QString shown;
    switch (which) {
      case 0:
        driver.SetBoxReading(Reads([] { return Reading(17); }));
        shown = reader.LinesOnceDone().value(0);
        break;
      case 1:
        driver.SetBoxReading(Reads([] {
          return text::BoxReading{std::nullopt, text::NoReading::kColourMismatch, ""};
        }));
        shown = reader.LinesOnceDone().value(0);
        break;
      case 2:
        // The box still shows what the runner saw at its spin.
        driver.SetSpinHandOff({text::BoxFingerprint::Of(reader.desktop.CaptureArea(
                                   kBox.left, kBox.top, kBox.width, kBox.height)),
                               false});
        // This supplier would give 17, but the unchanged box keeps it from counting, and the
        // result line below is "zahl = 255".
        driver.SetBoxReading(Reads([] { return Reading(17); }));
        shown = reader.LinesOnceDone().value(0);
        break;
      case 3:
        driver.SetBoxReading(Reads([] { return text::BoxReading{}; }));
        shown = reader.LinesOnceDone().last();
        break;
      case 4:
        // The counter goes 1, 2, 3 and so on, which gives 17, 18, 17: each read is valid, yet no
        // two in a row agree.
        driver.SetBoxReading(Reads([n = 0]() mutable { return Reading(++n % 2 ? 17 : 18); }));
        shown = reader.LinesOnceDone().last();
        break;
      case 5: {
        platform::FakeGlobalKey key;
        driver.SetBoxReading(Reads([] { return text::BoxReading{}; }));
        // LinesOnceDone() cannot serve here, because a stopped scan leaves the result field empty.
        // The end is taken from the finished signal instead, with the spy connected before the key
        // can be pressed.
        QSignalSpy finished(reader.window.get(), &reader::ReaderWindow::finished);
        reader.window->AttachStopKey(&key);
        // One capture must have been made before the key goes down, so that it stops a scan
        // already under way.
        QTRY_VERIFY_WITH_TIMEOUT(driver.text_scan()->captures_made() >= 1, 20000);
        key.Press(platform::HotKey::kPause);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        shown = reader.StepLines().last();
        break;
      }
    }
    QCOMPARE(shown, g_language == platform::SuiteLanguage::kGerman ? german : english);
    // The result line has no second language: 17 when a number was read, nothing after the stop
    // key, and 255 in the rows without a result.
    QCOMPARE(reader.window->result_text()->toPlainText(), which == 0   ? QStringLiteral("zahl = 17")
                                                          : which == 5 ? QString()
                                                                       : "zahl = 255");
  }

  // Without its language data the reader names the failure in its window; the failure itself is
  // the recognition's own text, English in both languages.
  void MissingRecognitionInTheWindow() {
    QTemporaryDir empty;
    // Set before the reader is made and kept until its report has arrived. No scripted reading is
    // supplied in this test, so the reader turns to the real recognition, which finds an empty
    // folder.
    qputenv("TESSDATA_PREFIX", empty.path().toLocal8Bit());
    Reader reader;
    QTRY_COMPARE_WITH_TIMEOUT(reader.reporter.texts.size(), 1, 20000);
    qunsetenv("TESSDATA_PREFIX");
    const QString failure =
        "The text recognition's language data eng.traineddata is missing: looked in " +
        empty.path();
    QCOMPARE(reader.reporter.texts[0], failure);
    QCOMPARE(reader.StepLines().last(),
             InLanguage("Texterkennung fehlt: ", "No text recognition: ") + failure);
  }

  // The setup tool's line under the result box: what the reader would read there now.
  void SetupLiveReading_data() {
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QColor>("patch");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("english");
    const QColor red(190, 20, 30);
    const QColor black(20, 20, 20);
    QTest::newRow("black") << "17" << black << "liest: 17 schwarz"
                           << "reads: 17 black";
    QTest::newRow("red") << "32" << red << "liest: 32 rot"
                         << "reads: 32 red";
    QTest::newRow("no number") << "???" << QColor(95, 95, 105) << "keine Zahl"
                               << "no number";
    // 17 is black.
    QTest::newRow("colour disagrees") << "17" << red << "Farbe passt nicht"
                                      << "colour disagrees";
  }
  void SetupLiveReading() {
    QFETCH(QString, digits);
    QFETCH(QColor, patch);
    QFETCH(QString, german);
    QFETCH(QString, english);
    QTemporaryDir folder;
    platform::FakeSettingsStore store;
    store.values = {{"rx", std::to_string(kBox.left)},
                    {"ry", std::to_string(kBox.top)},
                    {"rw", std::to_string(kBox.width)},
                    {"rh", std::to_string(kBox.height)},
                    {"readmode", "text"}};
    platform::FakeDesktop desktop;
    // The picture is in place before the window exists; the label is then polled, as the reading
    // arrives some time after construction.
    testing::PaintResultBox(desktop, kBox, digits, patch, QColor(255, 255, 255));
    RecordingReporter reporter;
    setup::SetupWindow window(store, desktop, reporter, folder.path().toStdString());
    QTRY_COMPARE_WITH_TIMEOUT(window.result_box()->reading_label()->text(),
                              g_language == platform::SuiteLanguage::kGerman ? german : english,
                              10000);
    // A missing number or a colour that disagrees belongs in the label and must not be reported as
    // an error.
    QVERIFY(reporter.texts.isEmpty());
  }
};

}  // namespace
}  // namespace velmor

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The translation goes in after the application object exists and before the first window is
  // built, and its return value decides which column the tests expect.
  velmor::g_language = velmor::InstallSuiteTranslation(app);
  velmor::ReaderLanguageTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ReaderLanguageTest.moc"
