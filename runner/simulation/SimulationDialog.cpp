/*
 * Builds the simulation window, reads its fields into a settings object and runs RunSimulation()
 * on a worker thread, then shows the figures, charts and a closing status. Start(), the worker and
 * Finished() hand the same members on in turn: settings_ is fixed before the thread starts,
 * result_ belongs to the worker while it runs, and the window reads it only once Finished() has
 * been called. cancel_ is the one flag both threads touch during a run, hence atomic. worker_ is
 * non-null from Start() until Finished() and thereby marks a run in progress.
 */
#include "runner/simulation/SimulationDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <exception>
#include <sstream>

#include "base/SuiteError.h"
#include "runner/simulation/BankChart.h"
#include "runner/simulation/LogNumbers.h"
#include "runner/simulation/NumberFile.h"
#include "runner/simulation/SimulationReport.h"
#include "ui/Translation.h"

namespace velmor::runner::simulation {

namespace {

// The values are the combo box indexes, so they must keep the order in which the constructor adds
// the items to Source.
enum SourceIndex { kWheel = 0, kFile = 1, kLog = 2 };

QSpinBox* MakeSpin(QWidget* parent, int low, int high, int value) {
  auto* spin = new QSpinBox(parent);
  // The range has to come first: a new spin box stops at 99, so setting 1000 before it would leave
  // 99.
  spin->setRange(low, high);
  spin->setValue(value);
  spin->setGroupSeparatorShown(true);
  return spin;
}

}  // namespace

SimulationDialog::SimulationDialog(std::vector<std::string> lines, QString log_folder,
                                   QWidget* parent)
    : QDialog(parent), lines_(std::move(lines)), log_folder_(std::move(log_folder)) {
  setWindowTitle(tr("Simulation"));
  Games = MakeSpin(this, 1, 100'000'000, 1000);
  Sessions = MakeSpin(this, 1, 1'000'000, 100);
  Bank = MakeSpin(this, 1, 2'000'000'000, 100);
  Seed = MakeSpin(this, 0, 2'000'000'000, 1);
  Source = new QComboBox(this);
  Source->addItems({tr("Kessel (zufällig, mit Startwert)"), tr("Zahlen aus Datei"),
                    tr("Zahlen aus Spielprotokoll")});
  NumberFile = new QLineEdit(this);
  auto* browse = new QPushButton(QStringLiteral("..."), this);
  LogFrom = new QDateEdit(QDate::currentDate().addDays(-7), this);
  LogTo = new QDateEdit(QDate::currentDate(), this);
  for (QDateEdit* day : {LogFrom, LogTo}) {
    day->setCalendarPopup(true);
    day->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  }
  KeepRows = new QCheckBox(tr("Jedes Spiel behalten (zum Speichern)"), this);
  StartButton = new QPushButton(tr("&Start"), this);
  CancelButton = new QPushButton(tr("&Abbrechen"), this);
  CancelButton->setEnabled(false);
  SaveButton = new QPushButton(tr("S&peichern ..."), this);
  SaveButton->setEnabled(false);
  Progress = new QProgressBar(this);
  Status = new QLabel(this);
  Status->setWordWrap(true);
  Chart = new BankChart(this);
  Histogram = new FinalBankHistogram(this);
  Figures = new QTableWidget(0, 2, this);
  Figures->setHorizontalHeaderLabels({tr("Kennzahl"), tr("Wert")});
  Figures->verticalHeader()->hide();
  Figures->horizontalHeader()->setStretchLastSection(true);
  Figures->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Figures->setMinimumWidth(300);

  auto* form = new QFormLayout;
  form->addRow(tr("Spiele je Sitzung"), Games);
  form->addRow(tr("Sitzungen"), Sessions);
  form->addRow(tr("Startkapital (Stücke)"), Bank);
  form->addRow(tr("Startwert"), Seed);
  form->addRow(tr("Zahlen"), Source);
  auto* file_row = new QHBoxLayout;
  file_row->addWidget(NumberFile);
  file_row->addWidget(browse);
  form->addRow(tr("Datei"), file_row);
  auto* days = new QHBoxLayout;
  days->addWidget(LogFrom);
  days->addWidget(new QLabel(tr("bis"), this));
  days->addWidget(LogTo);
  form->addRow(tr("Tage"), days);
  form->addRow(KeepRows);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(StartButton);
  buttons->addWidget(CancelButton);
  buttons->addWidget(SaveButton);
  auto* left = new QVBoxLayout;
  left->addLayout(form);
  left->addLayout(buttons);
  left->addWidget(Progress);
  left->addWidget(Status);
  left->addWidget(Figures, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(Chart, 3);
  right->addWidget(Histogram, 2);
  // Constructed on the dialog itself, so it becomes the window's layout and takes over the nested
  // ones.
  auto* all = new QHBoxLayout(this);
  all->addLayout(left);
  all->addLayout(right, 1);

  connect(StartButton, &QPushButton::clicked, this, [this] { Start(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { Cancel(); });
  connect(SaveButton, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getSaveFileName(this, tr("Spiele speichern"), QString(),
                                                      QStringLiteral("CSV (*.csv)"));
    // An empty path means the user cancelled the file dialog.
    if (!path.isEmpty()) SaveRows(path);
  });
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, tr("Zahlen laden"));
    if (path.isEmpty()) return;
    NumberFile->setText(path);
    // Choosing a file also selects it as the source; otherwise the next run would still follow the
    // old choice and ignore the path.
    Source->setCurrentIndex(kFile);
  });
}

// The worker uses lines_, settings_, result_ and cancel_ through this, so it has to be over before
// the members go. worker_ can still be set although the thread has ended, namely when Finished()
// was queued but not yet delivered.
SimulationDialog::~SimulationDialog() {
  Cancel();
  if (worker_) {
    worker_->wait();
    delete worker_;
  }
}

// Reads widgets and therefore belongs on the window's thread. Loading the numbers may throw, which
// Start() turns into a status text. With the wheel as source, numbers keeps its default.
SimulationSettings SimulationDialog::SettingsFromFields() {
  SimulationSettings settings;
  settings.games = Games->value();
  settings.sessions = Sessions->value();
  settings.bank = Bank->value();
  settings.seed = static_cast<std::uint64_t>(Seed->value());
  settings.keep_rows = KeepRows->isChecked();
  // Independent of the check box: Finished() passes the banks to the chart after every run.
  settings.keep_banks = true;
  settings.texts = &ApplicationTexts();
  if (Source->currentIndex() == kFile) {
    settings.numbers = LoadNumberFile(NumberFile->text().toStdString());
  } else if (Source->currentIndex() == kLog) {
    settings.numbers = NumbersFromGameLog(log_folder_, LogFrom->date(), LogTo->date());
  }
  return settings;
}

void SimulationDialog::Start() {
  // A second start would overwrite settings_ while the worker reads it.
  if (worker_) return;
  try {
    // Done before any widget changes, so a failure leaves the buttons, the previous settings and
    // the previous result as they were.
    settings_ = SettingsFromFields();
  } catch (const std::exception& e) {
    Status->setText(UserErrorText(e));
    return;
  }
  // Cancel() leaves the flag set, so without this reset one cancelled run would carry over into
  // the next.
  cancel_ = false;
  // Sessions is at least 1, which avoids the range 0 to 0 that Qt draws as an endless busy bar.
  Progress->setRange(0, settings_.sessions);
  Progress->setValue(0);
  Status->setText(tr("Läuft ..."));
  StartButton->setEnabled(false);
  CancelButton->setEnabled(true);
  // The worker is about to replace result_, so its rows must not be saved meanwhile.
  SaveButton->setEnabled(false);
  worker_ = QThread::create([this] {
    result_ = RunSimulation(lines_, settings_, &cancel_, [this](int done) {
      // The callback runs on the worker, where widgets must not be touched. Queued, the update
      // reaches the window's thread without the worker waiting for it, which also keeps
      // closeEvent() and the destructor from deadlocking while they block in wait().
      QMetaObject::invokeMethod(
          Progress, [this, done] { Progress->setValue(done); }, Qt::QueuedConnection);
    });
  });
  connect(worker_, &QThread::finished, this, [this] { Finished(); });
  worker_->start();
}

// Only raises the flag and returns at once; the run ends later, and Finished() then restores the
// buttons. Without a run it has no lasting effect, as Start() clears the flag.
void SimulationDialog::Cancel() {
  cancel_ = true;
}

// Delivered on the window's thread after the worker's function has returned, so result_ can be
// read here without a lock.
void SimulationDialog::Finished() {
  // This is called from the thread object's own signal, so deletion is left to the event loop.
  worker_->deleteLater();
  worker_ = nullptr;
  StartButton->setEnabled(true);
  CancelButton->setEnabled(false);
  SaveButton->setEnabled(!result_.rows.empty());
  summary_ = QString::fromStdString(FormatSummary(settings_, result_));
  ShowFigures();
  Chart->SetBanks(settings_.bank, result_.banks);
  std::vector<std::int64_t> finals;
  for (const SessionResult& session : result_.sessions) finals.push_back(session.final_bank);
  Histogram->SetBanks(std::move(finals));
  QString status = cancel_ ? tr("Abgebrochen.") : tr("Fertig.");
  // The first session in order that ended with an error or without a spin decides the text, even
  // over a cancellation. If session 2 never spun and session 5 failed, the message is the one
  // about the missing spin.
  for (const SessionResult& session : result_.sessions) {
    if (session.end == SessionEnd::kError) {
      status = QString::fromStdString(session.error);
      break;
    }
    if (session.end == SessionEnd::kNoSpin) {
      status = tr("Das Skript dreht nicht: %1 Schritte ohne DREHEN.").arg(kMaxStepsWithoutSpin);
      break;
    }
  }
  Status->setText(status);
}

void SimulationDialog::ShowFigures() {
  const QStringList lines = summary_.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  Figures->setRowCount(static_cast<int>(lines.size()));
  for (int row = 0; row < lines.size(); ++row) {
    // Splits at the first separator: "bank_empty: 3" has it at 10, so the name is the first 10
    // characters and the value starts at 12. A value that contains ": " itself stays whole.
    const int colon = static_cast<int>(lines[row].indexOf(QStringLiteral(": ")));
    Figures->setItem(row, 0, new QTableWidgetItem(lines[row].left(colon)));
    Figures->setItem(row, 1, new QTableWidgetItem(lines[row].mid(colon + 2)));
  }
}

// Checks for rows itself, since callers can get here without the button that Finished() enables.
bool SimulationDialog::SaveRows(const QString& path) {
  if (result_.rows.empty()) {
    Status->setText(tr("Keine Spiele zum Speichern: \"Jedes Spiel behalten\" wählen."));
    return false;
  }
  std::ostringstream rows;
  WriteGameRows(rows, result_.rows);
  const std::string bytes = rows.str();
  QFile file(path);
  // QFile buffers, so a full disk may show only on flush; all three steps must succeed. The text
  // is complete before the file is truncated.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size()) ||
      !file.flush()) {
    Status->setText(tr("Die Datei %1 kann nicht geschrieben werden.").arg(path));
    return false;
  }
  Status->setText(tr("Gespeichert: %1").arg(path));
  return true;
}

void SimulationDialog::closeEvent(QCloseEvent* event) {
  Cancel();
  // Blocks until the worker has noticed the flag. Finished() is still queued afterwards and runs
  // once the event loop continues, if the dialog still exists.
  if (worker_) worker_->wait();
  QDialog::closeEvent(event);
}

}  // namespace velmor::runner::simulation
