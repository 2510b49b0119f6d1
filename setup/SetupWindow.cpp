#include "setup/SetupForm.h"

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

constexpr int kStoreRetryMs = 500;
constexpr int kOriginalWidth = 241;
constexpr int kOriginalHeight = 776;

// A label grows to show its whole text but keeps at least its designed size.
void ShowText(QLabel* label, const QString& text) {
  label->setText(text);
  const int needed = label->sizeHint().width();
  if (needed > label->width()) label->resize(needed, label->height());
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, QRect geometry) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  ShowText(label, QString::fromUtf8(text));
  return label;
}

template <class Control>
Control* Make(QWidget* parent, const char* name, const char* caption, QRect geometry) {
  auto* control = new Control(QString::fromUtf8(caption), parent);
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(geometry);
  return control;
}

// The captions were laid out for a narrower font than Linux has: a caption that would not fit
// its button is drawn condensed rather than cut off, so that every button keeps its size.
void FitCaption(QPushButton* button) {
  const QString shown = QString(button->text()).remove(u'&');
  QFont font = button->font();
  for (int stretch :
       {QFont::Unstretched, QFont::SemiCondensed, QFont::Condensed, QFont::ExtraCondensed}) {
    font.setStretch(stretch);
    if (QFontMetrics(font).horizontalAdvance(shown) <= button->width() - 4) break;
  }
  if (font.stretch() != QFont::Unstretched) button->setFont(font);
}

// The letter after a single '&', upper-cased; 0 when the caption has none.
QChar AcceleratorOf(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return caption[i + 1].toUpper();
  }
  return QChar();
}

}  // namespace

TForm1::TForm1(SettingsStore& store, platform::Desktop& desktop, ErrorReporter& reporter,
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

  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Configuration für die Zahlen erkennung"));
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  setFont(font);
  setFixedSize(kOriginalWidth + CalibrationStrip::kWidth + 8, kOriginalHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->geometry().center() - rect().center());
  }

  CreateControls();
  ConnectHandlers();
  if (!desktop_.KnowsPointer()) {
    // Wayland tells no program where the pointer is: the colour shown is the one at the point.
    Button42->setToolTip(QStringLiteral(
        "Setzt den Zeiger auf den Punkt. Unter Wayland kennt das Programm nur die Position, auf "
        "die es den Zeiger selbst gesetzt hat, nicht die der Maus."));
  }

  Timer1.setSingleShot(true);
  Timer1.setInterval(0);
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  RequestTick();  // the first tick shows the selection and reads the coordinates
}

void TForm1::CreateControls() {
  // Creation order is the tab order.
  GroupBox1 = Make<QGroupBox>(this, "GroupBox1", "Steuerung", {24, 592, 121, 177});
  CheckBox1 = Make<QCheckBox>(GroupBox1, "CheckBox1", "Einstellen", {8, 16, 97, 17});
  Button38 = Make<QPushButton>(GroupBox1, "Button38", "^ &w", {36, 64, 41, 25});
  Button39 = Make<QPushButton>(GroupBox1, "Button39", "v &y", {36, 113, 41, 25});
  Button40 = Make<QPushButton>(GroupBox1, "Button40", "< &a", {16, 88, 41, 25});
  Button41 = Make<QPushButton>(GroupBox1, "Button41", "> &s", {56, 88, 43, 25});
  Button42 = Make<QPushButton>(GroupBox1, "Button42", "&Pos", {16, 144, 81, 25});
  CheckBox2 = Make<QCheckBox>(GroupBox1, "CheckBox2", "T", {80, 16, 33, 17});
  Button53 = Make<QPushButton>(GroupBox1, "Button53", "&+", {56, 32, 27, 25});
  Button54 = Make<QPushButton>(GroupBox1, "Button54", "&-", {88, 32, 25, 25});
  Button53->hide();
  Button54->hide();
  Label24 = MakeLabel(GroupBox1, "Label24", "Nr:", {8, 40, 14, 13});
  Label73 = MakeLabel(GroupBox1, "Label73", "-----", {24, 40, 15, 13});

  for (const FieldButtonSpec& spec : kFieldButtons) {
    QPushButton* button = Make<QPushButton>(this, spec.name, spec.caption,
                                            {spec.left, spec.top, spec.width, spec.height});
    if (spec.red) {
      QPalette palette = button->palette();
      palette.setColor(QPalette::ButtonText, Qt::red);
      button->setPalette(palette);
    }
    FieldButtons[spec.field] = button;
  }
  Button44 = Make<QPushButton>(this, "Button44", "&Laden", {8, 504, 75, 25});
  Button56 = Make<QPushButton>(this, "Button56", "Sp&eichern", {88, 504, 75, 25});

  buttons_in_creation_order_ = {Button38, Button39, Button40, Button41,
                                Button42, Button53, Button54};
  for (const FieldButtonSpec& spec : kFieldButtons) {
    buttons_in_creation_order_.push_back(FieldButtons[spec.field]);
  }
  buttons_in_creation_order_.push_back(Button44);
  buttons_in_creation_order_.push_back(Button56);
  for (QPushButton* button : buttons_in_creation_order_) FitCaption(button);

  Image1 = MakeLabel(this, "Image1", "", {112, 8, 41, 25});
  Label1 = MakeLabel(this, "Label1", "R:", {24, 536, 11, 13});
  Label2 = MakeLabel(this, "Label2", "G:", {24, 552, 11, 13});
  Label3 = MakeLabel(this, "Label3", "B:", {24, 568, 10, 13});
  Label4 = MakeLabel(this, "Label4", "00", {48, 536, 12, 13});
  Label5 = MakeLabel(this, "Label5", "00", {48, 552, 12, 13});
  Label6 = MakeLabel(this, "Label6", "00", {48, 568, 12, 13});

  CalibrationStrip1 = new CalibrationStrip(*this, desktop_, reporter_, this);
  CalibrationStrip1->setGeometry(kOriginalWidth, 8, CalibrationStrip::kWidth, kOriginalHeight - 16);
  ProbeAway = new ProbeAwayStrip(store_, reporter_, CalibrationStrip1);
  CalibrationStrip1->AddOption(ProbeAway);
}

