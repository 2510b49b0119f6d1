#include "runner/StopKeyControl.h"

#include <QCoreApplication>
#include <QStringList>
#include <utility>

#include "runner/StatusLine.h"
#include "runner/play/PlaySession.h"
#include "shared/ReaderContract.h"

namespace velmor::runner {

namespace {

QString KeyCaption(const QString& key) {
  return StopKeyControl::tr("Stopptaste: %1").arg(key);
}

// The key's name as the user's keyboard labels it ("Strg" / "Ctrl").
QString KeyName(platform::HotKey key) {
  return QCoreApplication::translate("velmor::platform::HotKey", platform::HotKeyName(key));
}

}  // namespace

StopKeyControl::StopKeyControl(play::PlaySession& session, platform::GlobalKey* key,
                               platform::StopInbox* inbox, StatusLine& status,
                               const QString& inbox_failure)
    : session_(session),
      status_(status),
      have_keys_(key != nullptr),
      watcher_(key, inbox, platform::StopAnswer::kScript) {
  connect(&watcher_, &StopKeyWatcher::pressed, this, &StopKeyControl::Pressed);
  status_.SetKeyText(KeyCaption(have_keys_ ? KeyName(StopKeyWatcher::kDefaults[0]) : tr("keine")));
  if (!inbox_failure.isEmpty()) status_.ShowMessage(inbox_failure);
}

void StopKeyControl::ScriptStarted() {
  Arm();
}

void StopKeyControl::ScriptStopped() {
  watcher_.Disarm();
}

void StopKeyControl::ReaderStarting() {
  reading_ = true;
  watcher_.LendKey();
}

// A reader ended by the key stops the script as well: the key is not taken back for that.
void StopKeyControl::ReaderEnded(const script::QueryResult& result) {
  // A stop call that came while the reader ran is answered now, while still armed: `--stop`
  // calls reader and runner at once, and the reader's end must not turn it into "nothing".
  watcher_.Check();
  reading_ = false;
  const bool stop = std::exchange(stop_after_reading_, false);
  if (result.stopped || !session_.ScriptRunning()) return;
  if (stop) {
    session_.Stop();
  } else {
    Arm();
  }
}

void StopKeyControl::Arm() {
  const std::optional<platform::HotKey> held = watcher_.Arm();
  status_.SetKeyText(KeyCaption(held ? KeyName(*held) : tr("keine")));
  // Said once: the same refusal at every reading would bury every other message.
  const std::vector<platform::HotKey>& refused = watcher_.refused();
  if (refused == reported_refused_) return;
  reported_refused_ = refused;
  status_.ClearMessage(reported_message_);
  reported_message_.clear();
  if (refused.empty()) return;
  QStringList names;
  for (platform::HotKey key : refused) names << KeyName(key);
  const QString taken = names.join(tr(" und "));
  if (held) {
    reported_message_ = tr("%1 ist von einem anderen Programm belegt: Stopptaste ist %2")
                            .arg(taken, KeyName(*held));
  } else {
    reported_message_ = tr("Keine Stopptaste: %1 sind von anderen Programmen belegt").arg(taken);
  }
  status_.ShowMessage(reported_message_);
}

void StopKeyControl::Pressed() {
  if (reading_) {
    stop_after_reading_ = true;
  } else if (session_.ScriptRunning()) {
    session_.Stop();
  }
}

}  // namespace velmor::runner
