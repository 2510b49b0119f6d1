/*
 * Builds the runner's main window and connects its buttons, menus and timers to the script engine,
 * for which it is also the view: editor lines, variable grid, captions and timers. Nearly all
 * handlers pass through Handle, which refuses work while the reader runs and afterwards brings
 * highlight, counters, step timer and observers up to date. Timer1 does the start-up work, Timer2
 * runs one script step per tick, and Timer3 ends the pause after a spin. Whether Timer2 runs is
 * decided in SyncStepTimer from a few shared flags, so code that changes one of them has to call
 * it.
 */
#include "runner/Form1.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>

#include "shared/ReaderContract.h"

namespace velmor::runner {
namespace {

const QString kCaption = QStringLiteral("Velmor Roulette               V 1.00  Test  (2012)");
const QString kOpenFilter = QStringLiteral("CR|*.cr|Alles|*.*");
const QString kSaveFilter = QStringLiteral("CR|*.cr");
const QString kSaveTitle = QStringLiteral("Speichern unter ...");
constexpr int kClientWidth = 665;
constexpr int kClientHeight = 459;
constexpr int kGridRowHeight = 24;
const QColor kLight3D(227, 227, 227);

QPushButton* MakeButton(QWidget* parent, const QString& caption, int x, int y) {
  auto* button = new QPushButton(caption, parent);
  button->setGeometry(x, y, 75, 25);
  return button;
}

// Labels size themselves to their text, growing to the right of their place.
QLabel* MakeLabel(QWidget* parent, const QString& caption, int x, int y) {
  auto* label = new QLabel(caption, parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

// The captions were laid out for a narrower font than Linux has: a caption that would be cut
// off is drawn condensed instead, so that every control keeps its place and size.
template <class Fits>
void Condense(QWidget* widget, Fits&& fits) {
  QFont font = widget->font();
  // Tries the widths from normal to narrowest and keeps the first that fits; if none does, the
  // narrowest stays. The font has to be set before fits() is asked, because it measures the widget
  // as it is now.
  for (int stretch :
       {QFont::Unstretched, QFont::SemiCondensed, QFont::Condensed, QFont::ExtraCondensed}) {
    font.setStretch(stretch);
    widget->setFont(font);
    if (fits()) return;
  }
}

void SetLabelText(QLabel* label, const QString& text) {
  // Status labels are refreshed after each handler and cursor move, so an unchanged text returns
  // early and costs no new layout.
  if (label->text() == text) return;
  label->setText(text);
  label->adjustSize();
}

}  // namespace

void TForm1::ModalReporter::ShowError(const QString& text) {
  // Stops script steps for as long as an error box is open. The depth is a count and not a flag,
  // since the box's event loop can lead to a second box: steps resume only when the outermost one
  // has closed. The destructor lowers it even if showing the box throws.
  struct Depth {
    TForm1& form;
    explicit Depth(TForm1& f) : form(f) {
      ++form.modal_depth_;
      form.SyncStepTimer();
    }
    ~Depth() {
      --form.modal_depth_;
      form.SyncStepTimer();
    }
  } open(form_);
  inner_.ShowError(text);
}

TForm1::TForm1(SettingsStore& store, DesktopTable& table, ErrorReporter& reporter,
               FileDialogs& dialogs, QString first_argument, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      store_(store),
      table_(table),
      reporter_(reporter, *this),
      dialogs_(dialogs),
      first_argument_(std::move(first_argument)),
      engine_(*this, table) {
  table_.AddObserver(this);
  // Repaint, but leave clicks and keys queued until the reader has ended.
  table_.SetWhileWaiting(
      [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  BuildControls();
  ConnectHandlers();
  // Started last, when all controls exist and the handlers are connected. The start-up work itself
  // runs from the event loop, not in the constructor.
  Timer1->start();
}

TForm1::~TForm1() = default;

void TForm1::BuildControls() {
  setWindowTitle(kCaption);
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(8);
  setFont(font);

  MainMenu1 = menuBar();
  Datei1 = MainMenu1->addMenu(QStringLiteral("&Datei"));
  Laden1 = Datei1->addAction(QStringLiteral("&Laden"));
  Speichern1 = Datei1->addAction(QStringLiteral("&Speichern"));
  Speichernunter1 = Datei1->addAction(QStringLiteral("Sp&eichern unter ..."));
  Beenden1 = Datei1->addAction(QStringLiteral("B&eenden"));

  auto* client = new QWidget(this);
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);

  Button1 = MakeButton(client, QStringLiteral("&Run"), 8, 8);
  Button2 = MakeButton(client, QStringLiteral("&Stop"), 88, 8);
  Button2->setEnabled(false);
  Button3 = MakeButton(client, QStringLiteral("&Pause"), 184, 8);
  Button4 = MakeButton(client, QStringLiteral("&Weiter"), 184, 32);
  Button4->setEnabled(false);

  Label4 = MakeLabel(client, QStringLiteral("Speed"), 280, 8);
  TrackBar1 = new QSlider(Qt::Horizontal, client);
  TrackBar1->setGeometry(320, 0, 289, 45);
  TrackBar1->setRange(0, 1000);
  TrackBar1->setValue(1000);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  TrackBar1->setTickInterval(1);
  Label6 = MakeLabel(client, QStringLiteral("100 %"), 624, 8);

  Label7 = MakeLabel(client, QStringLiteral("Run Zeile"), 8, 40);
  Label5 = MakeLabel(client, QStringLiteral("(00)"), 64, 40);
  CheckBox1 = new QCheckBox(QStringLiteral("Durchlauf beenden"), client);
  CheckBox1->setGeometry(280, 40, 113, 17);
  Label3 = MakeLabel(client, QStringLiteral("Ausgabe:"), 400, 48);

  Memo1 = new ScriptEditor(client);
  Memo1->setGeometry(8, 64, 385, 369);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The untouched palette is kept so that SetEditorColour can go back to it and derive the grey
  // one from it.
  editor_palette_ = Memo1->palette();
  Memo1->installEventFilter(this);
  // The counter and the gutter count differently and name different lines, so each says which.
  const QString runLineTip = QStringLiteral(
      "Run Zeile: die Zeile, die zuletzt lief, gezählt ab 0 (die erste Zeile ist 0). Der Rand des "
      "Editors zählt ab 1 und hebt die Zeile hervor, die als Nächstes läuft: nach einem "
      "gewöhnlichen Schritt trägt sie dort die Nummer Run Zeile + 2.");
  Label7->setToolTip(runLineTip);
  Label5->setToolTip(runLineTip);
  Memo1->Gutter()->setToolTip(
      QStringLiteral("Zeilennummern ab 1. Hervorgehoben: die Zeile, die als Nächstes läuft "
                     "(Run Zeile zählt ab 0 und nennt die Zeile, die zuletzt lief)."));

  // Row 0 of the grid is its header row, so that the columns can be resized there.
  StringGrid1 = new QTableWidget(1, 2, client);
  StringGrid1->setGeometry(400, 64, 257, 369);
  StringGrid1->setColumnWidth(0, 113);
  StringGrid1->setColumnWidth(1, 115);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
  StringGrid1->verticalHeader()->setMinimumSectionSize(kGridRowHeight);
  StringGrid1->horizontalHeader()->setFixedHeight(kGridRowHeight);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid1->horizontalHeader()->setHighlightSections(false);
  StringGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  StringGrid1->setHorizontalHeaderItem(0, new QTableWidgetItem);
  StringGrid1->setHorizontalHeaderItem(1, new QTableWidgetItem);
  StringGrid1->setShowGrid(true);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Two rows of cells, the header and one data row, must exist before ShowGridRow(1) indexes them.
  grid_cells_.fill(QStringList{QString(), QString()}, 2);
  ShowGridRow(1);

  Label11 = MakeLabel(client, QStringLiteral("yyyy"), 8, 440);
  Label8 = MakeLabel(client, QStringLiteral(":  "), 32, 440);
  Label10 = MakeLabel(client, QStringLiteral("xxx"), 40, 440);
  Label1 = MakeLabel(client, QStringLiteral("Zeilen:"), 336, 440);
  Label2 = MakeLabel(client, QStringLiteral("00"), 376, 440);
  Label9 = MakeLabel(client, QStringLiteral("(Max 100 Zeilen)"), 576, 440);
  Condense(CheckBox1, [this] { return CheckBox1->sizeHint().width() <= CheckBox1->width(); });
  Condense(Label9, [this] {
    Label9->adjustSize();
    return Label9->geometry().right() < kClientWidth;
  });

  Timer1 = new QTimer(this);
  // Fires once per start, so Timer1Timer has to arm it again itself when the settings could not be
  // loaded.
  Timer1->setSingleShot(true);
  Timer1->setInterval(1);
  // Windows gives 1 ms only to precise timers; elsewhere one this short is precise anyway.
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer2 = new QTimer(this);
  Timer2->setInterval(1000);
  Timer3 = new QTimer(this);
  Timer3->setInterval(kSpinPauseMs);
  // A coarse timer may fire up to 5 % early: the wheel would still be turning.
  Timer2->setTimerType(Qt::PreciseTimer);
  Timer3->setTimerType(Qt::PreciseTimer);

  // The menu bar takes its height from the window, so it is added here to leave the central widget
  // its full 459 pixels.
  setFixedSize(kClientWidth, kClientHeight + MainMenu1->sizeHint().height());
}

void TForm1::ConnectHandlers() {
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
  connect(Timer3, &QTimer::timeout, this, &TForm1::Timer3Timer);
  connect(TrackBar1, &QSlider::valueChanged, this, &TForm1::TrackBar1Change);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  // Ticking the box from the program counts as a click, as it does on the original form.
  connect(CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
  connect(Laden1, &QAction::triggered, this, &TForm1::Laden1Click);
  connect(Speichern1, &QAction::triggered, this, &TForm1::Speichern1Click);
  connect(Speichernunter1, &QAction::triggered, this, &TForm1::Speichernunter1Click);
  connect(Beenden1, &QAction::triggered, this, &TForm1::Beenden1Click);
  connect(Memo1, &QPlainTextEdit::cursorPositionChanged, this, &TForm1::RefreshStatus);
  connect(Memo1, &QPlainTextEdit::textChanged, this, &TForm1::RefreshStatus);
}

// While the reader runs, the window only repaints: input waits in the queue, and a timer that
// fell due does its work afterwards.
template <class Body>
void TForm1::Handle(Body&& body) {
  // Waiting for the reader pumps events from inside a running handler, so another handler can be
  // entered at that point. Its body is dropped here, not postponed: work that must not get lost
  // has to be noted before calling Handle, as Timer3Timer does.
  if (waiting_for_reader_) return;
  Guarded(reporter_, std::forward<Body>(body));
  AfterHandler();
}

void TForm1::AfterHandler() {
  Memo1->ShowRunningLine(engine_.ScriptRunning() ? engine_.NextStepLine() : ScriptEditor::kNoLine);
  RefreshStatus();
  SyncStepTimer();
  NotifyRunState();
}

void TForm1::NotifyRunState() {
  // Observers hear only changes, not every handler. The new state is stored before they are
  // called, so an observer that causes another handler to run does not set off the same message
  // twice.
  if (engine_.ScriptRunning() == observed_running_) return;
  observed_running_ = engine_.ScriptRunning();
  for (RunObserver* observer : observers_) {
    if (observed_running_) {
      observer->ScriptStarted();
    } else {
      observer->ScriptStopped();
    }
  }
}

void TForm1::RefreshStatus() {
  const QTextCursor caret = Memo1->textCursor();
  // Qt counts columns and lines from 0, the display from 1: a caret at the very start shows 1 and
  // 1.
  SetLabelText(Label10, QString::number(caret.positionInBlock() + 1));
  SetLabelText(Label11, QString::number(caret.blockNumber() + 1));
  const int lines = LineCount();
  SetLabelText(Label2, QString::number(lines));
  Button1->setEnabled(lines <= kMaxRunLines);
}

int TForm1::SpeedPercent(int position) {
  // position * 100 / 1000, halves away from zero.
  return position >= 0 ? (position + 5) / 10 : -((-position + 5) / 10);
}

void TForm1::ApplySpeed() {
  // The slider runs from 0 to 1000, so the interval runs from 1001 ms down to 1 ms and never
  // reaches 0; the middle, 500, gives 501 ms.
  const int interval = 1001 - TrackBar1->value();
  // A changed interval restarts the period; the same one must not.
  if (Timer2->interval() != interval) Timer2->setInterval(interval);
}

void TForm1::SyncStepTimer() {
  // Steps need all four: the timer is wanted, a script is running, no reader is being waited for
  // and no error box is open.
  const bool ticks =
      step_timer_enabled_ && engine_.ScriptRunning() && !waiting_for_reader_ && modal_depth_ == 0;
  // start() on an active QTimer would begin its period anew. Since this runs after each handler,
  // frequent events could then keep pushing the next step back; so the timer is touched only when
  // its state has to change.
  if (ticks && !Timer2->isActive()) {
    Timer2->start();
  } else if (!ticks && Timer2->isActive()) {
    Timer2->stop();
  }
}

void TForm1::Timer1Timer() {
  Handle([this] {
    if (!startup_done_) {
      // Set before the work below, so that a script file that fails to load is tried once and not
      // again at every retry for the settings.
      startup_done_ = true;
      SetGridCell(0, 0, " - Name -");
      SetGridCell(1, 0, " - Wert -");
      if (!first_argument_.isEmpty()) {
        ScriptFileName = first_argument_;
        LoadIntoEditor(ScriptFileName);
      }
    }
    ApplySpeed();
    if (!settings_loaded_) {
      // Ticking the box emits toggled, so CheckBox1Click runs nested in this handler and writes
      // the same setting back as "1".
      if (IsFlagSet(store_.ReadSetting(reader_contract::kFinishEarly))) CheckBox1->setChecked(true);
      table_.SetFields(LoadFieldTable(store_));
      // Reached only when both reads above succeeded. If one throws, the flag stays false and the
      // timer is armed again below with the retry interval.
      settings_loaded_ = true;
    }
  });
  if (settings_loaded_) {
    Timer1->stop();
  } else {
    Timer1->start(kStartupRetryMs);
  }
}

void TForm1::Timer2Timer() {
  // No line runs behind an open error box: its nested event loop would otherwise step on.
  if (modal_depth_ > 0) return;
  // A step may run the reader, and then this call lasts until the reader has ended. ReaderStarting
  // stops Timer2 for that time, so steps do not nest.
  Handle([this] { engine_.ScriptStep(); });
}

void TForm1::Timer3Timer() {
  if (waiting_for_reader_) {
    // Handle would drop this tick while the reader runs. The flag keeps it, and ReaderEnded ends
    // the pause in its place.
    spin_pause_due_ = true;
    return;
  }
  Handle([this] { EndSpinPause(); });
}

void TForm1::EndSpinPause() {
  // Timer3 repeats until stopped; left running, it would switch the steps on again at every later
  // tick.
  Timer3->stop();
  SetStepTimerEnabled(true);
}

void TForm1::TrackBar1Change() {
  Handle([this] {
    SetLabelText(Label6, QStringLiteral("%1 %").arg(SpeedPercent(TrackBar1->value())));
    ApplySpeed();
  });
}

void TForm1::Button1Click() {
  Handle([this] { engine_.PrepareRun(); });
}

void TForm1::Button2Click() {
  Handle([this] { engine_.StopScript(); });
}

void TForm1::Button3Click() {
  Handle([this] {
    // The engine is not told about the pause. The script still counts as running, and the other
    // button lets the steps go on from where they stopped.
    SetStepTimerEnabled(false);
    Button3->setEnabled(false);
    Button4->setEnabled(true);
  });
}

void TForm1::Button4Click() {
  Handle([this] {
    SetStepTimerEnabled(true);
    Button4->setEnabled(false);
    Button3->setEnabled(true);
  });
}

void TForm1::CheckBox1Click() {
  Handle([this] {
    store_.WriteSetting(reader_contract::kFinishEarly, CheckBox1->isChecked() ? "1" : "0");
  });
}

void TForm1::Beenden1Click() {
  Handle([this] {
    close();
    QCoreApplication::quit();
  });
}

void TForm1::Laden1Click() {
  Handle([this] {
    const std::optional<QString> path = dialogs_.OpenPath(this, kOpenFilter);
    // Cancelling leaves file name and text as they were. The return leaves only the lambda, so
    // Handle still does its closing work.
    if (!path) return;
    ScriptFileName = *path;
    LoadIntoEditor(ScriptFileName);
  });
}

void TForm1::Speichern1Click() {
  Handle([this] {
    if (ScriptFileName.isEmpty()) {
      SaveAs();
    } else {
      SaveEditorTo(ScriptFileName);
    }
  });
}

void TForm1::Speichernunter1Click() {
  Handle([this] { SaveAs(); });
}

void TForm1::SaveAs() {
  const std::optional<QString> path = dialogs_.SavePath(this, kSaveTitle, kSaveFilter);
  if (!path) return;
  // The name is kept with the extension applied, so that a later plain save goes to the file
  // written here and not to the name as it was typed.
  ScriptFileName = ApplyScriptExtension(*path);
  SaveEditorTo(ScriptFileName);
}

void TForm1::LoadIntoEditor(const QString& path) {
  // The file is read completely before the editor is touched: if loading throws, the old text and
  // its encoding stay.
  ScriptText loaded = LoadScriptFile(path);
  Memo1->setPlainText(loaded.text);
  // Remembered for SaveEditorTo, which passes it on when the text is written back.
  script_encoding_ = loaded.encoding;
}

void TForm1::SaveEditorTo(const QString& path) {
  // The encoding that comes back replaces the old one, so the next save starts from what this one
  // settled on. If the save throws, the old value stays.
  script_encoding_ = SaveScriptFile(path, EditorText(), script_encoding_);
}

QString TForm1::EditorText() const {
  // The raw text: the plain-text form would turn no-break spaces into spaces.
  QString text = Memo1->document()->toRawText();
  // Qt's raw text separates the blocks with U+2029. Without this step a script of several lines
  // would be saved with no line feeds between them.
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Centres the window on its first show only, so that a later show leaves it where the user has
  // moved it. Without a screen the flag stays unset and the next show tries again.
  if (centred_ || screen() == nullptr) return;
  centred_ = true;
  QRect frame = frameGeometry();
  frame.moveCenter(screen()->availableGeometry().center());
  move(frame.topLeft());
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The reader is awaited deep inside a running step, which still uses this window. The close is
  // refused for now and asked for again by ReaderEnded.
  if (waiting_for_reader_) {
    close_requested_ = true;
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
  // Observers are told only about a close that really takes place, not about a refused one.
  if (!event->isAccepted()) return;
  for (RunObserver* observer : observers_) observer->WindowClosing();
}

// Shift+Return would break the line on the screen only: the script would still see one line.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::InsertLineSeparator)) {
    Memo1->insertPlainText(QStringLiteral("\n"));
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

QString TForm1::GridCellText(int column, int row) const {
  if (row < 0 || row >= grid_cells_.size() || column < 0 || column > 1) return {};
  return grid_cells_[row][column];
}

// Puts one row of grid_cells_ on the screen. Row 0 is the table's header and row n its row n - 1,
// so row 3 lands in table row 2. The row must already exist in grid_cells_; the callers see to
// that.
void TForm1::ShowGridRow(int row) {
  const QString& name = grid_cells_[row][0];
  const QString& value = grid_cells_[row][1];
  if (row == 0) {
    StringGrid1->horizontalHeaderItem(0)->setText(name);
    StringGrid1->horizontalHeaderItem(1)->setText(value);
    return;
  }
  // A row beyond the table's present size is only stored. It appears when SetGridRowCount makes
  // room for it.
  if (row > StringGrid1->rowCount()) return;
  QTableWidgetItem* name_item = StringGrid1->item(row - 1, 0);
  if (name_item == nullptr) {
    // The name column is fixed: it looks like the header and cannot be selected.
    name_item = new QTableWidgetItem;
    name_item->setFlags(Qt::ItemIsEnabled);
    name_item->setBackground(palette().button());
    StringGrid1->setItem(row - 1, 0, name_item);
  }
  QTableWidgetItem* value_item = StringGrid1->item(row - 1, 1);
  if (value_item == nullptr) {
    value_item = new QTableWidgetItem;
    value_item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    StringGrid1->setItem(row - 1, 1, value_item);
  }
  if (name_item->text() != name) name_item->setText(name);
  if (value_item->text() != value) value_item->setText(value);
}

// script::ScriptView

int TForm1::LineCount() {
  const QTextDocument* document = Memo1->document();
  int count = document->blockCount();
  // An empty last line does not count: "a", "b" and a final line feed make three blocks but two
  // lines. An empty editor has one empty block and so zero lines. Empty lines further up do count.
  if (document->lastBlock().text().isEmpty()) --count;
  return count;
}

std::string TForm1::LineText(int index) {
  // Lines are numbered from 0. An index outside the script, the uncounted empty last line
  // included, gives an empty string.
  if (index < 0 || index >= LineCount()) return {};
  return Memo1->document()->findBlockByNumber(index).text().toStdString();
}

void TForm1::SetEditorEnabled(bool enabled) {
  Memo1->setEnabled(enabled);
}

void TForm1::SetEditorColour(script::EditorColour colour) {
  if (colour == script::EditorColour::kWindow) {
    Memo1->setPalette(editor_palette_);
    return;
  }
  QPalette light = editor_palette_;
  light.setColor(QPalette::Base, kLight3D);
  Memo1->setPalette(light);
}

void TForm1::SetRunEnabled(bool enabled) {
  Button1->setEnabled(enabled);
}

void TForm1::SetStopEnabled(bool enabled) {
  Button2->setEnabled(enabled);
}

int TForm1::GridRowCount() {
  // The header is counted as a row, as in GridCellText and SetGridCell, though the table itself
  // does not hold it.
  return StringGrid1->rowCount() + 1;
}

void TForm1::SetGridRowCount(int rows) {
  // At least the header and one data row remain, whatever is asked for.
  rows = std::max(rows, 2);
  // The stored cells only grow. Shrinking from 5 rows to 3 removes table rows but keeps their
  // texts, and going back to 5 shows rows 3 and 4 again with what they held.
  if (grid_cells_.size() < rows) grid_cells_.resize(rows, QStringList{QString(), QString()});
  // Has to be read before setRowCount: rows from this number on are new to the table and have no
  // items yet.
  const int shown = StringGrid1->rowCount() + 1;
  StringGrid1->setRowCount(rows - 1);
  for (int row = shown; row < rows; ++row) ShowGridRow(row);
}

void TForm1::SetGridCell(int column, int row, const std::string& text) {
  if (row < 0 || column < 0 || column > 1) return;
  // Writing past the end makes the rows in between with empty cells: a write to row 7 when there
  // are 2 leaves 8. A negative row or a third column is ignored.
  if (grid_cells_.size() <= row) grid_cells_.resize(row + 1, QStringList{QString(), QString()});
  grid_cells_[row][column] = QString::fromStdString(text);
  ShowGridRow(row);
}

void TForm1::SetLineCaption(const std::string& caption) {
  SetLabelText(Label5, QString::fromStdString(caption));
}

void TForm1::ShowError(const std::string& text) {
  // Goes through the reporter that counts open boxes, so no script step runs while the message is
  // shown.
  reporter_.ShowError(QString::fromStdString(text));
}

// Line numbers from the engine go to the editor unchanged, so both must use the same value for "no
// line".
static_assert(ScriptEditor::kNoLine == script::kNoLine);

// The box points at the line it names, and the cursor waits there when the box has closed.
void TForm1::ShowLineError(const std::string& text, int line) {
  Memo1->ShowRunningLine(ScriptEditor::kNoLine);
  Memo1->ShowErrorLine(line);
  ShowError(text);
  Memo1->PutCursorOnLine(line);
}

void TForm1::SetStepTimerEnabled(bool enabled) {
  // Holds what is wanted, not whether the timer runs: an open error box or a waiting reader can
  // still keep it stopped, and it starts once they are gone.
  step_timer_enabled_ = enabled;
  SyncStepTimer();
}

void TForm1::SetSpinPauseTimerEnabled(bool enabled) {
  // A pause already under way is left alone, since starting the timer again would make it longer.
  if (enabled && !Timer3->isActive()) {
    Timer3->start();
  } else if (!enabled) {
    Timer3->stop();
  }
}

// TableObserver

void TForm1::ReaderStarting() {
  // Query calls this before it launches the reader, so the flag is up before the first events are
  // pumped.
  waiting_for_reader_ = true;
  SyncStepTimer();
}

void TForm1::ReaderEnded(const script::QueryResult& /*result*/) {
  // Cleared first, because EndSpinPause and SyncStepTimer both read it and would otherwise leave
  // the steps stopped.
  waiting_for_reader_ = false;
  if (spin_pause_due_) {
    spin_pause_due_ = false;
    EndSpinPause();
  }
  SyncStepTimer();
  if (close_requested_) {
    // Queued, because this call still sits inside Query and the step that asked for it. The window
    // closes from the event loop, once they have returned.
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
  }
}

}  // namespace velmor::runner
