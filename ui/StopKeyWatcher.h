#pragma once

#include <QObject>
#include <chrono>
#include <optional>
#include <vector>

#include "platform/GlobalKey.h"
#include "platform/StopInbox.h"

class QSocketNotifier;
class QTimer;

namespace velmor {

// The stop key of the suite: the first of the default keys (Pause, then Ctrl+Alt+S for
// keyboards without Pause) that no other program holds. While armed it holds that key and
// signals every press, whichever window has the focus. A stop call of this user (the stop
// command, which a desktop without global keys binds instead) counts as a press: it is taken
// and answered at any time, and acted on only while armed.
class StopKeyWatcher : public QObject {
  Q_OBJECT

 public:
  // How often a key or inbox without an event descriptor is looked at.
  static constexpr std::chrono::milliseconds kPollInterval{20};
  static constexpr platform::HotKey kDefaults[] = {platform::HotKey::kPause,
                                                   platform::HotKey::kCtrlAltS};

  // key may be null (this desktop has no global keys), and so may inbox (no stop calls).
  // stops: what a call stops while armed, as its sender is told.
  StopKeyWatcher(platform::GlobalKey* key, platform::StopInbox* inbox, platform::StopAnswer stops,
                 QObject* parent = nullptr);
  ~StopKeyWatcher() override;

  // Acts on stop calls and holds a default key; returns the key, nullopt when every one is
  // held elsewhere (or there are no keys).
  std::optional<platform::HotKey> Arm();
  void Disarm();
  // Lets the key go for another program of the suite while still acting on stop calls.
  void LendKey();
  bool armed() const { return armed_; }
  std::optional<platform::HotKey> held() const { return held_; }
  // The default keys another program held at the last Arm, in the order tried.
  const std::vector<platform::HotKey>& refused() const { return refused_; }
  // Looks for a press or a call now; either emits pressed() while armed.
  void Check();

 signals:
  void pressed();

 private:
  void ReleaseKey();
  void SyncPolling();

  platform::GlobalKey* key_;
  platform::StopInbox* inbox_;
  platform::StopAnswer stops_;
  QSocketNotifier* key_notifier_ = nullptr;
  QTimer* poll_ = nullptr;
  bool armed_ = false;
  std::optional<platform::HotKey> held_;
  std::vector<platform::HotKey> refused_;
};

}  // namespace velmor
