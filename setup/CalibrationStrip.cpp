/*
 * Drives the calibration from buttons, shortcuts and two timers. StartPick() takes the pointer and
 * starts a poll that feeds input to calibration_, tells the host about new points and ends in
 * FinishPick(); a second timer refreshes the markers while the overlay is shown. Points live in
 * the host's state, which calibration_ changes directly. Undo covers two sources, the steps of
 * calibration_ and one change noted from elsewhere, and other_change_is_newest_ says which goes
 * first.
 */
#include "setup/CalibrationStrip.h"

#include <QMessageBox>
#include <QShortcut>
#include <utility>

#include "base/SuiteError.h"
#include "setup/PointerAway.h"

namespace velmor::setup {
namespace {

// Context for messages whose text is a shared constant; it must equal the one given to
// VELMOR_SOURCE below.
constexpr char kContext[] = "velmor::setup::CalibrationStrip";
constexpr int kPickPollMs = 15;        // the pointer hint follows without visible lag
constexpr int kMarkerRefreshMs = 300;  // lit verdicts follow the page within a moment
constexpr int kNumberMargin = 40;      // about half a number cell around the outer points

QString PickHintText(int field, bool walk) {
  if (walk) {
    return CalibrationStrip::tr("Feld %1 anklicken, Leertaste überspringt, Esc beendet").arg(field);
  }
  return CalibrationStrip::tr("Feld %1 anklicken, Esc bricht ab").arg(field);
}

// The question before the grid overwrites points; Enter answers it with yes.
bool ConfirmGridFill(QWidget* parent) {
  QMessageBox box(
      QMessageBox::Question, CalibrationStrip::tr("Raster füllen"),
      CalibrationStrip::tr("Die Punkte der Zahlen 1 bis 36 aus den Ecken 1, 3, 34 und 36 "
                           "neu berechnen? Ihre bisherigen Punkte werden überschrieben."),
      QMessageBox::Yes | QMessageBox::No, parent);
  box.button(QMessageBox::Yes)->setText(CalibrationStrip::tr("Ja"));
  box.button(QMessageBox::No)->setText(CalibrationStrip::tr("Nein"));
  box.setDefaultButton(QMessageBox::Yes);
  // Esc or closing the box counts as no.
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace

// calibration_ keeps a reference to the host's state, so the host's state must outlive the strip.
CalibrationStrip::CalibrationStrip(CalibrationHost& host, platform::Desktop& desktop,
                                   ErrorReporter& reporter, QWidget* parent)
    : QGroupBox(tr("Kalibrieren"), parent),
      host_(host),
      desktop_(desktop),
      reporter_(reporter),
      calibration_(host.CalibrationState()),
      layout_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("CalibrationStrip"));
  // The controls appear in the order of these calls.
  const auto make = [this](QAbstractButton* control, const char* name, const QString& tip) {
    control->setObjectName(QString::fromLatin1(name));
    control->setToolTip(tip);
    layout_->addWidget(control);
  };
  pick_button_ = new QPushButton(tr("Zeigen (F2)"), this);
  make(pick_button_, "PickButton",
       tr("Den Punkt des gewählten Felds auf dem Bildschirm anklicken. Esc oder rechte Maustaste "
          "bricht ab."));
  walk_box_ = new QCheckBox(tr("Danach nächstes Feld"), this);
  make(walk_box_, "WalkBox",
       tr("Nach jedem Klick geht es mit dem nächsten Feld weiter, bis Feld 47 (Shift+F2: immer). "
          "Leertaste überspringt ein Feld, Esc beendet."));
  fill_button_ = new QPushButton(tr("Raster füllen (F3)"), this);
  make(fill_button_, "FillButton",
       tr("Die Zahlen 1 bis 36 aus den Punkten der Ecken 1, 3, 34 und 36 berechnen."));
  overlay_box_ = new QCheckBox(tr("Punkte anzeigen (F4)"), this);
  make(overlay_box_, "OverlayBox",
       tr("Alle 48 Punkte über dem Bildschirm zeigen; grün: die Zahl, die der Leser jetzt als "
          "Gewinnzahl nähme."));
  undo_button_ = new QPushButton(tr("Rückgängig (Strg+Z)"), this);
  make(undo_button_, "UndoButton",
       tr("Das letzte Zeigen, den letzten Durchgang oder das Raster zurücknehmen."));
  point_label_ = new QLabel(this);
  point_label_->setObjectName(QStringLiteral("PointLabel"));
  layout_->addWidget(point_label_);
  status_label_ = new QLabel(tr("Feld wählen, dann Zeigen."), this);
  status_label_->setObjectName(QStringLiteral("StatusLabel"));
  status_label_->setWordWrap(true);
  // Room for three lines, so a longer message can wrap without pushing the layout about.
  status_label_->setMinimumHeight(3 * status_label_->fontMetrics().height());
  status_label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout_->addWidget(status_label_);
  layout_->addStretch(1);

