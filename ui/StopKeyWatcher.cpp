#include "ui/StopKeyWatcher.h"

#include <QSocketNotifier>
#include <QTimer>

namespace velmor {

StopKeyWatcher::StopKeyWatcher(platform::GlobalKey* key, QObject* parent)
    : QObject(parent), key_(key) {
  if (key_ == nullptr) return;
  const int descriptor = key_->EventDescriptor();
  if (descriptor >= 0) {
    notifier_ = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    notifier_->setEnabled(false);
    connect(notifier_, &QSocketNotifier::activated, this, &StopKeyWatcher::Check);
  } else {
    poll_ = new QTimer(this);
    poll_->setInterval(kPollInterval);
    connect(poll_, &QTimer::timeout, this, &StopKeyWatcher::Check);
  }
}

StopKeyWatcher::~StopKeyWatcher() {
  Disarm();
}

std::optional<platform::HotKey> StopKeyWatcher::Arm() {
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
  if (held_) {
    if (notifier_ != nullptr) notifier_->setEnabled(true);
    if (poll_ != nullptr) poll_->start();
  }
  return held_;
}

void StopKeyWatcher::Disarm() {
  if (!held_) return;
  held_.reset();
  if (notifier_ != nullptr) notifier_->setEnabled(false);
  if (poll_ != nullptr) poll_->stop();
  key_->Release();
}

void StopKeyWatcher::Check() {
  // Read the events also when disarmed, so that the descriptor does not stay readable.
  if (key_ == nullptr) return;
  if (key_->TakePress() && held_) emit pressed();
}

}  // namespace velmor
