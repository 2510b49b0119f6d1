#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "platform/Desktop.h"
#include "shared/FieldTable.h"
#include "shared/SettingsStore.h"
#include "ui/ErrorGuard.h"

namespace velmor::setup {

// The switch of the reader's probeaway setting, and the notice that offers it once the tool has
// found a table that lights the field under the pointer (such a table reads lit on every field
// unless the reader keeps the pointer away).
class ProbeAwayStrip : public QWidget {
  Q_OBJECT

 public:
  ProbeAwayStrip(SettingsStore& store, ErrorReporter& reporter, QWidget* parent = nullptr);

  QCheckBox* box() const { return box_; }
  QLabel* notice() const { return notice_; }
  QPushButton* yes_button() const { return yes_button_; }
  QPushButton* no_button() const { return no_button_; }

  // Shows the stored setting. Tried once only, so that a value the store cannot read costs one
  // error box and leaves the box unchecked.
  void Load();
  bool loaded() const { return loaded_; }

  // Whether a look at the table could still lead anywhere: the setting is off and the notice
  // has not been given yet.
  bool WantsTableCheck() const;
  // Reads a number field's point with the pointer on it and off it (on the banner spot) and
  // offers the setting when only the pointer lights it.
  void CheckTable(platform::Desktop& desktop, FieldPoint point, FieldPoint banner);
  // Says once that the table lights the field under the pointer and offers to switch on.
  void OfferProbeAway();

 private:
  void Write(bool on);
  void ShowNotice(bool shown);

  SettingsStore& store_;
  ErrorReporter& reporter_;
  QCheckBox* box_;  // "Tisch hebt Feld unter dem Zeiger hervor": writes probeaway at once
  QLabel* notice_;  // offers the setting once a table lit the field under the pointer
  QPushButton* yes_button_;
  QPushButton* no_button_;
  bool loaded_ = false;
  bool notice_given_ = false;
};

}  // namespace velmor::setup
