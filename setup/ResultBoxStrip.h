#pragma once

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "platform/Desktop.h"
#include "setup/CalibrationStrip.h"
#include "setup/KeyboardPick.h"
#include "setup/ResultBoxPick.h"
#include "shared/ResultBox.h"
#include "shared/SettingsStore.h"
#include "ui/ErrorGuard.h"

namespace velmor::text {
class BoxReader;
}

namespace velmor::setup {

// The reading way in the calibration strip, for pages that write the winning number instead
// of lighting its field: "Ergebnisfeld zeigen" picks the box where the page writes it (two
// clicks, its top-left and bottom-right corner), the choice between "Feld leuchtet" and "Zahl im
// Ergebnisfeld" sets how the reader reads, and with a box set the strip shows twice a second
// what the reader would read there. The F4 markers outline the box.
class ResultBoxStrip : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kReadingIntervalMs = 500;

  ResultBoxStrip(SettingsStore& store, platform::Desktop& desktop, ErrorReporter& reporter,
                 CalibrationStrip& strip, QWidget* parent = nullptr);
  ~ResultBoxStrip() override;

  QPushButton* pick_button() const { return pick_button_; }
  QRadioButton* lit_button() const { return lit_button_; }
  QRadioButton* text_button() const { return text_button_; }
  QLabel* box_label() const { return box_label_; }
  QLabel* reading_label() const { return reading_label_; }

  // Shows the stored reading way and box, and starts the live reading. Tried once only, as the
  // other options of the strip are.
  void Load();
  bool loaded() const { return loaded_; }

  // Waits for the box's two corners: by the desktop's pick, else by the keyboard.
  void StartPick();
  bool picking() const { return pick_.picking(); }
  const ResultBox& box() const { return pick_.box(); }
  // One live reading of the box into the reading line (the timer's work).
  void ReadNow();

 private:
  void PollPick();
  void TakeInput();
  // Gives the pointer back and stops waiting for it.
  void ReleasePointer();
  void FinishPick(const ResultBoxPick::Step& step);
  void ShowHint(int x, int y);
  void ShowBox();
  void WriteMode(bool text);
  QString UndoBox();
  // The reading line's text for one capture of the box.
  QString Reading();

  SettingsStore& store_;
  platform::Desktop& desktop_;
  ErrorReporter& reporter_;
  CalibrationStrip& strip_;
  QPushButton* pick_button_;   // "Ergebnisfeld zeigen"
  QRadioButton* lit_button_;   // "Feld leuchtet": readmode "lit"
  QRadioButton* text_button_;  // "Zahl im Ergebnisfeld": readmode "text"
  QLabel* box_label_;          // the box, or that none is set
  QLabel* reading_label_;      // what the reader would read there now
  ResultBoxPick pick_;
  platform::PointerPick* pointer_ = nullptr;  // the pick under way: the strip's or keys_
  std::unique_ptr<KeyboardPick> keys_;
  QTimer pick_poll_;
  QTimer reading_timer_;
  NewestEnd newest_ = NewestEnd::kRight;
  std::unique_ptr<text::BoxReader> reader_;
  std::optional<std::string> reader_error_;  // why the reader could not start: said once
  QPoint last_pointer_;
  bool loaded_ = false;
};

}  // namespace velmor::setup
