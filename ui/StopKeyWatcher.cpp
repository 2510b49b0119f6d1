#include "ui/StopKeyWatcher.h"

#include <QSocketNotifier>
#include <QTimer>

namespace velmor {

StopKeyWatcher::StopKeyWatcher(platform::GlobalKey* key, platform::StopInbox* inbox,
                               platform::StopAnswer stops, QObject* parent)
    : QObject(parent), key_(key), inbox_(inbox), stops_(stops) {
  poll_ = new QTimer(this);
  poll_->setInterval(kPollInterval);
  connect(poll_, &QTimer::timeout, this, &StopKeyWatcher::Check);
  if (key_ != nullptr && key_->EventDescriptor() >= 0) {
    key_notifier_ = new QSocketNotifier(key_->EventDescriptor(), QSocketNotifier::Read, this);
    key_notifier_->setEnabled(false);
    connect(key_notifier_, &QSocketNotifier::activated, this, &StopKeyWatcher::Check);
  }
  // Watched also while disarmed: a sender waits for its answer.
  if (inbox_ != nullptr && inbox_->EventDescriptor() >= 0) {
    auto* notifier = new QSocketNotifier(inbox_->EventDescriptor(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &StopKeyWatcher::Check);
  }
  SyncPolling();
}

StopKeyWatcher::~StopKeyWatcher() {
  Disarm();
}

void StopKeyWatcher::SyncPolling() {
  const bool key_polled = held_ && key_notifier_ == nullptr;
  const bool inbox_polled = inbox_ != nullptr && inbox_->EventDescriptor() < 0;
  if (key_polled || inbox_polled) {
    if (!poll_->isActive()) poll_->start();
  } else {
    poll_->stop();
  }
}

std::optional<platform::HotKey> StopKeyWatcher::Arm() {
  armed_ = true;
  if (held_) return held_;
  refused_.clear();
  if (key_ == nullptr) return std::nullopt;
  for (platform::HotKey candidate : kDefaults) {
    if (key_->Grab(candidate)) {
      held_ = candidate;
      break;
    }
    refused_.push_back(candidate);
  }
  if (held_ && key_notifier_ != nullptr) key_notifier_->setEnabled(true);
  SyncPolling();
  return held_;
}

void StopKeyWatcher::Disarm() {
  armed_ = false;
  ReleaseKey();
}

void StopKeyWatcher::LendKey() {
  ReleaseKey();
}

void StopKeyWatcher::ReleaseKey() {
  if (!held_) return;
  held_.reset();
  if (key_notifier_ != nullptr) key_notifier_->setEnabled(false);
  SyncPolling();
  key_->Release();
}

void StopKeyWatcher::Check() {
  // Read the events also when disarmed, so that the descriptor does not stay readable.
  bool stop = key_ != nullptr && key_->TakePress() && held_;
  if (inbox_ != nullptr && inbox_->TakeCalls(armed_ ? stops_ : platform::StopAnswer::kNothing) > 0)
    stop = true;
  if (stop && armed_) emit pressed();
}

}  // namespace velmor