void TForm1::Handle(QPushButton* button, void (TForm1::*handler)()) {
  connect(button, &QPushButton::clicked, this,
          [this, handler] { Guarded(reporter_, [this, handler] { (this->*handler)(); }); });
}

void TForm1::ConnectHandlers() {
  for (int field = 0; field < kFieldCount; ++field) {
    connect(FieldButtons[field], &QPushButton::clicked, this,
            [this, field] { Guarded(reporter_, [this, field] { FieldButtonClick(field); }); });
  }
  Handle(Button53, &TForm1::Button53Click);
  Handle(Button54, &TForm1::Button54Click);
  Handle(Button38, &TForm1::Button38Click);
  Handle(Button39, &TForm1::Button39Click);
  Handle(Button40, &TForm1::Button40Click);
  Handle(Button41, &TForm1::Button41Click);
  Handle(Button42, &TForm1::Button42Click);
  Handle(Button44, &TForm1::Button44Click);
  Handle(Button56, &TForm1::Button56Click);
}

// No control takes typed text, so the nudge letters also work without Alt. A letter that two
// buttons share goes to the one created first.
void TForm1::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers =
      event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  const int key = event->key();
  const QChar letter = key > 0x20 && key < 0x7f ? QChar(key).toUpper() : QChar();
  const bool plainNudge = modifiers == Qt::NoModifier && QStringLiteral("WYASP").contains(letter);
  if (letter.isNull() || !(modifiers == Qt::AltModifier || plainNudge)) {
    QWidget::keyPressEvent(event);
    return;
  }
  for (QPushButton* button : buttons_in_creation_order_) {
    if (!button->isVisible() || !button->isEnabled()) continue;
    if (AcceleratorOf(button->text()) != letter) continue;
    event->accept();
    button->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TForm1::FieldButtonClick(int field) {
  state_.SelectedField = static_cast<std::uint8_t>(field);
  RequestTick();
}

void TForm1::Button53Click() {
  state_.SelectedField = static_cast<std::uint8_t>(state_.SelectedField + 1);
  RequestTick();
}

void TForm1::Button54Click() {
  state_.SelectedField = static_cast<std::uint8_t>(state_.SelectedField - 1);
  RequestTick();
}

void TForm1::xBMP1(std::uint16_t x, std::uint16_t y) {
  state_.LastColour = ScreenProbe(desktop_, x, y);
}

void TForm1::ShowPointColour() {
  xBMP1(state_.CurrentPoint.x, state_.CurrentPoint.y);
  const Channels colour = SplitChannels(state_.LastColour);
  ShowText(Label4, QString::number(colour.r));
  ShowText(Label5, QString::number(colour.g));
  ShowText(Label6, QString::number(colour.b));
}

void TForm1::PlaceCursor(FieldPoint point) {
  try {
    desktop_.SetCursorPos(point.x, point.y);
  } catch (const SuiteError&) {
    // The pointer simply stays where it is; the point is still stored and probed.
  }
}

void TForm1::MoveField(Direction direction) {
  const int steps = CheckBox2->isChecked() ? 3 : 1;
  if (!CheckBox1->isChecked()) return;
  FieldPoint& current = state_.CurrentPoint;
  for (int i = 0; i < steps; ++i) {
    state_.WriteRequested = true;
    if (state_.ActiveField >= kFieldCount) continue;
    FieldPoint& point = state_.Fields[state_.ActiveField];
    switch (direction) {
      case Direction::kUp:
        current.y = point.y = static_cast<std::uint16_t>(point.y - 1);
        break;
      case Direction::kDown:
        current.y = point.y = static_cast<std::uint16_t>(point.y + 1);
        break;
      case Direction::kLeft:
        current.x = point.x = static_cast<std::uint16_t>(point.x - 1);
        break;
      case Direction::kRight:
        current.x = point.x = static_cast<std::uint16_t>(point.x + 1);
        break;
    }
  }
  PlaceCursor(current);
  ShowPointColour();
  state_.WriteRequested = true;
  RequestTick();
}

void TForm1::Button42Click() {
  if (!CheckBox1->isChecked()) return;
  if (state_.ActiveField < kFieldCount) {
    const FieldPoint point = state_.Fields[state_.ActiveField];
    PlaceCursor(point);
    state_.CurrentPoint = point;
  }
  ShowPointColour();
  // Each nudge is undone by the next; together they show the colour and request a write.
  MoveField(Direction::kUp);
  MoveField(Direction::kDown);
  MoveField(Direction::kLeft);
  MoveField(Direction::kRight);
  if (state_.ActiveField < kNumberFieldCount) {
    ProbeAway->CheckTable(desktop_, state_.CurrentPoint, state_.Fields[kBannerField]);
  }
}

void TForm1::Button44Click() {
  state_.Fields = LoadSetupFile(working_folder_ / kSetupFileName);
  RequestTick();  // the calibration strip shows the loaded points; nothing is written
}

void TForm1::Button56Click() {
  SaveSetupFile(working_folder_ / kSetupFileName, state_.Fields);
}

void TForm1::RequestTick() {
  Timer1.start(0);
}

void TForm1::Timer1Timer() {
  Guarded(reporter_, [this] {
    ShowText(Label73, QString::number(state_.SelectedField));
    state_.ActiveField = state_.SelectedField;
    SyncWithStore();
    if (!ProbeAway->loaded()) ProbeAway->Load();
  });
  Guarded(reporter_, [this] { CalibrationStrip1->Refresh(); });
  if (picked_number_point_ && !CalibrationStrip1->calibration().picking()) {
    const FieldPoint point = *picked_number_point_;
    picked_number_point_.reset();
    Guarded(reporter_,
            [this, point] { ProbeAway->CheckTable(desktop_, point, state_.Fields[kBannerField]); });
  }
}

void TForm1::PointsChanged(bool showColour) {
  state_.WriteRequested = true;
  if (showColour) ShowPointColour();
  // Only a pick shows the colour, and it has just set CurrentPoint as a field's point.
  const auto numbers = std::span(state_.Fields).first(kNumberFieldCount);
  if (showColour && std::ranges::find(numbers, state_.CurrentPoint) != numbers.end()) {
    picked_number_point_ = state_.CurrentPoint;
  }
  RequestTick();
}

void TForm1::PickEnded() {
  if (picked_number_point_) RequestTick();
}

bool TForm1::ProbesWithPointerAway() {
  return ProbeAway->loaded() && ProbeAway->Box->isChecked();
}

void TForm1::SelectField(int field) {
  state_.SelectedField = static_cast<std::uint8_t>(field);
  RequestTick();
}

void TForm1::SyncWithStore() {
  try {
    if (!state_.CoordinatesLoaded) {
      state_.Fields = LoadFieldTable(store_);
      state_.CoordinatesLoaded = true;
    }
    if (state_.WriteRequested) {
      StoreFieldTable(store_, state_.Fields);
      state_.WriteRequested = false;
    }
    store_failing_ = false;
  } catch (...) {
    // Try the whole pass again later; the user sees the error once, not once per attempt.
    Timer1.start(kStoreRetryMs);
    if (store_failing_) return;
    store_failing_ = true;
    throw;
  }
}

}  // namespace velmor::setup
