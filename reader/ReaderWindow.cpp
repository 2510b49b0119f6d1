#include "reader/ReaderWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

#include "platform/ProgramFiles.h"
#include "shared/ReaderContract.h"

namespace velmor::reader {

void StderrReporter::ShowError(const QString& text) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
}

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
      reporter_(reporter),
      hidden_(hidden),
      timings_(timings),
      archive_(desktop, std::move(working_folder)),
      cycle_(store, desktop, processes, *this,
             ScanHooks{[this] { archive_.Save(); }, [this](int code) { Finish(code); },
                       platform::ExecutableFileName(reader_contract::kProgram)}) {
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

  // Precise timers: the coarse kind may stretch 2 ms to several, and the stop request must be
  // seen within a few milliseconds.
  FastTimer = new QTimer(this);
  FastTimer->setTimerType(Qt::PreciseTimer);
  FastTimer->setInterval(timings_.fast);
  connect(FastTimer, &QTimer::timeout, this, &TForm1::FastTimerTick);
  Timer3 = new QTimer(this);
  Timer3->setTimerType(Qt::PreciseTimer);
  Timer3->setInterval(timings_.timer3);
  connect(Timer3, &QTimer::timeout, this, &TForm1::Timer3Timer);
  FastTimer->start();
  Timer3->start();
}

void TForm1::FastTimerTick() {
  Timer2Timer();
  if (!cycle_.ended()) Timer1Timer();
  PaceFastTimer();
}

void TForm1::PaceFastTimer() {
  if (cycle_.ended()) return;
  std::chrono::milliseconds interval = timings_.fast;
  if (cycle_.phase() == ScanPhase::AwaitProbe) interval = timings_.stop_poll;
  if (cycle_.phase() == ScanPhase::Published) interval = timings_.idle;
  // Setting the interval restarts the timer: only do it on a change of pace.
  if (FastTimer->intervalAsDuration() != interval) FastTimer->setInterval(interval);
}

void TForm1::Timer1Timer() {
  const bool publishing = cycle_.phase() == ScanPhase::AwaitPublish && !cycle_.ended();
  bool done = false;
  Guarded(reporter_, [&] {
    cycle_.Timer1Tick();
    done = true;
  });
  if (!publishing || cycle_.ended()) return;
  Timer3->stop();  // the scan is over
  if (stop_key_ != nullptr) stop_key_->Disarm();
  if (hidden_) Finish(done ? 0 : 1);
}

void TForm1::Timer2Timer() {
  Guarded(reporter_, [&] { cycle_.Timer2Tick(); });
}

void TForm1::Timer3Timer() {
  Guarded(reporter_, [&] { cycle_.Timer3Tick(); });
  PaceFastTimer();  // a step that left a move due brings the fast timer back to 2 ms
}

void TForm1::xBMP1(std::uint16_t x, std::uint16_t y) {
  cycle_.xBMP1(x, y);
}

void TForm1::Button1Click() {
  Guarded(reporter_, [&] { cycle_.ProbeTest(); });
}

void TForm1::Button2Click() {
  Guarded(reporter_, [&] { archive_.Save(); });
}

void TForm1::AppendResultLine(const std::string& line) {
  Memo1->appendPlainText(QString::fromStdString(line));
}

void TForm1::AppendStepLine(const std::string& line) {
  Memo2->appendPlainText(QString::fromStdString(line));
}

void TForm1::AttachStopKey(platform::GlobalKey* key) {
  if (stop_key_ != nullptr || key == nullptr) return;
  stop_key_ = new StopKeyWatcher(key, this);
  connect(stop_key_, &StopKeyWatcher::pressed, this, &TForm1::StopKeyPressed);
  const ScanPhase phase = cycle_.phase();
  if (!cycle_.ended() && phase != ScanPhase::Published) stop_key_->Arm();
}

void TForm1::StopKeyPressed() {
  if (cycle_.ended() || cycle_.phase() == ScanPhase::Published) return;
  AppendStepLine("Stopptaste");
  // Finish comes through the cycle's end hook.
  cycle_.Abort(reader_contract::kStoppedByKey);
}

void TForm1::Finish(int exit_code) {
  if (stop_key_ != nullptr) stop_key_->Disarm();
  FastTimer->stop();
  Timer3->stop();
  emit finished(exit_code);
}

}  // namespace velmor::reader
