/*
 * Counts the spins and the readings without a number in a run, and sets or clears the status
 * notice after a reading.
 */
#include "runner/ReadingNotice.h"

#include "runner/StatusLine.h"

namespace velmor::runner {

namespace {

constexpr std::int32_t kNoNumber = 255;  // what the reader publishes when nothing was read

}  // namespace

void ReadingNotice::ScriptStarted() {
  games_ = 0;
  missed_ = 0;
}

void ReadingNotice::ReaderEnded(const script::QueryResult& result) {
  // Stopped, failed or empty readings change neither count nor notice.
  if (result.stopped || result.read_error || !result.number) return;
  if (*result.number != kNoNumber) {
    if (!shown_.isEmpty()) status_.ClearMessage(shown_);
    shown_.clear();
    return;
  }
  ++missed_;
  // The second miss, in game 7, reads "Spiel 7 ... 2 von 7".
  shown_ = tr("Spiel %1: der Leser fand keine Zahl (255), %2 von %3 Spielen ohne Zahl.")
               .arg(games_)
               .arg(missed_)
               .arg(games_);
  status_.ShowMessage(shown_);
}

}  // namespace velmor::runner
