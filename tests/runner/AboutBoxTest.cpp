// The runner's Info menu: it names the licence and shows the licence texts built into the
// program, for every component the Windows download ships.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "platform/ProgramStart.h"
#include "runner/AboutBox.h"

using velmor::runner::AboutBox;
using velmor::runner::InfoMenu;

// Each private slot is one test case and builds its own window or box, so none depends on
// another's state.
class AboutBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void InfoMenuOpensTheBoxThatNamesTheLicence() {
    QMainWindow window;
    InfoMenu info(window);
    QCOMPARE(info.Menu()->title(), QStringLiteral("&Info"));
    QVERIFY(window.menuBar()->actions().contains(info.Menu()->menuAction()));
    info.AboutAction()->trigger();
    QVERIFY(info.Box() != nullptr);
    // No event loop runs between trigger() and these checks, so the box must be created and shown
    // within that call; a blocking exec() would hold the test there.
    QVERIFY(info.Box()->isVisible());
    const QString summary = info.Box()->Summary();
    QVERIFY2(summary.contains(QStringLiteral("MIT-Lizenz")), qPrintable(summary));
    QVERIFY2(summary.contains(QString::fromUtf8(velmor::SuiteVersion())), qPrintable(summary));
    info.AboutAction()->trigger();  // the same box again, not a second one
    // Searches the window's child tree, so a box without the window as an ancestor would give 0
    // here.
    QCOMPARE(window.findChildren<AboutBox*>().size(), 1);
  }

  void NoticesNameEveryShippedComponent() {
    QVERIFY(AboutBox::LicenceText().startsWith(QStringLiteral("MIT License")));
    QVERIFY(AboutBox::LicenceText().contains(QStringLiteral("The Velmor developers")));
    const QString notices = AboutBox::NoticesText();
    // Plain, case-sensitive text matches. Some entries carry a version, such as
    // libleptonica-1.82.0.dll, so notices for another version fail until this list follows.
    for (const char* name :
         {"Qt6Core.dll", "qwindows.dll", "qwindowsvistastyle.dll", "libjpeg-turbo",
          "libwinpthread-1.dll", "libstdc++-6.dll", "libgcc_s_seh-1.dll",
          "GCC RUNTIME LIBRARY EXCEPTION", "libtesseract53.dll", "libleptonica-1.82.0.dll",
          "eng.traineddata", "qt6-base=6.4.2+dfsg-10", "GNU LESSER GENERAL PUBLIC LICENSE",
          "Apache License"}) {
      // The first missing name ends the test and is printed as the reason.
      QVERIFY2(notices.contains(QString::fromUtf8(name)), name);
    }
  }

  void NoticesButtonShowsBothTexts() {
    AboutBox box;
    QPushButton* button = nullptr;
    // The button is found by its label; if several matched, the last would be used.
    for (QPushButton* candidate : box.findChildren<QPushButton*>()) {
      if (candidate->text().contains(QStringLiteral("Lizenzhinweise"))) button = candidate;
    }
    QVERIFY(button != nullptr);
    // A widget inside a box that is not shown reports isVisible() as false, so this comes before
    // the click.
    box.show();
    button->click();
    QPlainTextEdit* view = box.findChild<QPlainTextEdit*>();
    QVERIFY(view != nullptr);
    QVERIFY(view->isVisible());
    // One view holds both texts, with the program's own licence first.
    QVERIFY(view->toPlainText().startsWith(QStringLiteral("MIT License")));
    QVERIFY(view->toPlainText().contains(QStringLiteral("GNU LESSER GENERAL PUBLIC LICENSE")));
  }
};

QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
