#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

class QMainWindow;
class QMenu;
class QAction;

namespace velmor::runner {

// "Info" box: the suite's version, copyright and licence, and the licence texts of what the
// suite ships (LICENSE and THIRD-PARTY-NOTICES, built into the program).
class AboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* parent = nullptr);

  QString Summary() const;  // the text above the buttons
  void ShowNotices();       // the licence texts in a window of their own

  // The texts as they are built in (empty when missing).
  static QString LicenceText();
  static QString NoticesText();

 private:
  QString summary_;
  QPointer<QDialog> notices_;
};

// The runner's "Info" menu with its one entry; owns the box while the window lives.
class InfoMenu {
  Q_DECLARE_TR_FUNCTIONS(velmor::runner::InfoMenu)

 public:
  explicit InfoMenu(QMainWindow& window);
  ~InfoMenu();

  QMenu* Menu() const { return menu_; }
  QAction* AboutAction() const { return about_action_; }
  AboutBox* Box() const { return box_.data(); }

 private:
  QMainWindow& window_;
  QMenu* menu_;
  QAction* about_action_;
  QPointer<AboutBox> box_;
};

}  // namespace velmor::runner