  connect(pick_button_, &QPushButton::clicked, this,
          [this] { Guarded(reporter_, [this] { StartPick(walk_box_->isChecked()); }); });
  connect(fill_button_, &QPushButton::clicked, this,
          [this] { Guard(&CalibrationStrip::FillGrid); });
  connect(undo_button_, &QPushButton::clicked, this, [this] { Guard(&CalibrationStrip::Undo); });
  connect(overlay_box_, &QCheckBox::toggled, this,
          [this](bool on) { Guarded(reporter_, [this, on] { ShowPoints(on); }); });

  // Window-wide, so the keys work whichever widget of the window has the focus.
  const auto key = [this](QKeySequence sequence, auto action) {
    auto* shortcut = new QShortcut(sequence, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, action);
  };
  // click() does nothing on a disabled button, so F2 obeys Refresh(). Shift+F2, F3 and Ctrl+Z
  // bypass the buttons, which is why their actions check for a running pick themselves.
  key(QKeySequence(Qt::Key_F2), [this] { pick_button_->click(); });
  key(QKeySequence(Qt::SHIFT | Qt::Key_F2),
      [this] { Guarded(reporter_, [this] { StartPick(true); }); });
  key(QKeySequence(Qt::Key_F3), [this] { Guard(&CalibrationStrip::FillGrid); });
  key(QKeySequence(Qt::Key_F4), [this] { overlay_box_->toggle(); });
  key(QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { Guard(&CalibrationStrip::Undo); });

