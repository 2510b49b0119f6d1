/*
 * Edits a table of 48 screen points in memory and keeps it in step with a settings store and a
 * setup file. Clicks and accelerator keys change state_ and ask for a tick. The tick then takes
 * over the new selection, reads the store until that has succeeded once, and writes the table back
 * when a write was requested. The arrows and Pos work on active_field, so a newly chosen field
 * counts for them after the next tick. The calibration strip shares the same state_ and reports
 * its changes through the CalibrationHost overrides.
 */
#include "setup/SetupWindow.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>
#include <span>

#include "base/SuiteError.h"
#include "platform/ScreenProbe.h"
#include "setup/FieldButtons.h"
#include "setup/SetupFile.h"

QT_BEGIN_NAMESPACE
// Exported by Qt but declared only in its documentation.
Q_GUI_EXPORT void qt_set_sequence_auto_mnemonic(bool enable);
QT_END_NAMESPACE

namespace velmor::setup {
namespace {

// How long SyncWithStore waits, in milliseconds, before a failed pass is tried again.
constexpr int kStoreRetryMs = 500;
constexpr int kOriginalWidth = 241;
constexpr int kOriginalHeight = 776;

// A label grows to show its whole text but keeps at least its designed size.
void ShowText(QLabel* label, const QString& text) {
  // The text must be set before sizeHint is asked, since the hint follows the text. The label
  // never shrinks again: after "255", a "7" keeps the wider size.
  label->setText(text);
  const int needed = label->sizeHint().width();
  if (needed > label->width()) label->resize(needed, label->height());
}

// One pixel's nudge; a point at the end of the coordinate range stays there.
std::int32_t StepCoordinate(std::int32_t value, int step) {
  // The sum is formed in double, which holds every 32-bit integer exactly, so 2147483647 + 1
  // cannot overflow and is brought back to 2147483647.
  return RoundedCoordinate(static_cast<double>(value) + step);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, QRect geometry) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  // The geometry is already set here, because ShowText takes the current width as the minimum.
  ShowText(label, SetupWindow::tr(text));
  return label;
}

// Control needs a constructor that takes a caption and a parent. The parent owns the new control,
// and the geometry is relative to that parent.
template <class Control>
Control* Make(QWidget* parent, const char* name, const char* caption, QRect geometry) {
  auto* control = new Control(SetupWindow::tr(caption), parent);
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(geometry);
  return control;
}

// The captions were laid out for a narrower font than Linux has: a caption that would not fit
// its button is drawn condensed rather than cut off, so that every button keeps its size.
void FitCaption(QPushButton* button) {
  // The marker is not drawn as part of the caption, so "&Laden" is measured as "Laden".
  const QString shown = QString(button->text()).remove(u'&');
  QFont font = button->font();
  // Tried from wide to narrow, so the first width that fits is the least condensed one. If none
  // fits, the loop ends with ExtraCondensed and that is used.
  for (int stretch :
       {QFont::Unstretched, QFont::SemiCondensed, QFont::Condensed, QFont::ExtraCondensed}) {
    font.setStretch(stretch);
    // Four pixels stay free for the button's edges: a button 41 wide offers 37 to its caption.
    if (QFontMetrics(font).horizontalAdvance(shown) <= button->width() - 4) break;
  }
  if (font.stretch() != QFont::Unstretched) button->setFont(font);
}

// The letter after a single '&', upper-cased; 0 when the caption has none.
QChar AcceleratorOf(const QString& caption) {
  // Stopping one short of the end keeps caption[i + 1] valid and passes over a trailing '&'.
  // "Sp&eichern" gives E and "&+" gives +.
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    // A doubled '&' stands for a literal one, so both characters are skipped and the search goes
    // on.
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return caption[i + 1].toUpper();
  }
  return QChar();
}

}  // namespace

