#include "reader/ReaderWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace velmor::reader {

namespace {

QPlainTextEdit* MakeMemo(QWidget* parent, int left, int top, int width, int height) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setGeometry(left, top, width, height);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setTabChangesFocus(true);
  return memo;
}

QLabel* MakeLabel(QWidget* parent, const QString& caption, int left, int top, int width,
                  int height) {
  auto* label = new QLabel(caption, parent);
  label->setGeometry(left, top, width, height);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, int left, int top) {
  auto* button = new QPushButton(caption, parent);
  button->setGeometry(left, top, 75, 25);
  return button;
}

}  // namespace

TForm1::TForm1(SettingsStore& store, platform::Desktop& desktop, platform::Processes& processes,
               ErrorReporter& reporter, std::filesystem::path working_folder, bool hidden,
               ReaderTimings timings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      driver_(new ScanDriver(store, desktop, processes, *this, reporter, std::move(working_folder),
                             hidden, timings, this)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Zahl erkennung"));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  setFont(font);
  setFixedSize(347, 139);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());

  Image1 = new QLabel(this);
  Image1->setGeometry(88, 0, 41, 33);
  Memo1 = MakeMemo(this, 8, 40, 81, 89);
  Memo2 = MakeMemo(this, 112, 40, 225, 89);
  // Both buttons lie outside the client area: not visible, but reachable with the keyboard.
  Button1 = MakeButton(this, QStringLiteral("Button1"), 32, 200);
  Button2 = MakeButton(this, QStringLiteral("Button2"), 384, 8);
  Label1 = MakeLabel(this, QStringLiteral("Ergebnis:"), 8, 16, 44, 13);
  Label2 = MakeLabel(this, QStringLiteral("Abtast ergebnis:"), 112, 16, 76, 13);
  setTabOrder(Memo1, Memo2);
  setTabOrder(Memo2, Button1);
  setTabOrder(Button1, Button2);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

  FastTimer = driver_->fast_timer();
  Timer3 = driver_->timer3();
  connect(driver_, &ScanDriver::finished, this, &TForm1::finished);
}

void TForm1::Timer1Timer() {
  driver_->Timer1Timer();
}

void TForm1::Timer2Timer() {
  driver_->Timer2Timer();
}

void TForm1::Timer3Timer() {
  driver_->Timer3Timer();
}

void TForm1::xBMP1(std::uint16_t x, std::uint16_t y) {
  driver_->cycle().xBMP1(x, y);
}

void TForm1::Button1Click() {
  driver_->ProbeTest();
}

void TForm1::Button2Click() {
  driver_->SaveScreenshot();
}

void TForm1::AppendResultLine(const std::string& line) {
  Memo1->appendPlainText(QString::fromStdString(line));
}

void TForm1::AppendStepLine(const std::string& line) {
  Memo2->appendPlainText(QString::fromStdString(line));
}

void TForm1::AttachStopKey(platform::GlobalKey* key, platform::StopInbox* inbox) {
  driver_->AttachStopKey(key, inbox);
}

}  // namespace velmor::reader
