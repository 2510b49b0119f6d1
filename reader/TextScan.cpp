/*
 * Turns repeated captures of the result box into one published number. StepTick captures, reads
 * and offers the reading to the watch; a taken number, or 255 after the last capture, moves the
 * phase from AwaitProbe to AwaitPublish, and PublishTick then hands the result over. ended_ stops
 * all three ticks, failed_ only the captures. The hand-off has to be set before the first step,
 * which builds the watch from it.
 */
#include "reader/TextScan.h"

#include <cstdio>
#include <memory>

#include "base/SuiteError.h"
#include "reader/Publication.h"
#include "reader/text/BoxReader.h"

namespace velmor::reader {

BoxReadFunction OpenTesseractReading() {
  auto reader = std::make_shared<text::BoxReader>();
  // The function shares ownership of the reader, so one reader serves all captures and lives as
  // long as a copy of the function does.
  return [reader](const platform::ScreenImage& box, NewestEnd newest) {
    return reader->Read(box, newest);
  };
}

namespace {

constexpr char kContext[] = "velmor::reader::TextScan";

}  // namespace

std::string TextStepLine(int capture, const text::BoxReading& shown, const Texts& texts) {
  // Padded to four places, so that captures 3 and 59 line up in the log.
  char number[16];
  std::snprintf(number, sizeof number, "%4d", capture);
  return ">>  " + std::string(number) + ":  " + text::DescribeReading(shown, texts);
}

std::string NoNumberReason(text::NoReading reason) {
  switch (reason) {
    case text::NoReading::kColourMismatch:
      return "the colour of the digits in the box is not the wheel's colour of their number";
    case text::NoReading::kUnchanged:
      return "the box shows what it showed at the spin";
    case text::NoReading::kNone:
      return "the reading never held for two captures in a row";
    case text::NoReading::kNoDigits:
      break;
  }
  return "no number 0 .. 36 in the box";
}

TextScan::TextScan(SettingsStore& store, platform::Desktop& desktop, platform::Processes& processes,
                   ScanLog& log, ScanHooks hooks, ReadingWay way, OpenBoxReading open_reading,
                   std::function<void(const std::string&)> say, int captures)
    : store_(store),
      desktop_(desktop),
      processes_(processes),
      log_(log),
      hooks_(std::move(hooks)),
      way_(way),
      open_reading_(std::move(open_reading)),
      say_(std::move(say)),
      captures_(captures) {}

void TextScan::SetSpinHandOff(SpinHandOff hand_off) {
  hand_off_ = std::move(hand_off);
  // A watch built from the old hand-off is dropped; the next step builds one from the new.
  watch_.reset();
}

void TextScan::EndProgram(int code) {
  // Set before the hook runs, so that an Abort from inside it does not call the hook again.
  ended_ = true;
  if (hooks_.end_program) hooks_.end_program(code);
}

void TextScan::Abort(int exit_code) {
  if (!ended_) EndProgram(exit_code);
}

void TextScan::StopOrMoveTick() {
  if (ended_) return;
  if (AnswerStopRequest(store_, hooks_)) EndProgram(0);
}

void TextScan::StepTick() {
  if (ended_ || failed_ || phase_ != ScanPhase::AwaitProbe) return;
  if (!read_) {
    try {
      read_ = open_reading_();
    } catch (const SuiteError& e) {
      // phase_ stays AwaitProbe, so without this flag the next tick would try to open the
      // recognition again and log the same line.
      failed_ = true;
      log_.AppendStepLine(
          texts().Say(kContext, VELMOR_TEXT("velmor::reader::TextScan", "Texterkennung fehlt: %1"),
                      {ErrorText(e, texts())}));
      throw;
    }
  }
  if (!watch_) watch_.emplace(hand_off_.at_spin, hand_off_.changed_since_spin);
  const ResultBox& box = way_.box;
  platform::ScreenImage capture;
  try {
    capture = desktop_.CaptureArea(box.left, box.top, box.width, box.height);
  } catch (const SuiteError&) {
    // As the lit way: a scan that went on would publish a number it never read.
    EndProgram(kScanFailed);
    throw;
  }
  ++captures_made_;
  const text::BoxReading reading = read_(capture, way_.newest);
  const std::optional<int> taken = watch_->Offer(text::BoxFingerprint::Of(capture), reading);
  text::BoxReading shown = reading;
  // Only the copy for the log changes: a 17 that the watch refuses as unchanged is logged with
  // that reason and without the number.
  if (!taken && watch_->LastReason() == text::NoReading::kUnchanged) {
    shown.number.reset();
    shown.reason = text::NoReading::kUnchanged;
  }
  log_.AppendStepLine(TextStepLine(captures_made_, shown, texts()));
  // Asked before the limit, so that a number taken at the very last capture still counts and is
  // not replaced by 255.
  if (taken) {
    result_ = static_cast<std::uint8_t>(*taken);
    phase_ = ScanPhase::AwaitPublish;
  } else if (captures_made_ >= captures_) {
    GiveUp();
  }
}

void TextScan::GiveUp() {
  const text::NoReading reason = watch_->LastReason();
  text::BoxReading why;
  why.reason = reason;
  const std::string what =
      reason == text::NoReading::kNone
          ? texts().Say(kContext,
                        VELMOR_TEXT("velmor::reader::TextScan", "nicht zweimal gleich gelesen"), {})
          : text::DescribeReading(why, texts());
  log_.AppendStepLine(
      texts().Say(kContext, VELMOR_TEXT("velmor::reader::TextScan", "kein Ergebnis: %1"), {what}));
  if (say_) say_("tamrix: no number read in the result box: " + NoNumberReason(reason));
  // 255 takes the same way out as a number: PublishTick publishes it at its next call.
  result_ = 255;
  phase_ = ScanPhase::AwaitPublish;
}

void TextScan::PublishTick() {
  if (ended_ || phase_ != ScanPhase::AwaitPublish) return;
  // Moved on before publishing, so that a later tick cannot publish again, even if PublishResult
  // throws or returns false.
  phase_ = ScanPhase::Published;
  if (PublishResult(store_, processes_, log_, hooks_, result_)) EndProgram(0);
}

}  // namespace velmor::reader