SetupWindow::SetupWindow(SettingsStore& store, platform::Desktop& desktop, ErrorReporter& reporter,
                         std::filesystem::path workingFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      store_(store),
      desktop_(desktop),
      reporter_(reporter),
      working_folder_(std::move(workingFolder)) {
  // Accelerators are dispatched by keyPressEvent: Qt's own mnemonics would make the shared
  // letter e ambiguous instead of giving it to the first button that has it.
  qt_set_sequence_auto_mnemonic(false);

  setObjectName(QStringLiteral("SetupWindow"));
  setWindowTitle(tr("Configuration für die Zahlen erkennung"));
  // The font has to be in place before CreateControls: the children inherit it, and both ShowText
  // and FitCaption measure with it.
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  setFont(font);
  setFixedSize(kOriginalWidth + CalibrationStrip::kWidth + 8, kOriginalHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // rect() already has the fixed size set above, so subtracting its centre puts the middle of
    // the window on the middle of the primary screen.
    move(screen->geometry().center() - rect().center());
  }

  // The control pointers have no value until CreateControls has run, so the handlers can be
  // connected only after it.
  CreateControls();
  ConnectHandlers();
  if (!desktop_.KnowsPointer()) {
    // Wayland tells no program where the pointer is: the colour shown is the one at the point.
    position_button_->setToolTip(
        tr("Setzt den Zeiger auf den Punkt. Unter Wayland kennt das Programm nur die Position, auf "
           "die es den Zeiger selbst gesetzt hat, nicht die der Maus."));
  }

  status_tick_.setSingleShot(true);
  // A zero interval fires when control is back in the event loop, so the handler that asked for
  // the tick has finished by then.
  status_tick_.setInterval(0);
  connect(&status_tick_, &QTimer::timeout, this, [this] { StatusTick(); });
  RequestTick();  // the first tick shows the selection and reads the coordinates
}

void SetupWindow::CreateControls() {
  // Creation order is the tab order.
  controls_group_ =
      Make<QGroupBox>(this, "ControlsGroup", QT_TR_NOOP("Steuerung"), {24, 592, 121, 177});
  adjust_box_ =
      Make<QCheckBox>(controls_group_, "AdjustBox", QT_TR_NOOP("Einstellen"), {8, 16, 97, 17});
  up_button_ = Make<QPushButton>(controls_group_, "UpButton", "^ &w", {36, 64, 41, 25});
  down_button_ = Make<QPushButton>(controls_group_, "DownButton", "v &y", {36, 113, 41, 25});
  left_button_ = Make<QPushButton>(controls_group_, "LeftButton", "< &a", {16, 88, 41, 25});
  right_button_ = Make<QPushButton>(controls_group_, "RightButton", "> &s", {56, 88, 43, 25});
  position_button_ =
      Make<QPushButton>(controls_group_, "PositionButton", "&Pos", {16, 144, 81, 25});
  three_steps_box_ = Make<QCheckBox>(controls_group_, "ThreeStepsBox", "T", {80, 16, 33, 17});
  next_field_button_ =
      Make<QPushButton>(controls_group_, "NextFieldButton", "&+", {56, 32, 27, 25});
  previous_field_button_ =
      Make<QPushButton>(controls_group_, "PreviousFieldButton", "&-", {88, 32, 25, 25});
  next_field_button_->hide();
  previous_field_button_->hide();
  MakeLabel(controls_group_, "FieldCaption", QT_TR_NOOP("Nr:"), {8, 40, 14, 13});
  field_number_ = MakeLabel(controls_group_, "FieldNumber", "-----", {24, 40, 15, 13});

  // ConnectHandlers connects all 48 entries of field_buttons_, so kFieldButtons must hold a spec
  // for each field number. The specs may stand in any order, as spec.field picks the slot; field
  // 17 gets the object name "Field17".
  for (const FieldButtonSpec& spec : kFieldButtons) {
    const QByteArray name = "Field" + QByteArray::number(spec.field);
    QPushButton* button = Make<QPushButton>(this, name.constData(), spec.caption,
                                            {spec.left, spec.top, spec.width, spec.height});
    if (spec.red) {
      QPalette palette = button->palette();
      palette.setColor(QPalette::ButtonText, Qt::red);
      button->setPalette(palette);
    }
    field_buttons_[spec.field] = button;
  }
  load_button_ = Make<QPushButton>(this, "LoadButton", QT_TR_NOOP("&Laden"), {8, 504, 75, 25});
  save_button_ = Make<QPushButton>(this, "SaveButton", QT_TR_NOOP("Sp&eichern"), {88, 504, 75, 25});

  // keyPressEvent searches this list from the front, so its order decides which button wins a
  // shared letter. It must match the order in which the buttons are made above.
  buttons_in_creation_order_ = {
      up_button_,       down_button_,       left_button_,          right_button_,
      position_button_, next_field_button_, previous_field_button_};
  for (const FieldButtonSpec& spec : kFieldButtons) {
    buttons_in_creation_order_.push_back(field_buttons_[spec.field]);
  }
  buttons_in_creation_order_.push_back(load_button_);
  buttons_in_creation_order_.push_back(save_button_);
  // Runs once every button has its final caption and width, the two values the fitting compares.
  for (QPushButton* button : buttons_in_creation_order_) FitCaption(button);

  blank_image_ = MakeLabel(this, "BlankImage", "", {112, 8, 41, 25});
  MakeLabel(this, "RedCaption", "R:", {24, 536, 11, 13});
  MakeLabel(this, "GreenCaption", "G:", {24, 552, 11, 13});
  MakeLabel(this, "BlueCaption", "B:", {24, 568, 10, 13});
  red_value_ = MakeLabel(this, "RedValue", "00", {48, 536, 12, 13});
  green_value_ = MakeLabel(this, "GreenValue", "00", {48, 552, 12, 13});
  blue_value_ = MakeLabel(this, "BlueValue", "00", {48, 568, 12, 13});

  // The strip comes first because both option strips take it as their parent. It gets this window
  // as its host, and through that reaches state_.
  calibration_strip_ = new CalibrationStrip(*this, desktop_, reporter_, this);
  // Starts where the 241 pixel layout ends, with 8 pixels free above and below: 776 - 16 leaves a
  // height of 760.
  calibration_strip_->setGeometry(kOriginalWidth, 8, CalibrationStrip::kWidth,
                                  kOriginalHeight - 16);
  probe_away_ = new ProbeAwayStrip(store_, reporter_, calibration_strip_);
  calibration_strip_->AddOption(probe_away_);
  result_box_ =
      new ResultBoxStrip(store_, desktop_, reporter_, *calibration_strip_, calibration_strip_);
  calibration_strip_->AddOption(result_box_);
}

// Connects a click to a member function and runs it inside Guarded, so that an error goes to
// reporter_ instead of travelling through Qt's signal dispatch.
void SetupWindow::Handle(QPushButton* button, void (SetupWindow::*handler)()) {
  connect(button, &QPushButton::clicked, this,
          [this, handler] { Guarded(reporter_, [this, handler] { (this->*handler)(); }); });
}

void SetupWindow::ConnectHandlers() {
  for (int field = 0; field < kFieldCount; ++field) {
    connect(field_buttons_[field], &QPushButton::clicked, this,
            [this, field] { Guarded(reporter_, [this, field] { FieldButtonClick(field); }); });
  }
  Handle(next_field_button_, &SetupWindow::NextFieldClick);
  Handle(previous_field_button_, &SetupWindow::PreviousFieldClick);
  Handle(up_button_, &SetupWindow::UpClick);
  Handle(down_button_, &SetupWindow::DownClick);
  Handle(left_button_, &SetupWindow::LeftClick);
  Handle(right_button_, &SetupWindow::RightClick);
  Handle(position_button_, &SetupWindow::PositionClick);
  Handle(load_button_, &SetupWindow::LoadClick);
  Handle(save_button_, &SetupWindow::SaveClick);
}

// No control takes typed text, so the nudge letters also work without Alt. A letter that two
// buttons share goes to the one created first.
void SetupWindow::keyPressEvent(QKeyEvent* event) {
  // Shift and the keypad flag are dropped, so Shift+W counts as W and a keypad key as its plain
  // character. Ctrl and Meta remain and send the key to the base class.
  const Qt::KeyboardModifiers modifiers =
      event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  const int key = event->key();
  // Keys outside the printable ASCII range, such as the arrows or F1, become a null letter and are
  // passed on below.
  const QChar letter = key > 0x20 && key < 0x7f ? QChar(key).toUpper() : QChar();
  // Without Alt just these five letters work, for the four arrows and Pos. Every other accelerator
  // needs Alt.
  const bool plainNudge = modifiers == Qt::NoModifier && QStringLiteral("WYASP").contains(letter);
  if (letter.isNull() || !(modifiers == Qt::AltModifier || plainNudge)) {
    QWidget::keyPressEvent(event);
    return;
  }
  for (QPushButton* button : buttons_in_creation_order_) {
    // A hidden or disabled button does not use up the letter; a later button with the same one can
    // still take it.
    if (!button->isVisible() || !button->isEnabled()) continue;
    if (AcceleratorOf(button->text()) != letter) continue;
    event->accept();
    // click() emits the same signal as the mouse, so the key takes the same guarded path to the
    // handler.
    button->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void SetupWindow::FieldButtonClick(int field) {
  state_.selected_field = static_cast<std::uint8_t>(field);
  RequestTick();
}

void SetupWindow::NextFieldClick() {
  // The sum is cut back to 8 bits, so 255 is followed by 0.
  state_.selected_field = static_cast<std::uint8_t>(state_.selected_field + 1);
  RequestTick();
}

void SetupWindow::PreviousFieldClick() {
  state_.selected_field = static_cast<std::uint8_t>(state_.selected_field - 1);
  RequestTick();
}

void SetupWindow::ProbeAt(std::int32_t x, std::int32_t y) {
  state_.last_colour = ScreenProbe(desktop_, x, y);
}

void SetupWindow::ShowPointColour() {
  ProbeAt(state_.current_point.x, state_.current_point.y);
  const Channels colour = SplitChannels(state_.last_colour);
  ShowText(red_value_, QString::number(colour.r));
  ShowText(green_value_, QString::number(colour.g));
  ShowText(blue_value_, QString::number(colour.b));
}

// Puts the pointer on a point as far as the desktop allows. Exceptions other than SuiteError still
// reach the caller.
void SetupWindow::PlaceCursor(FieldPoint point) {
  try {
    desktop_.SetCursorPos(point.x, point.y);
  } catch (const SuiteError&) {
    // The pointer simply stays where it is; the point is still stored and probed.
  }
}

// Moves the active field's point by one pixel, or by three with T checked, then probes the new
// place and requests a write. It does nothing while the adjust box is unchecked.
void SetupWindow::MoveField(Direction direction) {
  const int steps = three_steps_box_->isChecked() ? 3 : 1;
  if (!adjust_box_->isChecked()) return;
  FieldPoint& current = state_.current_point;
  // Three pixels are three single steps, each held within the range by itself.
  for (int i = 0; i < steps; ++i) {
    state_.write_requested = true;
    // The selection can lie anywhere in 0 .. 255, and a value of 48 or more would index past the
    // table. No point moves then, but the write is still requested.
    if (state_.active_field >= kFieldCount) continue;
    FieldPoint& point = state_.fields[state_.active_field];
    switch (direction) {
      case Direction::kUp:
        // The table and current_point get the same new value in one statement, so the pointer goes
        // to the coordinate that will be stored. The other axis of current_point is left alone.
        current.y = point.y = StepCoordinate(point.y, -1);
        break;
      case Direction::kDown:
        current.y = point.y = StepCoordinate(point.y, +1);
        break;
      case Direction::kLeft:
        current.x = point.x = StepCoordinate(point.x, -1);
        break;
      case Direction::kRight:
        current.x = point.x = StepCoordinate(point.x, +1);
        break;
    }
  }
  PlaceCursor(current);
  ShowPointColour();
  state_.write_requested = true;
  RequestTick();
}

void SetupWindow::PositionClick() {
  if (!adjust_box_->isChecked()) return;
  if (state_.active_field < kFieldCount) {
    const FieldPoint point = state_.fields[state_.active_field];
    PlaceCursor(point);
    // Both axes are taken over here, whereas an arrow sets just the one it moves.
    state_.current_point = point;
  }
  ShowPointColour();
  // Each nudge is undone by the next; together they show the colour and request a write.
  MoveField(Direction::kUp);
  MoveField(Direction::kDown);
  MoveField(Direction::kLeft);
  MoveField(Direction::kRight);
  // The check is made for the number fields 0 .. 36, with the banner's point as its second
  // position.
  if (state_.active_field < kNumberFieldCount) {
    probe_away_->CheckTable(desktop_, state_.current_point, state_.fields[kBannerField]);
  }
}

void SetupWindow::LoadClick() {
  // If reading throws, the assignment does not happen and the points in memory stay as they were.
  state_.fields = LoadSetupFile(working_folder_ / kSetupFileName);
  RequestTick();  // the calibration strip shows the loaded points; nothing is written
}

void SetupWindow::SaveClick() {
  // Writes the points in memory, so a nudge is included even if the store has not received it yet.
  SaveSetupFile(working_folder_ / kSetupFileName, state_.fields);
}

void SetupWindow::RequestTick() {
  // Starting a running timer restarts it, so several requests give one tick. A retry waiting for
  // its 500 ms is brought forward too. The 0 must be passed, because start(kStoreRetryMs) changes
  // the timer's interval.
  status_tick_.start(0);
}

void SetupWindow::StatusTick() {
  Guarded(reporter_, [this] {
    ShowText(field_number_, QString::number(state_.selected_field));
    // Done before the store is touched, so the selection takes effect even when SyncWithStore
    // throws.
    state_.active_field = state_.selected_field;
    SyncWithStore();
    if (!probe_away_->loaded()) probe_away_->Load();
  });
  // This and the refresh have guards of their own, so an error in the block above does not keep
  // them from running.
  if (!result_box_->loaded()) Guarded(reporter_, [this] { result_box_->Load(); });
  Guarded(reporter_, [this] { calibration_strip_->Refresh(); });
  // While a pick is still going on the point stays put, and PickEnded asks for another tick.
  if (picked_number_point_ && !calibration_strip_->calibration().picking()) {
    const FieldPoint point = *picked_number_point_;
    // Cleared before the check, so a check that throws is not repeated at every later tick.
    picked_number_point_.reset();
    Guarded(reporter_, [this, point] {
      probe_away_->CheckTable(desktop_, point, state_.fields[kBannerField]);
    });
  }
}

void SetupWindow::PointsChanged(bool showColour) {
  state_.write_requested = true;
  if (showColour) ShowPointColour();
  // Only a pick shows the colour, and it has just set current_point as a field's point.
  const auto numbers = std::span(state_.fields).first(kNumberFieldCount);
  if (showColour && std::ranges::find(numbers, state_.current_point) != numbers.end()) {
    picked_number_point_ = state_.current_point;
  }
  RequestTick();
}

void SetupWindow::PickEnded() {
  if (picked_number_point_) RequestTick();
}

bool SetupWindow::ProbesWithPointerAway() {
  return probe_away_->loaded() && probe_away_->box()->isChecked();
}

void SetupWindow::SelectField(int field) {
  state_.selected_field = static_cast<std::uint8_t>(field);
  RequestTick();
}

// One pass reads the table if that is still to be done, then writes it if requested. Each flag
// changes only after its step has succeeded, so a failed step is repeated in full. Reading must
// come first, or a write requested early would put the initial zeros into the store.
void SetupWindow::SyncWithStore() {
  try {
    if (!state_.coordinates_loaded) {
      state_.fields = LoadFieldTable(store_);
      state_.coordinates_loaded = true;
    }
    if (state_.write_requested) {
      StoreFieldTable(store_, state_.fields);
      state_.write_requested = false;
    }
    // A complete pass ends the failure, so the next one is reported again.
    store_failing_ = false;
  } catch (...) {
    // Try the whole pass again later; the user sees the error once, not once per attempt.
    status_tick_.start(kStoreRetryMs);
    if (store_failing_) return;
    store_failing_ = true;
    // Passed on to the guard in StatusTick, which reports it. Repeated failures return above
    // without a message until a pass succeeds.
    throw;
  }
}

}  // namespace velmor::setup
