#pragma once

#include <QObject>
#include <chrono>
#include <optional>
#include <vector>

#include "platform/GlobalKey.h"

class QSocketNotifier;
class QTimer;

namespace velmor {

// The stop key of the suite: the first of the default keys (Pause, then Ctrl+Alt+S for
// keyboards without Pause) that no other program holds. While armed it holds that key and
// signals every press, whichever window has the focus.
class StopKeyWatcher : public QObject {
  Q_OBJECT

 public:
  // How often a key without an event descriptor is looked at.
  static constexpr std::chrono::milliseconds kPollInterval{20};
  static constexpr platform::HotKey kDefaults[] = {platform::HotKey::kPause,
                                                   platform::HotKey::kCtrlAltS};

  // key may be null: this desktop has no global keys, and Arm holds nothing.
  explicit StopKeyWatcher(platform::GlobalKey* key, QObject* parent = nullptr);
  ~StopKeyWatcher() override;

  // Holds a default key; nullopt when every one is held elsewhere (or there are no keys).
  std::optional<platform::HotKey> Arm();
  void Disarm();
  bool armed() const { return held_.has_value(); }
  std::optional<platform::HotKey> held() const { return held_; }
  // The default keys another program held at the last Arm, in the order tried.
  const std::vector<platform::HotKey>& refused() const { return refused_; }
  // Looks for a press now; a press emits pressed().
  void Check();

 signals:
  void pressed();

 private:
  platform::GlobalKey* key_;
  QSocketNotifier* notifier_ = nullptr;
  QTimer* poll_ = nullptr;
  std::optional<platform::HotKey> held_;
  std::vector<platform::HotKey> refused_;
};

}  // namespace velmor