  // Only set up here; StartPick() and ShowPoints() start the timers.
  pick_poll_.setInterval(kPickPollMs);
  connect(&pick_poll_, &QTimer::timeout, this, [this] { Guard(&CalibrationStrip::PollPick); });
  marker_refresh_.setInterval(kMarkerRefreshMs);
  connect(&marker_refresh_, &QTimer::timeout, this,
          [this] { Guard(&CalibrationStrip::UpdateMarkers); });
  Refresh();
}

CalibrationStrip::~CalibrationStrip() {
  if (pick_) pick_->End();
}

void CalibrationStrip::AddOption(QWidget* option) {
  // Just above the point readout, so added options follow the built-in controls in the order they
  // were added.
  layout_->insertWidget(layout_->indexOf(point_label_), option);
}

// Common way in for most buttons, keys and timers: the actions throw to report a problem, and an
// exception must not travel through Qt's event loop.
void CalibrationStrip::Guard(void (CalibrationStrip::*action)()) {
  Guarded(reporter_, [this, action] { (this->*action)(); });
}

void CalibrationStrip::Refresh() {
  // The pointer can also be held by another option of the strip, in which case pick_ is active
  // while calibration_ is not picking.
  const bool picking = calibration_.picking() || (pick_ && pick_->active());
  pick_button_->setEnabled(!picking);
  fill_button_->setEnabled(!picking && calibration_.CornersSet());
  undo_button_->setEnabled(!picking && (calibration_.CanUndo() || other_undo_));
  const SetupState& state = host_.CalibrationState();
  // The selected field may lie beyond the table, where reading a point would run past its end.
  if (state.active_field < kFieldCount) {
    const FieldPoint point = state.fields[state.active_field];
    point_label_->setText(
        tr("Punkt von %1: %2, %3").arg(state.active_field).arg(point.x).arg(point.y));
  } else {
    point_label_->setText(tr("Punkt von %1: -").arg(state.active_field));
  }
  UpdateMarkers();
}

void CalibrationStrip::StartPick(bool walk) {
  if (calibration_.picking()) return;
  const int field = host_.CalibrationState().active_field;
  if (field >= kFieldCount) {
    throw SuiteError(VELMOR_SOURCE("velmor::setup::CalibrationStrip",
                                   "Feld %1 gibt es nicht. Erst ein Feld wählen."),
                     {std::to_string(field)});
  }
  // Everything that can refuse comes before BeginPick(), so after a failure calibration_ is not
  // left waiting for a click.
  if (Pick() == nullptr) throw SuiteError(SourceText{kContext, kPickUnavailable}, {});
  if (pick_->active()) return;  // another option of the strip is pointing
  if (!pick_->Begin())
    throw SuiteError(SourceText{kContext, kPointerHeldElsewhere}, {});  // nothing has changed yet
  calibration_.BeginPick(field, walk);
  std::int32_t x = 0;
  std::int32_t y = 0;
  // Without a readable position the hint starts at the corner and follows from the first move on.
  if (!desktop_.GetCursorPos(x, y)) x = y = 0;
  ShowPickHint(x, y);
  status_label_->setText(hint_.text());
  pick_poll_.start();
  Refresh();
}

void CalibrationStrip::PollPick() {
  // The pick was ended from outside the poll; FinishPick() stops the timer and tidies up.
  if (!pick_ || !calibration_.picking()) {
    FinishPick();
    return;
  }
  try {
    for (const platform::PickInput& input : pick_->TakeInput()) {
      if (input.kind == platform::PickInput::kMove) {
        ShowPickHint(input.x, input.y);
        continue;
      }
      // Taken before Feed(), which moves on to the next field or, at the end, resets the field and
      // empties the count. If a walk has set 5 fields and the last click sets one more, 5 + 1 = 6
      // are reported.
      const int field = calibration_.PickField();
      const bool walk = calibration_.walking();
      const int setBefore = calibration_.SetInThisPick();
      const Calibration::Step step = calibration_.Feed(input);
      if (step.changed) {
        // From now on Undo() takes back this pick before a change noted earlier.
        other_change_is_newest_ = false;
        const FieldPoint point = host_.CalibrationState().fields[field];
        host_.PointsChanged(true);
        status_label_->setText(tr("Feld %1 gesetzt: %2, %3.").arg(field).arg(point.x).arg(point.y));
      }
      if (step.finished) {
        FinishPick();
        if (walk) {
          const int set = setBefore + (step.changed ? 1 : 0);
          status_label_->setText(tr("Durchgang beendet: %1 Felder gesetzt.").arg(set));
        } else if (!step.changed) {
          // A single pick that did set its point keeps the message from above.
          status_label_->setText(tr("Zeigen abgebrochen, nichts geändert."));
        }
        // Input left in this batch is dropped, so a click after the end sets nothing.
        return;
      }
      // Reached while the pick goes on: the host's selection follows the walk, and the hint is
      // redrawn at the last known position with the new field number.
      host_.SelectField(calibration_.PickField());
      ShowPickHint(last_pointer_.x(), last_pointer_.y());
    }
  } catch (...) {
    // Points set before the failure stay and can be undone as one step; the error goes on to the
    // caller's guard.
    calibration_.EndPick();
    FinishPick();
    throw;
  }
}

// Also works when the pick is already over: EndPick() is skipped then, and an undo step closed
// earlier is kept. Refresh() comes after the release so that it finds no active pick and enables
// the buttons again.
void CalibrationStrip::FinishPick() {
  pick_poll_.stop();
  if (pick_) pick_->End();
  if (calibration_.picking()) calibration_.EndPick();
  hint_.hide();
  Refresh();
  host_.PickEnded();
}

void CalibrationStrip::ShowPickHint(int x, int y) {
  // Remembered even outside a pick, as PollPick() reuses it when the field changes without a move.
  last_pointer_ = QPoint(x, y);
  if (!calibration_.picking()) return;
  hint_.setText(PickHintText(calibration_.PickField(), calibration_.walking()));
  hint_.ShowNear(x, y);
}

void CalibrationStrip::FillGrid() {
  if (calibration_.picking()) return;
  if (!calibration_.CornersSet()) {
    throw SuiteError(
        VELMOR_SOURCE("velmor::setup::CalibrationStrip",
                      "Erst die Punkte der Ecken 1, 3, 34 und 36 zeigen, dann das Raster füllen."),
        {});
  }
  const GridFill fill = FillNumberGrid(host_.CalibrationState().fields);
  // Refused before the question, so the user is asked only about a grid that can be filled.
  if (!fill.ok()) throw SuiteError(fill.refusal);
  if (!ConfirmGridFill(window())) {
    status_label_->setText(tr("Raster nicht gefüllt, nichts geändert."));
    return;
  }
  calibration_.ApplyGrid(fill);
  other_change_is_newest_ = false;
  host_.PointsChanged(false);
  status_label_->setText(tr("Zahlen 1 bis 36 aus den Ecken gesetzt."));
}

platform::PointerPick* CalibrationStrip::Pick() {
  // Opened on first use and then kept and owned here. If the desktop offers none, pick_ stays
  // empty and the next call asks again.
  if (!pick_) pick_ = desktop_.OpenPointerPick();
  return pick_.get();
}

// Holds one change at most: a new one replaces the last, and an empty function withdraws it. The
// function returns the text for the status line.
void CalibrationStrip::NoteOtherChange(std::function<QString()> undo) {
  other_undo_ = std::move(undo);
  other_change_is_newest_ = static_cast<bool>(other_undo_);
  Refresh();
}

void CalibrationStrip::Undo() {
  if (calibration_.picking() || (pick_ && pick_->active())) return;
  // The noted change goes first if it is the newest or the only one. After a pick and then a noted
  // change, the first undo takes back the noted change and the second the pick.
  if (other_undo_ && (other_change_is_newest_ || !calibration_.CanUndo())) {
    // Moved out of the member first, so a NoteOtherChange() during the call cannot replace the
    // function while it runs.
    const std::function<QString()> undo = std::exchange(other_undo_, nullptr);
    other_change_is_newest_ = false;
    try {
      status_label_->setText(undo());
    } catch (...) {
      other_undo_ = undo;  // nothing went back: it can be tried again
      other_change_is_newest_ = true;
      throw;
    }
    Refresh();
    return;
  }
  if (!calibration_.CanUndo()) return;
  // The only step of calibration_ is used up by this undo, so a noted change that remains is next
  // in line.
  other_change_is_newest_ = static_cast<bool>(other_undo_);
  const int restored = calibration_.Undo();
  host_.PointsChanged(false);
  status_label_->setText(tr("Rückgängig: %1 Punkte zurückgesetzt.").arg(restored));
}

void CalibrationStrip::ShowPoints(bool on) {
  // The check box holds the state. A call that differs from it only flips the box, and the signal
  // then enters again with both equal to do the work.
  if (overlay_box_->isChecked() != on) {
    overlay_box_->setChecked(on);  // its toggled signal comes back here
    return;
  }
  if (!on) {
    marker_refresh_.stop();
    overlay_.SetShown(false);
    return;
  }
  try {
    // Asked once: where a window cannot cover the screen (Wayland), the desktop's own overlay.
    if (!overlay_asked_) {
      overlay_.DrawOnDesktop(desktop_.OpenScreenOverlay());
      // Set only after success, so a failed attempt is repeated the next time.
      overlay_asked_ = true;
    }
    overlay_.SetShown(true);
  } catch (...) {
    // Unchecking sends the signal that stops the timer and hides the overlay, so the box does not
    // stay ticked without markers.
    overlay_box_->setChecked(false);
    throw;
  }
  // Drawn at once instead of after the first timer interval.
  UpdateMarkers();
  marker_refresh_.start();
}

void CalibrationStrip::UpdateMarkers() {
  if (!overlay_.shown()) return;
  const FieldTable& fields = host_.CalibrationState().fields;
  const std::optional<Parking> parking = ParkPointer(fields);
  std::vector<Marker> markers;
  try {
    // The verdicts are read while the pointer is parked, so it has to go back on both ways out,
    // including when reading throws.
    markers = PlaceMarkers(fields, overlay_.area(), desktop_);
  } catch (...) {
    if (parking) UnparkPointer(*parking);
    throw;
  }
  if (parking) UnparkPointer(*parking);
  overlay_.SetMarkers(std::move(markers));
  overlay_.KeepOnTop();
}

// The green verdict is the reader's: with probeaway it reads with the pointer on the banner, so
// the pointer goes there while it is over the numbers, and only then. Never during a pick (its
// click would set the banner's point) or while a button is held (a drag or a click on the page).
std::optional<CalibrationStrip::Parking> CalibrationStrip::ParkPointer(const FieldTable& fields) {
  if (!host_.ProbesWithPointerAway() || calibration_.picking() || (pick_ && pick_->active()) ||
      desktop_.ButtonHeld()) {
    return std::nullopt;
  }
  std::int32_t x = 0;
  std::int32_t y = 0;
  if (!desktop_.GetCursorPos(x, y) || !PointerOverNumbers(fields, x, y, kNumberMargin)) {
    return std::nullopt;
  }
  // The original position is kept so that UnparkPointer() can return to it.
  Parking parking{QPoint(x, y), QPoint()};
  desktop_.SetCursorPos(fields[kBannerField].x, fields[kBannerField].y);
  // The screen may clamp the spot: the pointer is where it landed.
  if (!desktop_.GetCursorPos(x, y)) x = y = -1;
  parking.parked = QPoint(x, y);
  // Lets the page react to the moved pointer before PlaceMarkers() reads it; the window waits
  // meanwhile.
  desktop_.SleepMs(kPointerSettleMs);
  return parking;
}

// Back only if the pointer still rests where it was parked: a hand that moved it meanwhile has
// put it where the user wants it now, and a button pressed meanwhile must not be dragged.
void CalibrationStrip::UnparkPointer(const Parking& parking) {
  std::int32_t x = 0;
  std::int32_t y = 0;
  if (!desktop_.GetCursorPos(x, y) || QPoint(x, y) != parking.parked || desktop_.ButtonHeld()) {
    return;
  }
  desktop_.SetCursorPos(parking.back.x(), parking.back.y());
}

}  // namespace velmor::setup
