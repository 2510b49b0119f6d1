/*
 * Builds the runner's window with fixed positions and passes the user's actions to the play
 * session, which in turn calls back here for script lines, output cells and button states. Most
 * handlers run through Handle, which drops them while the reader is awaited, reports their errors
 * and then refreshes the line mark, counters and Run button. A one-shot startup timer loads the
 * script named at the start and the settings, and is started again until the settings have been
 * read. A close asked for during a reading is remembered and carried out once the reader has
 * ended.
 */
#include "runner/RunnerWindow.h"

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
#include <chrono>

#include "shared/ReaderContract.h"
#include "ui/Translation.h"

namespace velmor::runner {
namespace {

const QString kCaption = QStringLiteral("Velmor Roulette               V 1.00  Test  (2012)");
// Translated where they are shown, once the translation is installed.
constexpr char kOpenFilter[] =
    QT_TRANSLATE_NOOP("velmor::runner::RunnerWindow", "CR|*.cr|Alles|*.*");
const QString kSaveFilter = QStringLiteral("CR|*.cr");
constexpr char kSaveTitle[] =
    QT_TRANSLATE_NOOP("velmor::runner::RunnerWindow", "Speichern unter ...");
// The control positions below are relative to this area, which has no layout: a change of size
// moves nothing by itself.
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
  // Tries ever narrower widths and keeps the first that fits; if none does, the narrowest stays.
  // The font is set before fits() is asked, because fits() measures the widget itself.
  QFont font = widget->font();
  for (int stretch :
       {QFont::Unstretched, QFont::SemiCondensed, QFont::Condensed, QFont::ExtraCondensed}) {
    font.setStretch(stretch);
    widget->setFont(font);
    if (fits()) return;
  }
}

// Called after every step and caret move, so an unchanged text costs no repaint. The labels are in
// no layout, so without adjustSize a longer text would be cut off at the old width.
void SetLabelText(QLabel* label, const QString& text) {
  if (label->text() == text) return;
  label->setText(text);
  label->adjustSize();
}

}  // namespace

// The session knows of the box from before it opens until it has closed. Open's destructor reports
// the closing, so the count stays balanced even if the inner reporter throws.
void RunnerWindow::ModalReporter::ShowError(const QString& text) {
  struct Open {
    play::PlaySession& session;
    explicit Open(play::PlaySession& s) : session(s) { session.ModalOpened(); }
    ~Open() { session.ModalClosed(); }
  } open(session_);
  inner_.ShowError(text);
}

