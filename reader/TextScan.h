#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Desktop.h"
#include "platform/Processes.h"
#include "reader/Scan.h"
#include "reader/ScanLog.h"
#include "reader/SpinHandOff.h"
#include "reader/text/BoxReading.h"
#include "reader/text/ResultWatch.h"
#include "shared/ResultBox.h"
#include "shared/SettingsStore.h"

namespace velmor::reader {

// Reads one capture of the box; the real one is a text::BoxReader.
using BoxReadFunction =
    std::function<text::BoxReading(const platform::ScreenImage& box, NewestEnd newest)>;
// Opens the recognition once, at the scan's first capture; throws SuiteError (no language data).
using OpenBoxReading = std::function<BoxReadFunction()>;
// Tesseract through text::BoxReader.
BoxReadFunction OpenTesseractReading();

// So many captures, one a step, take as long as the lit scan's 109 steps of 108 ms: with no
// reading by then, the text way publishes 255 as the lit way does when nothing is lit.
inline constexpr int kTextCaptures = 59;

// The text way: the number the page writes in the result box. Each step captures the box, reads
// it and offers the reading to the rule that takes a number (text::ResultWatch); the number is
// published once taken, 255 when none was by the last capture. It moves no pointer and clicks
// nothing. Each capture's reading is a step line; the reason for a 255 is a step line and goes
// to say (standard error).
class TextScan : public Scan {
 public:
  TextScan(SettingsStore& store, platform::Desktop& desktop, platform::Processes& processes,
           ScanLog& log, ScanHooks hooks, ReadingWay way, OpenBoxReading open_reading,
           std::function<void(const std::string&)> say, int captures = kTextCaptures);

  // What the runner saw at its spin; call before the first step.
  void SetSpinHandOff(SpinHandOff hand_off);

  void PublishTick() override;
  void StopOrMoveTick() override;  // the stop request only: nothing to move
  // One capture. The recognition that cannot be opened is an error (thrown on), and the scan
  // then stands still without publishing: failed() is set.
  void StepTick() override;
  void Abort(int exit_code) override;
  ScanPhase phase() const override { return phase_; }
  bool ended() const override { return ended_; }

  bool failed() const { return failed_; }
  int captures_made() const { return captures_made_; }
  std::uint8_t result() const { return result_; }

 private:
  void EndProgram(int code);
  void GiveUp();
  const Texts& texts() const { return *hooks_.texts; }

  SettingsStore& store_;
  platform::Desktop& desktop_;
  platform::Processes& processes_;
  ScanLog& log_;
  ScanHooks hooks_;
  ReadingWay way_;
  OpenBoxReading open_reading_;
  std::function<void(const std::string&)> say_;
  int captures_;
  SpinHandOff hand_off_;
  BoxReadFunction read_;
  std::optional<text::ResultWatch> watch_;

  ScanPhase phase_ = ScanPhase::AwaitProbe;
  bool ended_ = false;
  bool failed_ = false;
  int captures_made_ = 0;
  std::uint8_t result_ = 255;
};

// The step line of one capture: ">>     3:  liest: 17 rot" (DescribeReading's words).
std::string TextStepLine(int capture, const text::BoxReading& shown,
                         const Texts& texts = SourceTexts());
// Why nothing was taken, for standard error.
std::string NoNumberReason(text::NoReading reason);

}  // namespace velmor::reader
