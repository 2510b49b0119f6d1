/*
 * Opens the runner's main window with its play controls and compares captions, menu entries,
 * status texts and error messages with a German and an English column. Some rows just read a text
 * from a finished window; others run a faulty script or a simulation and wait for the message that
 * comes of it. A second test, for English, gathers the texts of three windows and searches them
 * for German words. Both depend on main() installing the translation and storing its language
 * before a window is made.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "runner/AboutBox.h"
#include "runner/PlayControls.h"
#include "runner/StatusLine.h"
#include "runner/gamelog/HistoryWindow.h"
#include "runner/simulation/SimulationDialog.h"
#include "tests/runner/RunnerRig.h"
#include "ui/Translation.h"

// The runner's texts in the language the test runs in (VELMOR_LANG), installed as the program
// installs it.
namespace velmor::runner {
namespace {

// Replaced in main() by the language that InstallSuiteTranslation returns; Texts() picks its
// column by it, and the search for German words is skipped unless it is English.
platform::SuiteLanguage g_language = platform::SuiteLanguage::kGerman;

// The member order matters: the controls are built from the rig's window and a path in the
// temporary folder, so both come before them. Started() runs in the body, once the controls are
// attached to the window.
struct Runner {
  Runner() : controls(*rig.window, nullptr, nullptr, state.filePath(QStringLiteral("logs")), {}) {
    rig.Started();
  }
  testing::RunnerRig rig;
  QTemporaryDir state;
  PlayControls controls;
};

class RunnerLanguageTest : public QObject {
  Q_OBJECT

 private slots:
  // The last column picks the case in Texts(). The window caption is the same in both languages,
  // so its row guards against its being translated.
  void Texts_data() {
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("english");
    QTest::addColumn<int>("which");
    QTest::newRow("caption") << "Velmor Roulette               V 1.00  Test  (2012)"
                             << "Velmor Roulette               V 1.00  Test  (2012)" << 0;
    QTest::newRow("menu") << "&Datei"
                          << "&File" << 1;
    QTest::newRow("menu entry") << "B&eenden"
                                << "E&xit" << 2;
    QTest::newRow("log menu entry") << "Spiele &aufzeichnen"
                                    << "&Record games" << 3;
    QTest::newRow("button") << "&Weiter"
                            << "&Continue" << 4;
    QTest::newRow("check box") << "Durchlauf beenden"
                               << "End scan early" << 5;
    QTest::newRow("status line") << "Stopptaste: keine"
                                 << "Stop key: none" << 6;
    QTest::newRow("dialog caption") << "Info über Velmor"
                                    << "About Velmor" << 7;
    QTest::newRow("history caption") << "Verlauf"
                                     << "History" << 8;
    // the script's errors keep their line numbers, counted from 1
    QTest::newRow("script error box") << "Name fehlt nach \"VAR\".  Zeile 3"
                                      << "Name missing after \"VAR\".  Line 3" << 9;
    QTest::newRow("script step error") << "Variable \"b\" nicht vorhanden.  Zeile 2"
                                       << "Variable \"b\" not declared.  Line 2" << 10;
    // the simulation's status line: a session's error, a number file that is not there
    QTest::newRow("simulation error") << "Variable \"b\" nicht vorhanden.  Zeile 2"
                                      << "Variable \"b\" not declared.  Line 2" << 11;
    QTest::newRow("simulation number file") << "Die Datei {dir}/none.txt kann nicht gelesen werden."
                                            << "The file {dir}/none.txt cannot be read." << 12;
  }
  void Texts() {
    QFETCH(QString, german);
    QFETCH(QString, english);
    QFETCH(int, which);
    Runner runner;
    RunnerWindow& window = *runner.rig.window;
    QString shown;
    switch (which) {
      case 0:
        shown = window.windowTitle();
        break;
      case 1:
        shown = window.FileMenu()->title();
        break;
      case 2:
        shown = window.QuitAction()->text();
        break;
      case 3:
        shown = runner.controls.RecordAction()->text();
        break;
      case 4:
        shown = window.ResumeButton()->text();
        break;
      case 5:
        // findChild returns the first check box it meets in the window, so adding another one
        // there can change which text this row sees.
        shown = window.findChild<QCheckBox*>()->text();
        break;
      case 6:
        shown = runner.controls.Status().KeyText();
        break;
      case 7:
        shown = AboutBox().windowTitle();
        break;
      case 8:
        shown = gamelog::HistoryWindow(runner.state.path()).windowTitle();
        break;
      case 9:
      case 10:
        window.Editor()->setPlainText(which == 9 ? QStringLiteral("VAR a\n// c\nVAR\n")
                                                 : QStringLiteral("VAR a\nSETZEN b\nDREHEN\n"));
        window.RunButton()->click();
        QTRY_VERIFY(!runner.rig.reporter.texts.isEmpty());
        shown = runner.rig.reporter.texts.value(0);
        break;
      case 11:
      case 12: {
        // The script has the same undeclared b as row 10, so row 11 expects the same message, here
        // from the status line.
        simulation::SimulationDialog simulation({"VAR a", "SETZEN b", "DREHEN"},
                                                runner.state.path());
        if (which == 12) {
          simulation.Source->setCurrentIndex(1);  // a number file
          simulation.NumberFile->setText(runner.state.filePath(QStringLiteral("none.txt")));
        }
        simulation.Start();
        QTRY_VERIFY(!simulation.running());
        // The temporary folder has another name in each run, so its path is replaced by the {dir}
        // that the expected texts contain.
        shown = simulation.Status->text().replace(runner.state.path(), QStringLiteral("{dir}"));
        break;
      }
    }
    QCOMPARE(shown, g_language == platform::SuiteLanguage::kGerman ? german : english);
  }

  // A caption, menu entry or tip left in German, in the main window, the history window or the
  // simulation dialog.
  void NoGermanLeftInEnglish() {
    if (g_language != platform::SuiteLanguage::kEnglish) QSKIP("the English windows only");
    Runner runner;
    gamelog::HistoryWindow history(runner.state.path());
    simulation::SimulationDialog simulation({}, runner.state.path());
    // Matches an umlaut or one of the listed words standing alone. A menu mark before a word does
    // not hide it, as "&" is no word character: "&Weiter" is found. A mark inside a word would
    // split it.
    static const QRegularExpression german(
        QStringLiteral("[äöüÄÖÜß]|\\b(und|nicht|Zeilen?|Datei|Laden|Speichern|Weiter|Ausgabe|keine|"
                       "Spiele?|Zahlen?|Tage|Sitzungen|Abbrechen)\\b"));
    QStringList texts;
    // The casts give the three windows one pointer type, without which the braced list has no
    // common type to loop over.
    for (const QWidget* top :
         {static_cast<QWidget*>(runner.rig.window.get()), static_cast<QWidget*>(&history),
          static_cast<QWidget*>(&simulation)}) {
      texts << top->windowTitle();
      for (const QWidget* w : top->findChildren<QWidget*>()) {
        texts << w->toolTip();
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) texts << b->text();
        if (const auto* l = qobject_cast<const QLabel*>(w)) texts << l->text();
        if (const auto* m = qobject_cast<const QMenu*>(w)) texts << m->title();
      }
      // Actions are not widgets, so the loop above passes them by; menu entries are gathered here.
      for (const QAction* a : top->findChildren<QAction*>()) texts << a->text();
    }
    // The offending text is the failure message, and the test stops at the first one.
    for (const QString& text : texts) QVERIFY2(!german.match(text).hasMatch(), qPrintable(text));
  }
};

}  // namespace
}  // namespace velmor::runner

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  velmor::runner::g_language = velmor::InstallSuiteTranslation(app);
  velmor::runner::RunnerLanguageTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "RunnerLanguageTest.moc"
