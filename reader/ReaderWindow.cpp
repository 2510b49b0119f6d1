/*
 * Lays out a small fixed-size window and leaves the scanning to a ScanDriver that it creates as
 * its child. Ticks, clicks and the stop key are forwarded down to the driver. Text comes back
 * through the private ScanLog base, which the driver receives as *this, and lands in the result or
 * the step box. The driver's finished signal is passed on unchanged.
 */
#include "reader/ReaderWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace velmor::reader {

namespace {

QPlainTextEdit* MakeMemo(QWidget* parent, int left, int top, int width, int height) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setGeometry(left, top, width, height);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Without this, Tab would be typed into the box and the keyboard could not move on to the
  // buttons.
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

// The driver starts its timers before the text boxes exist. That works because timeouts arrive
// through the event loop, once this constructor has set the boxes, so no events may be processed
// in here.
ReaderWindow::ReaderWindow(SettingsStore& store, platform::Desktop& desktop,
                           platform::Processes& processes, ErrorReporter& reporter,
                           std::filesystem::path working_folder, bool hidden, ReaderTimings timings,
                           QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      driver_(new ScanDriver(store, desktop, processes, *this, reporter, std::move(working_folder),
                             hidden, timings, this)) {
  setObjectName(QStringLiteral("ReaderWindow"));
  setWindowTitle(tr("Zahl erkennung"));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  setFont(font);
  setFixedSize(347, 139);
  // Needs the fixed size set above: on a 1920 by 1080 screen at the origin, centre (959, 539) less
  // (173, 69) gives (786, 470). Without a screen the window keeps its default place.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());

  blank_image_ = new QLabel(this);
  blank_image_->setGeometry(88, 0, 41, 33);
  result_text_ = MakeMemo(this, 8, 40, 81, 89);
  step_text_ = MakeMemo(this, 112, 40, 225, 89);
  // Both buttons lie outside the client area: not visible, but reachable with the keyboard.
  probe_test_button_ = MakeButton(this, QStringLiteral("Button1"), 32, 200);
  screenshot_button_ = MakeButton(this, QStringLiteral("Button2"), 384, 8);
  result_caption_ = MakeLabel(this, tr("Ergebnis:"), 8, 16, 44, 13);
  step_caption_ = MakeLabel(this, tr("Abtast ergebnis:"), 112, 16, 76, 13);
  setTabOrder(result_text_, step_text_);
  setTabOrder(step_text_, probe_test_button_);
  setTabOrder(probe_test_button_, screenshot_button_);
  connect(probe_test_button_, &QPushButton::clicked, this, &ReaderWindow::ProbeTestClick);
  connect(screenshot_button_, &QPushButton::clicked, this, &ReaderWindow::ScreenshotClick);

  fast_timer_ = driver_->fast_timer();
  step_timer_ = driver_->step_timer();
  connect(driver_, &ScanDriver::finished, this, &ReaderWindow::finished);
}

void ReaderWindow::PublishTick() {
  driver_->PublishTick();
}

void ReaderWindow::StopOrMoveTick() {
  driver_->StopOrMoveTick();
}

void ReaderWindow::StepTick() {
  driver_->StepTick();
}

// Goes straight to the lit scan, past the driver's error guard, so a refused probe throws to the
// caller. It also replaces the colour that the scan's next rest step prints.
void ReaderWindow::ProbeAt(std::int32_t x, std::int32_t y) {
  driver_->cycle().ProbeAt(x, y);
}

void ReaderWindow::ProbeTestClick() {
  driver_->ProbeTest();
}

void ReaderWindow::ScreenshotClick() {
  driver_->SaveScreenshot();
}

void ReaderWindow::AppendResultLine(const std::string& line) {
  result_text_->appendPlainText(QString::fromStdString(line));
}

void ReaderWindow::AppendStepLine(const std::string& line) {
  step_text_->appendPlainText(QString::fromStdString(line));
}

void ReaderWindow::AttachStopKey(platform::GlobalKey* key, platform::StopInbox* inbox) {
  driver_->AttachStopKey(key, inbox);
}

}  // namespace velmor::reader
