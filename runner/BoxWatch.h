#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "reader/text/BoxFingerprint.h"
#include "shared/ResultBox.h"

namespace velmor::runner {

// What the runner sees of the result box around a spin, for a reader of the text way: the box
// as it was when the spin was clicked, and whether it changed while the wheel turned. With it
// the reader takes only a number the page wrote after this spin, and reads the same number
// twice when the page showed anything else in between. The lit way keeps nothing.
//
// The box is kept just before the click, not after it: a page that writes its result at once
// could have written it by the time of a capture after the click, and that result would then
// count as "unchanged since the spin".
class BoxWatch {
 public:
  explicit BoxWatch(platform::Desktop& desktop) : desktop_(desktop) {}

  // Just before the spin click. way: the reading way as the settings hold it now.
  void BeforeSpin(const ReadingWay& way);
  // One look while the wheel turns; notes when the box no longer shows what it showed at the
  // spin. Does nothing unless a spin was kept.
  void Look();
  // The reader's arguments for this game: reader_contract::kBoxAtSpin HEX, and
  // reader_contract::kBoxChanged once a change was seen; none with the lit way or when the box
  // could not be captured at the spin.
  std::vector<std::string> ReaderArguments() const;
  // The reader has run: the next game starts from its own spin.
  void Forget();

  bool Kept() const { return at_spin_.has_value(); }
  bool Changed() const { return changed_; }

 private:
  std::optional<text::BoxFingerprint> Capture() const;

  platform::Desktop& desktop_;
  ResultBox box_;
  std::optional<text::BoxFingerprint> at_spin_;
  bool changed_ = false;
};

}  // namespace velmor::runner
