/*
 * Runs the pick of the result box, stores the box and the reading mode, and keeps a live reading
 * of the box on show. StartPick takes the strip's pointer or, failing that, the keyboard, and a
 * timer then drains its input through PollPick and TakeInput into pick_, which decides when the
 * pick is over. FinishPick gives the pointer back, stores a new box and registers its undo with
 * the strip. ShowBox brings label, overlay and reading timer in step with the box, so it follows
 * each change of it. Readings pause while a pick runs here or in the strip's calibration.
 */
#include "setup/ResultBoxStrip.h"

#include <QButtonGroup>
#include <QVBoxLayout>
#include <exception>

#include "base/SuiteError.h"
#include "reader/text/BoxReader.h"
#include "shared/ReaderContract.h"
#include "ui/Translation.h"

namespace velmor::setup {
namespace {

constexpr int kPickPollMs = 15;
// Where the second corner starts on the keyboard when no box was set before.
constexpr int kKeyboardBoxWidth = 100;
constexpr int kKeyboardBoxHeight = 40;

// "Ergebnisfeld: 48, 272, 120 × 56", the caption as given (default: the box's name).
QString BoxText(const ResultBox& box, const QString& given = {}) {
  const QString caption = given.isEmpty() ? ResultBoxStrip::tr("Ergebnisfeld") : given;
  if (box.empty()) return ResultBoxStrip::tr("%1: keins").arg(caption);
  return QStringLiteral("%1: %2, %3, %4 × %5")
      .arg(caption)
      .arg(box.left)
      .arg(box.top)
      .arg(box.width)
      .arg(box.height);
}

QString CornerHint(bool second, bool keyboard) {
  if (keyboard) {
    return second ? ResultBoxStrip::tr(
                        "Untere rechte Ecke des Ergebnisfelds mit den Pfeiltasten "
                        "ansteuern, Eingabe setzt sie, Esc bricht ab")
                  : ResultBoxStrip::tr(
                        "Obere linke Ecke des Ergebnisfelds mit den Pfeiltasten "
                        "ansteuern, Eingabe setzt sie, Esc bricht ab");
  }
  return second
             ? ResultBoxStrip::tr("Untere rechte Ecke des Ergebnisfelds anklicken, Esc bricht ab")
             : ResultBoxStrip::tr("Obere linke Ecke des Ergebnisfelds anklicken, Esc bricht ab");
}

}  // namespace

ResultBoxStrip::ResultBoxStrip(SettingsStore& store, platform::Desktop& desktop,
                               ErrorReporter& reporter, CalibrationStrip& strip, QWidget* parent)
    : QWidget(parent), store_(store), desktop_(desktop), reporter_(reporter), strip_(strip) {
  setObjectName(QStringLiteral("ResultBoxStrip"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 4, 0, 0);
  pick_button_ = new QPushButton(tr("Ergebnisfeld zeigen"), this);
  pick_button_->setObjectName(QStringLiteral("ResultBoxButton"));
  pick_button_->setToolTip(
      tr("Das Feld, in das die Seite die Gewinnzahl schreibt, mit zwei Klicks "
         "zeigen: obere linke, dann untere rechte Ecke. Esc bricht ab."));
  layout->addWidget(pick_button_);
  lit_button_ = new QRadioButton(tr("Feld leuchtet"), this);
  lit_button_->setObjectName(QStringLiteral("ReadLitButton"));
  lit_button_->setToolTip(tr("Der Leser sucht das leuchtende Zahlenfeld."));
  text_button_ = new QRadioButton(tr("Zahl im Ergebnisfeld"), this);
  text_button_->setObjectName(QStringLiteral("ReadTextButton"));
  text_button_->setToolTip(tr("Der Leser liest die Zahl, die die Seite schreibt."));
  auto* group = new QButtonGroup(this);
  group->addButton(lit_button_);
  group->addButton(text_button_);
  lit_button_->setChecked(true);
  layout->addWidget(lit_button_);
  layout->addWidget(text_button_);
  box_label_ = new QLabel(BoxText({}), this);
  box_label_->setObjectName(QStringLiteral("ResultBoxLabel"));
  layout->addWidget(box_label_);
  reading_label_ = new QLabel(this);
  reading_label_->setObjectName(QStringLiteral("ResultReadingLabel"));
  reading_label_->setWordWrap(true);
  reading_label_->hide();  // until there is a box to read
  layout->addWidget(reading_label_);

  connect(pick_button_, &QPushButton::clicked, this,
          [this] { Guarded(reporter_, [this] { StartPick(); }); });
  // Only the user's click writes: the buttons also change when the stored value is shown.
  connect(lit_button_, &QRadioButton::clicked, this,
          [this] { Guarded(reporter_, [this] { WriteMode(false); }); });
  connect(text_button_, &QRadioButton::clicked, this,
          [this] { Guarded(reporter_, [this] { WriteMode(true); }); });
  pick_poll_.setInterval(kPickPollMs);
  connect(&pick_poll_, &QTimer::timeout, this,
          [this] { Guarded(reporter_, [this] { PollPick(); }); });
  reading_timer_.setInterval(kReadingIntervalMs);
  // Needs no guard: Reading turns the exceptions of the reader and the capture into text for the
  // line, so a lasting failure does not raise an error box twice a second.
  connect(&reading_timer_, &QTimer::timeout, this, [this] { ReadNow(); });
}

// A pick under way is ended by its owner: the strip's by the strip (which goes first), the keys'
// by their own end.
ResultBoxStrip::~ResultBoxStrip() = default;

void ResultBoxStrip::Load() {
  // Set before the read, so that a failed load is not tried again, and before ShowBox, which
  // starts no readings while it is false.
  loaded_ = true;
  const ReadingWay way = LoadReadingWay(store_);
  (way.text ? text_button_ : lit_button_)->setChecked(true);
  newest_ = way.newest;
  pick_.Show(way.box);
  ShowBox();
}

void ResultBoxStrip::WriteMode(bool text) {
  try {
    StoreReadingMode(store_, text);
  } catch (...) {
    // The buttons show what the reader will find.
    (text ? lit_button_ : text_button_)->setChecked(true);
    throw;
  }
}

void ResultBoxStrip::StartPick() {
  // One pick at a time: the calibration and this box would otherwise compete for the same clicks.
  if (pick_.picking() || strip_.calibration().picking()) return;
  platform::PointerPick* pointer = strip_.Pick();
  const bool keyboard = pointer == nullptr;
  if (keyboard) {
    if (!keys_) keys_ = std::make_unique<KeyboardPick>(desktop_);
    pointer = keys_.get();
  }
  if (pointer->active()) return;  // the strip's own pick is under way
  if (!pointer->Begin())
    throw SuiteError(
        CalibrationStrip::tr(kPointerHeldElsewhere).toStdString());  // nothing has changed yet
  // Set only once Begin has succeeded, so ReleasePointer ends just the pick that was started here.
  pointer_ = pointer;
  pick_.Begin();
  // ShowBox starts the timer again when the pick is over, provided there is a box to read.
  reading_timer_.stop();
  std::int32_t x = 0;
  std::int32_t y = 0;
  if (!desktop_.GetCursorPos(x, y)) x = y = 0;
  // The keyboard starts at the old box's top-left corner, so that a small correction takes few key
  // presses. A mouse pick starts where the pointer is, or at (0, 0) when the desktop cannot say.
  if (keyboard && !box().empty()) {
    x = box().left;
    y = box().top;
  }
  if (keyboard) keys_->MoveTo(x, y);
  ShowHint(x, y);
  strip_.status_label()->setText(strip_.hint().text());
  // Stays disabled until ReleasePointer, which every end of the pick goes through.
  pick_button_->setEnabled(false);
  pick_poll_.start();
  strip_.Refresh();
}

void ResultBoxStrip::PollPick() {
  if (!pointer_ || !pick_.picking()) return;
  try {
    TakeInput();
  } catch (...) {
    // The pointer goes back to the user, and the error is shown once.
    pick_.Cancel();
    // Harmless when FinishPick has already released the pointer before its store failed: pointer_
    // is null by then and End is not called twice. The pick is cancelled first because ShowBox
    // starts no readings while one is under way.
    ReleasePointer();
    ShowBox();
    throw;
  }
}

void ResultBoxStrip::TakeInput() {
  // Settled once before the loop. Without a keyboard pick keys_ is null, and pointer_ is not, so
  // the comparison is false for the strip's own pick.
  const bool keyboard = pointer_ == keys_.get();
  for (const platform::PickInput& input : pointer_->TakeInput()) {
    if (input.kind == platform::PickInput::kMove) {
      ShowHint(input.x, input.y);
      continue;
    }
    // Feed reports nothing special for the first corner, so it is recognised by comparing the
    // state before and after the call.
    const bool hadFirst = pick_.HasFirstCorner();
    const ResultBoxPick::Step step = pick_.Feed(input);
    if (step.finished) {
      FinishPick(step);
      // Inputs still left in this batch are dropped: the pick is over and pointer_ is null.
      return;
    }
    if (!hadFirst && pick_.HasFirstCorner()) {
      if (keyboard) {
        const ResultBox& old = box();
        if (old.empty()) {
          // The offset is added to the corner itself, so accepting it unchanged gives a box of 101
          // × 41 pixels, both corners included.
          keys_->MoveTo(input.x + kKeyboardBoxWidth, input.y + kKeyboardBoxHeight);
        } else {
          // The old box's last pixel inside, not the one after it: left 48 and width 120 give 167.
          // Confirming both corners unmoved therefore gives the same box again, as 167 - 48 + 1 is
          // 120.
          keys_->MoveTo(old.left + old.width - 1, old.top + old.height - 1);
        }
      }
      // The click itself does not update last_pointer_, so the hint stays at the last position
      // shown and only its text moves on to the second corner.
      ShowHint(last_pointer_.x(), last_pointer_.y());
      strip_.status_label()->setText(strip_.hint().text());
    }
  }
}

void ResultBoxStrip::ReleasePointer() {
  pick_poll_.stop();
  // End comes before the pointer is forgotten, as pointer_ does not own the pick: it belongs to
  // the strip or to keys_.
  if (pointer_) pointer_->End();
  pointer_ = nullptr;
  strip_.hint().hide();
  pick_button_->setEnabled(true);
  strip_.Refresh();
}

void ResultBoxStrip::FinishPick(const ResultBoxPick::Step& step) {
  // Comes first, so that the user has the pointer back even if storing the box throws.
  ReleasePointer();
  // Stands for a cancelled pick; a refused or a successful one replaces it below.
  QString status = tr("Ergebnisfeld nicht gezeigt, nichts geändert.");
  if (step.refused) {
    status = tr("Ergebnisfeld zu klein (unter %1 Pixel), nichts geändert.")
                 .arg(ResultBoxPick::kMinimumSide);
  }
  if (step.changed) {
    try {
      StoreResultBox(store_, box());
    } catch (...) {
      // Feed has just recorded the change, so this brings back the box from before the pick.
      pick_.Undo();  // the tool shows what the reader will find
      ShowBox();
      throw;
    }
    // Only after the store took the box, so the strip is never offered an undo for a change that
    // did not last.
    strip_.NoteOtherChange([this] { return UndoBox(); });
    status = BoxText(box(), tr("Ergebnisfeld gesetzt")) + QLatin1Char('.');
    if (!text_button_->isChecked()) {
      // Picking a box leaves the reading mode alone, so the user is told when the reader is still
      // set to look for a lit field.
      status +=
          QLatin1Char(' ') + tr("\"Zahl im Ergebnisfeld\" wählen, damit der Leser dort liest.");
    }
  }
  strip_.status_label()->setText(status);
  ShowBox();
}

QString ResultBoxStrip::UndoBox() {
  // CanUndo also fails when a load has since shown a different box, so an undo cannot overwrite
  // that one.
  if (pick_.picking() || !pick_.CanUndo()) return tr("Nichts rückgängig zu machen.");
  const ResultBox now = box();
  pick_.Undo();
  try {
    StoreResultBox(store_, box());
  } catch (...) {
    // The store kept the newer box, so the tool goes back to it. Label and overlay were not
    // touched yet and still show it.
    pick_.Show(now);
    throw;
  }
  ShowBox();
  return tr("Rückgängig: %1").arg(BoxText(box()));
}

void ResultBoxStrip::ShowHint(int x, int y) {
  // Remembered even when no pick runs; TakeInput places the hint here after the first corner.
  last_pointer_ = QPoint(x, y);
  if (!pick_.picking()) return;
  strip_.hint().setText(CornerHint(pick_.HasFirstCorner(), keys_ && pointer_ == keys_.get()));
  strip_.hint().ShowNear(x, y);
}

void ResultBoxStrip::ShowBox() {
  box_label_->setText(BoxText(box()));
  strip_.overlay().SetResultBox(box());
  reading_label_->setVisible(!box().empty());
  if (box().empty()) {
    reading_timer_.stop();
    reading_label_->clear();
    return;
  }
  if (!loaded_ || pick_.picking()) return;
  // Read at once, as the timer's first tick comes only after a full interval.
  ReadNow();
  reading_timer_.start();
}

void ResultBoxStrip::ReadNow() {
  // Not while a pick holds the pointer: a capture may step the pointer aside.
  if (box().empty() || pick_.picking() || strip_.calibration().picking()) return;
  reading_label_->setText(Reading());
}

QString ResultBoxStrip::Reading() {
  // Built at the first reading rather than with the widget. Once that has failed, the stored text
  // blocks another try and is shown for as long as this object lives.
  if (!reader_ && !reader_error_) {
    try {
      reader_ = std::make_unique<text::BoxReader>();
    } catch (const std::exception& e) {
      // Shown in the line from now on, not in a box every time.
      reader_error_ = UserErrorText(e).toStdString();
    }
  }
  if (reader_error_) return QString::fromStdString(*reader_error_);
  try {
    const ResultBox& b = box();
    const platform::ScreenImage image = desktop_.CaptureArea(b.left, b.top, b.width, b.height);
    return QString::fromStdString(
        text::DescribeReading(reader_->Read(image, newest_), ApplicationTexts()));
  } catch (const std::exception& e) {
    // Unlike a reader that cannot start, a failed capture or reading is not remembered: the next
    // tick tries again.
    return UserErrorText(e);
  }
}

}  // namespace velmor::setup