// CustomizeWindowHint switches off the default title bar buttons, so only the listed ones appear.
// There is no maximise button, as the window has a fixed size.
RunnerWindow::RunnerWindow(SettingsStore& store, play::PlayTable& table, ErrorReporter& reporter,
                           FileDialogs& dialogs, QString first_argument, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      store_(store),
      session_(table, pacer_, *this, ApplicationTexts()),
      reporter_(reporter, session_),
      dialogs_(dialogs),
      first_argument_(std::move(first_argument)) {
  // The window hears of the reader's end to close then, if it was asked to meanwhile.
  session_.AddObserver(this);
  BuildControls();
  // Connected after the controls have their initial values, so that setting those runs no handler.
  // The timer's first tick comes only when the event loop runs, after construction.
  ConnectHandlers();
  startup_timer_->start();
}

RunnerWindow::~RunnerWindow() = default;

void RunnerWindow::BuildControls() {
  setWindowTitle(kCaption);
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(8);
  setFont(font);

  file_menu_ = menuBar()->addMenu(tr("&Datei"));
  load_action_ = file_menu_->addAction(tr("&Laden"));
  save_action_ = file_menu_->addAction(tr("&Speichern"));
  save_as_action_ = file_menu_->addAction(tr("Sp&eichern unter ..."));
  quit_action_ = file_menu_->addAction(tr("B&eenden"));

  auto* client = new QWidget(this);
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);

  run_button_ = MakeButton(client, QStringLiteral("&Run"), 8, 8);
  stop_button_ = MakeButton(client, QStringLiteral("&Stop"), 88, 8);
  stop_button_->setEnabled(false);
  pause_button_ = MakeButton(client, QStringLiteral("&Pause"), 184, 8);
  resume_button_ = MakeButton(client, tr("&Weiter"), 184, 32);
  resume_button_->setEnabled(false);

  speed_caption_ = MakeLabel(client, QStringLiteral("Speed"), 280, 8);
  speed_slider_ = new QSlider(Qt::Horizontal, client);
  speed_slider_->setGeometry(320, 0, 289, 45);
  speed_slider_->setRange(0, 1000);
  speed_slider_->setValue(1000);
  speed_slider_->setTickPosition(QSlider::TicksBelow);
  speed_slider_->setTickInterval(1);
  speed_label_ = MakeLabel(client, QStringLiteral("100 %"), 624, 8);

  run_line_caption_ = MakeLabel(client, tr("Run Zeile"), 8, 40);
  run_line_label_ = MakeLabel(client, QStringLiteral("(00)"), 64, 40);
  finish_early_box_ = new QCheckBox(tr("Durchlauf beenden"), client);
  finish_early_box_->setGeometry(280, 40, 113, 17);
  output_caption_ = MakeLabel(client, tr("Ausgabe:"), 400, 48);

  script_editor_ = new ScriptEditor(client);
  script_editor_->setGeometry(8, 64, 385, 369);
  script_editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
  script_editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  script_editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Kept before any colour change; SetEditorColour returns to this palette and derives the light
  // one from it.
  editor_palette_ = script_editor_->palette();
  script_editor_->installEventFilter(this);
  // The counter and the gutter count differently and name different lines, so each says which.
  const QString runLineTip = tr(
      "Run Zeile: die Zeile, die zuletzt lief, gezählt ab 0 (die erste Zeile ist 0). Der Rand des "
      "Editors zählt ab 1 und hebt die Zeile hervor, die als Nächstes läuft: nach einem "
      "gewöhnlichen Schritt trägt sie dort die Nummer Run Zeile + 2.");
  run_line_caption_->setToolTip(runLineTip);
  run_line_label_->setToolTip(runLineTip);
  script_editor_->Gutter()->setToolTip(
      tr("Zeilennummern ab 1. Hervorgehoben: die Zeile, die als Nächstes läuft "
         "(Run Zeile zählt ab 0 und nennt die Zeile, die zuletzt lief)."));

  // Row 0 of the grid is its header row, so that the columns can be resized there.
  output_grid_ = new QTableWidget(1, 2, client);
  output_grid_->setGeometry(400, 64, 257, 369);
  output_grid_->setColumnWidth(0, 113);
  output_grid_->setColumnWidth(1, 115);
  output_grid_->verticalHeader()->hide();
  output_grid_->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
  output_grid_->verticalHeader()->setMinimumSectionSize(kGridRowHeight);
  output_grid_->horizontalHeader()->setFixedHeight(kGridRowHeight);
  output_grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  output_grid_->horizontalHeader()->setHighlightSections(false);
  output_grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // ShowGridRow writes the header texts through these items without a null check, so they must
  // exist before row 0 is first shown.
  output_grid_->setHorizontalHeaderItem(0, new QTableWidgetItem);
  output_grid_->setHorizontalHeaderItem(1, new QTableWidgetItem);
  output_grid_->setShowGrid(true);
  output_grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  output_grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  output_grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Two rows to begin with: row 0 for the header and row 1 for the single table row made above.
  grid_cells_.fill(QStringList{QString(), QString()}, 2);
  ShowGridRow(1);

  caret_line_label_ = MakeLabel(client, QStringLiteral("yyyy"), 8, 440);
  caret_separator_ = MakeLabel(client, QStringLiteral(":  "), 32, 440);
  caret_column_label_ = MakeLabel(client, QStringLiteral("xxx"), 40, 440);
  line_count_caption_ = MakeLabel(client, tr("Zeilen:"), 336, 440);
  line_count_label_ = MakeLabel(client, QStringLiteral("00"), 376, 440);
  line_limit_caption_ = MakeLabel(client, tr("(Max 100 Zeilen)"), 576, 440);
  // The check box has a fixed width, so its wanted width is compared with that. The label grows
  // with its text, so its right edge must stay inside the client area: from x = 576 it may be up
  // to 89 pixels wide, ending at 664.
  Condense(finish_early_box_,
           [this] { return finish_early_box_->sizeHint().width() <= finish_early_box_->width(); });
  Condense(line_limit_caption_, [this] {
    line_limit_caption_->adjustSize();
    return line_limit_caption_->geometry().right() < kClientWidth;
  });

  startup_timer_ = new QTimer(this);
  // Single shot, so no second tick can come in while the first has an error box open.
  // OnStartupTimer starts it again where needed.
  startup_timer_->setSingleShot(true);
  startup_timer_->setInterval(1);
  // Windows gives 1 ms only to precise timers; elsewhere one this short is precise anyway.
  startup_timer_->setTimerType(Qt::PreciseTimer);

  // The menu bar takes its height from the window, so it is added for the client area to keep its
  // full height.
  setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

void RunnerWindow::ConnectHandlers() {
  connect(startup_timer_, &QTimer::timeout, this, &RunnerWindow::OnStartupTimer);
  connect(speed_slider_, &QSlider::valueChanged, this, &RunnerWindow::OnSpeedChanged);
  connect(run_button_, &QPushButton::clicked, this, &RunnerWindow::OnRunClicked);
  connect(stop_button_, &QPushButton::clicked, this, &RunnerWindow::OnStopClicked);
  connect(pause_button_, &QPushButton::clicked, this, &RunnerWindow::OnPauseClicked);
  connect(resume_button_, &QPushButton::clicked, this, &RunnerWindow::OnResumeClicked);
  // Ticking the box from the program (the flag read at the start) counts as a click.
  connect(finish_early_box_, &QCheckBox::toggled, this, &RunnerWindow::OnFinishEarlyToggled);
  connect(load_action_, &QAction::triggered, this, &RunnerWindow::OnLoad);
  connect(save_action_, &QAction::triggered, this, &RunnerWindow::OnSave);
  connect(save_as_action_, &QAction::triggered, this, &RunnerWindow::OnSaveAs);
  connect(quit_action_, &QAction::triggered, this, &RunnerWindow::OnQuit);
  connect(script_editor_, &QPlainTextEdit::cursorPositionChanged, this,
          &RunnerWindow::RefreshStatus);
  connect(script_editor_, &QPlainTextEdit::textChanged, this, &RunnerWindow::RefreshStatus);
  connect(script_editor_, &QPlainTextEdit::textChanged, this, [this] { ++lines_revision_; });
}

// While the reader runs, the window only repaints: input waits in the queue, and a timer that
// fell due does its work afterwards.
template <class Body>
void RunnerWindow::Handle(Body&& body) {
  // A return inside body leaves only the body; the refresh below still follows, also after a
  // cancelled file dialog. Handlers may nest: ticking the box in OnStartupTimer runs
  // OnFinishEarlyToggled inside it, with a refresh of its own.
  if (session_.WaitingForReader()) return;
  Guarded(reporter_, std::forward<Body>(body));
  ShowNextLine(session_.NextLine());
}

void RunnerWindow::RefreshStatus() {
  const QTextCursor caret = script_editor_->textCursor();
  // Qt counts columns and blocks from 0, the labels from 1.
  SetLabelText(caret_column_label_, QString::number(caret.positionInBlock() + 1));
  SetLabelText(caret_line_label_, QString::number(caret.blockNumber() + 1));
  const int lines = LineCount();
  SetLabelText(line_count_label_, QString::number(lines));
  // Run's state depends on the line count alone and replaces whatever SetRunEnabled set before. An
  // empty script leaves Run enabled.
  run_button_->setEnabled(lines <= kMaxRunLines);
}

// Examples: 994 gives 999 / 10 = 99, 995 gives 1000 / 10 = 100, and 4 gives 0. Integer division
// cuts towards zero, so a negative position is rounded as a positive one and then negated: -5
// gives -1.
int RunnerWindow::SpeedPercent(int position) {
  // position * 100 / 1000, halves away from zero.
  return position >= 0 ? (position + 5) / 10 : -((-position + 5) / 10);
}

// The slider's full 1000 gives 1 ms per step and 0 gives 1001 ms, so the interval never falls to
// zero.
void RunnerWindow::ApplySpeed() {
  session_.SetStepInterval(std::chrono::milliseconds(1001 - speed_slider_->value()));
}

void RunnerWindow::OnStartupTimer() {
  Handle([this] {
    if (!startup_done_) {
      // Set before the work, so a script that cannot be loaded is reported once and not again at
      // each retry.
      startup_done_ = true;
      SetGridCell(0, 0, tr(" - Name -").toStdString());
      SetGridCell(1, 0, tr(" - Wert -").toStdString());
      if (!first_argument_.isEmpty()) {
        SetScriptFileName(first_argument_);
        LoadIntoEditor(script_file_name_);
      }
    }
    // The slider got its value before its signal was connected, so this is where the session
    // learns the initial interval.
    ApplySpeed();
    if (!settings_loaded_) {
      // If reading the flag or the table settings throws, settings_loaded_ stays false and both
      // are read again at the next tick. Ticking the box writes the flag back through
      // OnFinishEarlyToggled; an unset flag leaves the box as it is.
      if (IsFlagSet(store_.ReadSetting(reader_contract::kFinishEarly)))
        finish_early_box_->setChecked(true);
      session_.LoadTableSettings();
      settings_loaded_ = true;
    }
  });
  // Outside Handle, so that the retry is also set when Handle returned at once or its body failed.
  if (settings_loaded_) {
    startup_timer_->stop();
  } else {
    startup_timer_->start(kStartupRetryMs);
  }
}

void RunnerWindow::OnSpeedChanged() {
  Handle([this] {
    SetLabelText(speed_label_, QStringLiteral("%1 %").arg(SpeedPercent(speed_slider_->value())));
    ApplySpeed();
  });
}

// Run and Stop go straight to the session, with no check here for a reading in progress.
void RunnerWindow::OnRunClicked() {
  session_.Run();
}

void RunnerWindow::OnStopClicked() {
  session_.Stop();
}

// Pause and Weiter only hold and release the steps; the end of a spin pause releases them as
// well, and the buttons stay as they are then.
void RunnerWindow::OnPauseClicked() {
  // Checked before anything changes, so that the session and the two buttons stay in step.
  if (session_.WaitingForReader()) return;
  session_.Pause();
  pause_button_->setEnabled(false);
  resume_button_->setEnabled(true);
}

void RunnerWindow::OnResumeClicked() {
  if (session_.WaitingForReader()) return;
  session_.Resume();
  resume_button_->setEnabled(false);
  pause_button_->setEnabled(true);
}

void RunnerWindow::OnFinishEarlyToggled() {
  Handle([this] {
    store_.WriteSetting(reader_contract::kFinishEarly, finish_early_box_->isChecked() ? "1" : "0");
  });
}

void RunnerWindow::OnQuit() {
  Handle([this] {
    close();
    QCoreApplication::quit();
  });
}

void RunnerWindow::OnLoad() {
  Handle([this] {
    const std::optional<QString> path = dialogs_.OpenPath(this, tr(kOpenFilter));
    // Cancelled: the file name, the editor and the encoding stay as they are.
    if (!path) return;
    SetScriptFileName(*path);
    LoadIntoEditor(script_file_name_);
  });
}

void RunnerWindow::OnSave() {
  Handle([this] {
    if (script_file_name_.isEmpty()) {
      SaveAs();
    } else {
      SaveEditorTo(script_file_name_);
    }
  });
}

void RunnerWindow::OnSaveAs() {
  Handle([this] { SaveAs(); });
}

// Set the name only through here, so that the window and the session hold the same one.
void RunnerWindow::SetScriptFileName(const QString& path) {
  script_file_name_ = path;
  session_.SetScriptName(path.toStdString());
}

void RunnerWindow::SaveAs() {
  const std::optional<QString> path = dialogs_.SavePath(this, tr(kSaveTitle), kSaveFilter);
  if (!path) return;
  // The name takes its extension before it is stored, so a later Speichern writes to the same
  // file.
  SetScriptFileName(ApplyScriptExtension(*path));
  SaveEditorTo(script_file_name_);
}

void RunnerWindow::LoadIntoEditor(const QString& path) {
  // The file is read completely before the editor is touched; if that throws, text and encoding
  // remain. setPlainText then fires textChanged, which raises the lines revision and refreshes the
  // counters.
  ScriptText loaded = LoadScriptFile(path);
  script_editor_->setPlainText(loaded.text);
  script_encoding_ = loaded.encoding;
}

void RunnerWindow::SaveEditorTo(const QString& path) {
  // The encoding returned by the save is the one the next save starts from.
  script_encoding_ = SaveScriptFile(path, EditorText(), script_encoding_);
}

QString RunnerWindow::EditorText() const {
  // The raw text: the plain-text form would turn no-break spaces into spaces.
  QString text = script_editor_->document()->toRawText();
  // The raw text separates its blocks with U+2029, which becomes a plain line feed for the file.
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

void RunnerWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the first show centres the window; a later one leaves it where the user has put it. The
  // frame is measured, not the client area, so the title bar counts as well.
  if (centred_ || screen() == nullptr) return;
  centred_ = true;
  QRect frame = frameGeometry();
  frame.moveCenter(screen()->availableGeometry().center());
  move(frame.topLeft());
}

void RunnerWindow::closeEvent(QCloseEvent* event) {
  if (session_.WaitingForReader()) {
    // The close is refused for now, and ReaderEnded makes up for it.
    close_requested_ = true;
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
  if (!event->isAccepted()) return;
  // Play ends only after the close has been accepted, so a refused close leaves the script
  // running.
  session_.EndPlay();
}

// Shift+Return would break the line on the screen only: the script would still see one line.
bool RunnerWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == script_editor_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::InsertLineSeparator)) {
    // A line feed starts a new block, which LineCount and LineText see as a line. Returning true
    // keeps the editor from handling the key itself.
    script_editor_->insertPlainText(QStringLiteral("\n"));
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

QString RunnerWindow::GridCellText(int column, int row) const {
  // Reads the stored cells, so rows beyond the visible table answer too; an index out of range
  // gives an empty text.
  if (row < 0 || row >= grid_cells_.size() || column < 0 || column > 1) return {};
  return grid_cells_[row][column];
}

// Copies one stored row to the screen. Row 0 goes to the header and row n to table row n - 1. The
// row must exist in grid_cells_, which is not checked here; a row past the table's end stays
// stored until SetGridRowCount makes room for it. Missing items are created on first use.
void RunnerWindow::ShowGridRow(int row) {
  const QString& name = grid_cells_[row][0];
  const QString& value = grid_cells_[row][1];
  if (row == 0) {
    output_grid_->horizontalHeaderItem(0)->setText(name);
    output_grid_->horizontalHeaderItem(1)->setText(value);
    return;
  }
  if (row > output_grid_->rowCount()) return;
  QTableWidgetItem* name_item = output_grid_->item(row - 1, 0);
  if (name_item == nullptr) {
    // The name column is fixed: it looks like the header and cannot be selected.
    name_item = new QTableWidgetItem;
    name_item->setFlags(Qt::ItemIsEnabled);
    name_item->setBackground(palette().button());
    output_grid_->setItem(row - 1, 0, name_item);
  }
  QTableWidgetItem* value_item = output_grid_->item(row - 1, 1);
  if (value_item == nullptr) {
    value_item = new QTableWidgetItem;
    value_item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    output_grid_->setItem(row - 1, 1, value_item);
  }
  if (name_item->text() != name) name_item->setText(name);
  if (value_item->text() != value) value_item->setText(value);
}

// play::PlayDisplay

int RunnerWindow::LineCount() {
  const QTextDocument* document = script_editor_->document();
  int count = document->blockCount();
  // An empty document still has one block and so counts as 0 lines. A final line break opens an
  // empty last block that is not counted: "a" with a line break has two blocks and one line. Only
  // one such block is left out, so blank lines before it count.
  if (document->lastBlock().text().isEmpty()) --count;
  return count;
}

std::string RunnerWindow::LineText(int index) {
  if (index < 0 || index >= LineCount()) return {};
  return script_editor_->document()->findBlockByNumber(index).text().toStdString();
}

// Every change of the text counts, a script loaded while another runs among them.
std::uint64_t RunnerWindow::LinesRevision() {
  return lines_revision_;
}

void RunnerWindow::SetEditorEnabled(bool enabled) {
  script_editor_->setEnabled(enabled);
}

void RunnerWindow::SetEditorColour(script::EditorColour colour) {
  if (colour == script::EditorColour::kWindow) {
    script_editor_->setPalette(editor_palette_);
    return;
  }
  // Starts from the stored palette, not the current one, so repeated changes do not add up.
  QPalette light = editor_palette_;
  light.setColor(QPalette::Base, kLight3D);
  script_editor_->setPalette(light);
}

void RunnerWindow::SetRunEnabled(bool enabled) {
  run_button_->setEnabled(enabled);
}

void RunnerWindow::SetStopEnabled(bool enabled) {
  stop_button_->setEnabled(enabled);
}

int RunnerWindow::GridRowCount() {
  // The header counts as a row here, so a table with one row reports 2.
  return output_grid_->rowCount() + 1;
}

void RunnerWindow::SetGridRowCount(int rows) {
  // At least the header and one row remain. Going from 2 rows to 5 gives the table 4 and then
  // fills rows 2 to 4 from the stored cells. Shrinking removes table rows but keeps their texts,
  // which return when the grid grows again. The old count has to be taken before setRowCount
  // changes it.
  rows = std::max(rows, 2);
  if (grid_cells_.size() < rows) grid_cells_.resize(rows, QStringList{QString(), QString()});
  const int shown = output_grid_->rowCount() + 1;
  output_grid_->setRowCount(rows - 1);
  for (int row = shown; row < rows; ++row) ShowGridRow(row);
}

void RunnerWindow::SetGridCell(int column, int row, const std::string& text) {
  if (row < 0 || column < 0 || column > 1) return;
  // Writing past the end enlarges the store but not the visible table; the rows in between are
  // empty.
  if (grid_cells_.size() <= row) grid_cells_.resize(row + 1, QStringList{QString(), QString()});
  grid_cells_[row][column] = QString::fromStdString(text);
  ShowGridRow(row);
}

void RunnerWindow::SetLineCaption(const std::string& caption) {
  SetLabelText(run_line_label_, QString::fromStdString(caption));
}

void RunnerWindow::ShowError(const std::string& text) {
  reporter_.ShowError(QString::fromStdString(text));
}

// ShowNextLine hands the session's line number to the editor unchanged, so both must use the same
// value for no line.
static_assert(ScriptEditor::kNoLine == script::kNoLine);

// The box points at the line it names, and the cursor waits there when the box has closed.
void RunnerWindow::ShowLineError(const std::string& text, int line) {
  // The running mark goes first, so that only the failing line is marked while the box is open.
  // The cursor is moved after ShowError has returned.
  script_editor_->ShowRunningLine(ScriptEditor::kNoLine);
  script_editor_->ShowErrorLine(line);
  ShowError(text);
  script_editor_->PutCursorOnLine(line);
}

// After the session's every move and the window's every handler: the running line's mark, the
// counters and Run's state (the interpreter enables Run when a script stops, whatever its
// length).
void RunnerWindow::ShowNextLine(int line) {
  script_editor_->ShowRunningLine(line);
  RefreshStatus();
}

// play::PlayObserver

void RunnerWindow::ReaderEnded(const script::QueryResult& /*result*/) {
  if (close_requested_) {
    // Queued, so that the close runs from the event loop after the session's call to its observers
    // has returned, not in the middle of it.
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
  }
}

}  // namespace velmor::runner
