/*
 * Builds the "Info" menu entry and the dialog it opens, with a second window for the licence texts
 * that are compiled into the program as Qt resources. The menu action makes the box on first use
 * and shows the same one again afterwards; the box treats its licence window the same way. Both
 * are held by QPointer, which turns null when Qt deletes the window through its parent.
 */
#include "runner/AboutBox.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ProgramStart.h"

namespace velmor::runner {
namespace {

// A resource that cannot be opened gives an empty string, so a missing text leaves a gap in the
// window and raises no error. The bytes are read as UTF-8.
QString ResourceText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Info über Velmor"));
  summary_ = tr("Velmor %1\n\nCopyright (c) 2026 The Velmor developers\n"
                "Veröffentlicht unter der MIT-Lizenz.\n\n"
                "Mitgeliefert werden Qt (LGPL-3.0), libjpeg-turbo, die Laufzeit von "
                "MinGW-w64 und GCC, Tesseract und Leptonica, jeweils unter ihrer eigenen "
                "Lizenz: siehe Lizenzhinweise.")
                 .arg(QString::fromUtf8(SuiteVersion()));
  auto* text = new QLabel(summary_, this);
  text->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  QPushButton* notices =
      buttons->addButton(tr("&Lizenzhinweise ..."), QDialogButtonBox::ActionRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  // The extra button has the action role, so it triggers neither accepted nor rejected and the box
  // stays open behind the licence window.
  connect(notices, &QPushButton::clicked, this, [this] { ShowNotices(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(buttons);
  setMinimumWidth(360);
}

QString AboutBox::Summary() const {
  return summary_;
}

QString AboutBox::LicenceText() {
  return ResourceText(QStringLiteral(":/velmor/LICENSE"));
}

QString AboutBox::NoticesText() {
  return ResourceText(QStringLiteral(":/velmor/THIRD-PARTY-NOTICES"));
}

void AboutBox::ShowNotices() {
  if (!notices_) {
    auto* window = new QDialog(this);
    window->setWindowTitle(tr("Lizenzhinweise"));
    auto* view = new QPlainTextEdit(window);
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setPlainText(LicenceText() + QStringLiteral("\n\n") + NoticesText());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    // Close is a button of the reject role: it arrives as rejected, and connecting accepted here
    // would leave it without effect. Closing only hides the window, which is why notices_ can show
    // it again.
    connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(view);
    layout->addWidget(buttons);
    window->resize(720, 540);
    notices_ = window;
  }
  notices_->show();
  notices_->raise();
}

InfoMenu::InfoMenu(QMainWindow& window) : window_(window) {
  menu_ = window.menuBar()->addMenu(tr("&Info"));
  about_action_ = menu_->addAction(tr("Ü&ber Velmor ..."));
  // Not modal: a script that plays on goes on while the box is open.
  QObject::connect(about_action_, &QAction::triggered, menu_, [this] {
    if (!box_) box_ = new AboutBox(&window_);
    box_->show();
    box_->raise();
  });
}

InfoMenu::~InfoMenu() {
  // The box is a child of the window. If the window went first, box_ is already null and this
  // deletes nothing; otherwise the box goes here.
  delete box_.data();
}

}  // namespace velmor::runner
