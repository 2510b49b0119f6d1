/*
 * Builds the setup window on fake settings and a fake desktop and compares its texts with a German
 * and an English column. Most rows read a text from the fresh window; the error rows click a
 * button or press a key and take the message from the recording reporter, and one calls the grid
 * filling directly. A second test searches the captions and tips for leftover German. main() must
 * install the translation first, as its result decides which texts are expected.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeSettingsStore.h"
#include "setup/GridFill.h"
#include "setup/SetupWindow.h"
#include "ui/ErrorGuard.h"
#include "ui/Translation.h"

// The setup tool's texts in the language the test runs in (VELMOR_LANG), installed as the
// program installs it: the German source texts, or their English.
namespace velmor::setup {
namespace {

platform::SuiteLanguage g_language = platform::SuiteLanguage::kGerman;

struct Tool {
  Tool() {
    window = std::make_unique<SetupWindow>(store, desktop, reporter, folder.path().toStdString());
    // Lets work that is waiting in the event queue run, so that the rows see the window as it is
    // once it has settled.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  QTemporaryDir folder;
  platform::FakeSettingsStore store;
  platform::FakeDesktop desktop;
  RecordingReporter reporter;
  // Last member, so the window goes first and the folder, store, desktop and reporter outlive it.
  std::unique_ptr<SetupWindow> window;
};

class SetupLanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void Texts_data() {
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("english");
    QTest::addColumn<int>("which");
    QTest::newRow("caption") << "Configuration für die Zahlen erkennung"
                             << "Number reader setup" << 0;
    QTest::newRow("button") << "&Laden"
                            << "&Load" << 1;
    QTest::newRow("field button") << "&Drehen (43)"
                                  << "Sp&in (43)" << 2;
    QTest::newRow("check box") << "Einstellen"
                               << "Adjust" << 3;
    QTest::newRow("status line") << "Feld wählen, dann Zeigen."
                                 << "Choose a field, then Pick." << 4;
    QTest::newRow("error box") << "Datei nicht vorhanden."
                               << "File not found." << 5;
    QTest::newRow("refusal") << "Raster nicht gefüllt: Ecke 34 liegt auf demselben Punkt wie Ecke "
                                "1. Ecke 34 neu zeigen."
                             << "Grid not filled: Corner 34 is on the same point as corner 1. Pick "
                                "corner 34 again."
                             << 6;
    // Corners are the numbers 1, 3, 34 and 36; this row leaves them without points, whereas the
    // one before gives two of them the same point.
    QTest::newRow("grid without corners")
        << "Erst die Punkte der Ecken 1, 3, 34 und 36 zeigen, dann das Raster füllen."
        << "First pick the points of the corners 1, 3, 34 and 36, then fill the grid." << 7;
  }
  void Texts() {
    QFETCH(QString, german);
    QFETCH(QString, english);
    QFETCH(int, which);
    Tool tool;
    QString shown;
    switch (which) {
      case 0:
        shown = tool.window->windowTitle();
        break;
      case 1:
        shown = tool.window->load_button()->text();
        break;
      case 2:
        shown = tool.window->field_button(kSpinField)->text();
        break;
      case 3:
        shown = tool.window->adjust_box()->text();
        break;
      case 4:
        shown = tool.window->calibration_strip()->status_label()->text();
        break;
      case 5:
        // The temporary folder is new and empty, so loading has to report. Had nothing been
        // reported, value(0) would be an empty string and the comparison would fail.
        tool.window->load_button()->click();  // no setup file in the folder
        shown = tool.reporter.texts.value(0);
        break;
      case 6: {
        // Corners 1 and 34 both lie at 100, 100, while 3 and 36 have points of their own. The
        // refusal therefore names 34 as the one to pick again, and 1 as the corner it collides
        // with.
        FieldTable fields{};
        fields[1] = fields[34] = {100, 100};
        fields[3] = {100, 200};
        fields[36] = {400, 200};
        shown = QString::fromStdString(FillNumberGrid(fields).refusal);
        break;
      }
      case 7:
        // F3 asks for the grid while no corner has a point (its button is off then)
        tool.window->show();
        // Qt delivers a shortcut to the active window, so the window is shown and made active
        // before F3 is sent.
        QApplication::setActiveWindow(tool.window.get());
        QTest::keyClick(tool.window.get(), Qt::Key_F3);
        QTRY_VERIFY(!tool.reporter.texts.isEmpty());
        shown = tool.reporter.texts.value(0);
        break;
    }
    QCOMPARE(shown, g_language == platform::SuiteLanguage::kGerman ? german : english);
  }

  // What no single row catches: a caption or tip left in German (they all have umlauts or
  // words of their own; the English has neither).
  void NoGermanLeftInEnglish() {
    if (g_language != platform::SuiteLanguage::kEnglish) QSKIP("the English window only");
    Tool tool;
    // The words must stand alone to match: "Punkte?" finds Punkt and Punkte, but "Zahl" does not
    // find Zahlen. A new German text without an umlaut or a listed word needs its word added here.
    static const QRegularExpression german(
        QStringLiteral("[äöüÄÖÜß]|\\b(und|nicht|Feld|Zeiger|Punkte?|Ecke|Leser|Zahl|Tisch)\\b"));
    QStringList texts;
    for (const QAbstractButton* b : tool.window->findChildren<QAbstractButton*>())
      texts << b->text() << b->toolTip();
    for (const QLabel* l : tool.window->findChildren<QLabel*>()) texts << l->text() << l->toolTip();
    for (const QGroupBox* g : tool.window->findChildren<QGroupBox*>()) texts << g->title();
    for (const QString& text : texts) QVERIFY2(!german.match(text).hasMatch(), qPrintable(text));
  }
};

}  // namespace
}  // namespace velmor::setup

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Has to come before the first Tool is made, so that its window is built with the translation in
  // place.
  velmor::setup::g_language = velmor::InstallSuiteTranslation(app);
  velmor::setup::SetupLanguageTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "SetupLanguageTest.moc"
