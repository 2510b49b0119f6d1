/*
 * Looks for the lit number field by alternating two ticks: StopOrMoveTick loads a field's point
 * and places the pointer, then StepTick probes it or clicks the banner. The shared phase decides
 * which tick has work, so calls that come too early do nothing. After the last field, or an early
 * finish, PublishTick hands over the result once. Once ended_ is set, these ticks do nothing.
 */
#include "reader/ScanCycle.h"

#include <cstdio>

#include "base/SuiteError.h"
#include "platform/ScreenProbe.h"
#include "reader/Publication.h"

namespace velmor::reader {
namespace {

constexpr std::uint8_t kNoResult = 255;

// Right-aligned in 4 characters; longer texts are not cut.
std::string W4(std::uint32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%4u", v);
  return buffer;
}

// A channel column; a 0 gets two blanks more, as the window has always shown it.
std::string ChannelColumn(std::uint32_t v) {
  return v == 0 ? W4(v) + "  " : W4(v);
}

// Subtracts unsigned, so the lowest value wraps to the highest instead of overflowing.
std::int32_t Minus1(std::int32_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) - 1u);
}

}  // namespace

bool IsLit(std::uint32_t colour) {
  return IsLitColour(colour);
}

std::string StepLine(std::uint8_t field, std::uint32_t colour, std::uint8_t result) {
  const Channels c = SplitChannels(colour);
  return ">>  " + W4(field) + ":    " + ChannelColumn(c.r) + "    " + ChannelColumn(c.g) + "    " +
         ChannelColumn(c.b) + "    |    " + W4(result);
}

ScanCycle::ScanCycle(SettingsStore& store, platform::Desktop& desktop,
                     platform::Processes& processes, ScanLog& log, ScanHooks hooks)
    : store_(store),
      desktop_(desktop),
      processes_(processes),
      log_(log),
      hooks_(std::move(hooks)) {}

void ScanCycle::ProbeAt(std::int32_t x, std::int32_t y) {
  last_colour_ = ScreenProbe(desktop_, x, y);
}

// Wraps desktop calls only. Settings are read outside it, so a failed read propagates without
// ending the scan.
template <class Request>
void ScanCycle::OnDesktop(Request&& request) {
  try {
    request();
  } catch (const SuiteError&) {
    EndProgram(kScanFailed);
    throw;
  }
}

void ScanCycle::EndProgram(int code) {
  ended_ = true;
  if (hooks_.end_program) hooks_.end_program(code);
}

void ScanCycle::Abort(int exit_code) {
  if (!ended_) EndProgram(exit_code);
}

void ScanCycle::StopOrMoveTick() {
  if (ended_) return;
  if (AnswerStopRequest(store_, hooks_)) {
    EndProgram(0);
    return;
  }
  if (phase_ != ScanPhase::AwaitMove) return;
  if (!probe_away_) probe_away_ = IsFlagSet(store_.ReadSetting(reader_contract::kProbeAway));
  scan_point_ = LoadFieldPoint(store_, scan_field_);
  MoveForProbe();
  // Reached only after a successful move; a failed settings read leaves the phase at AwaitMove,
  // and the next tick tries again.
  phase_ = ScanPhase::AwaitProbe;
  ++move_count_;
}

void ScanCycle::MoveForProbe() {
  if (probe_away_.value_or(false)) {
    const FieldPoint banner = LoadFieldPoint(store_, kBannerField);
    OnDesktop([&] { desktop_.SetCursorPos(banner.x, banner.y); });
  } else {
    OnDesktop([&] { desktop_.SetCursorPos(scan_point_.x, scan_point_.y); });
  }
}

void ScanCycle::StepTick() {
  if (ended_ || phase_ != ScanPhase::AwaitProbe) return;
  if (move_count_ == 2) {
    BannerStep();
  } else {
    FieldStep();
  }
}

// Runs after every second move and takes back the field count. For field 0: probe, count to 1,
// move, click here, count back to 0. The phase stays AwaitProbe, so the next step is field 0's
// rest step, and then field 1 gets its own move and probe.
void ScanCycle::BannerStep() {
  const FieldPoint banner = LoadFieldPoint(store_, kBannerField);
  OnDesktop([&] {
    desktop_.SetCursorPos(banner.x, banner.y);
    desktop_.LeftButtonDown();
    desktop_.LeftButtonUp();
  });
  move_count_ = 0;
  --scan_field_;
}

void ScanCycle::FieldStep() {
  ++probe_tick_;
  if (probe_tick_ == 1) {
    MoveForProbe();
    OnDesktop([&] { ProbeAt(scan_point_.x, scan_point_.y); });
    // A later lit field replaces an earlier one: with 2 and 20 both lit, the result is 20.
    if (IsLit(last_colour_)) scan_result_ = scan_field_;
  }
  // A rest step probes nothing; its line repeats the channels of the probe before it.
  if (probe_tick_ >= 2) probe_tick_ = 0;
  log_.AppendStepLine(StepLine(scan_field_, last_colour_, scan_result_));
  bool early_finish = false;
  // 255 is also above 3, hence the first test. Results 0 to 3 never finish early.
  if (scan_result_ != kNoResult && scan_result_ > 3)
    early_finish = IsFlagSet(store_.ReadSetting(reader_contract::kFinishEarly));
  phase_ = ScanPhase::AwaitMove;
  ++scan_field_;
  if (scan_field_ >= kNumberFieldCount || early_finish) {
    phase_ = ScanPhase::AwaitPublish;
    scan_field_ = kNumberFieldCount;
  }
}

void ScanCycle::PublishTick() {
  if (ended_ || phase_ != ScanPhase::AwaitPublish) return;
  // Set before publishing, so a publication that throws is not repeated by the next tick.
  phase_ = ScanPhase::Published;
  if (PublishResult(store_, processes_, log_, hooks_, scan_result_)) EndProgram(0);
}

void ScanCycle::ProbeTest() {
  ProbeTestLevel();
}

// Calls itself to a depth of three, so all three probes precede the first line. The lines come out
// deepest first: each starts with the third probe's colour, followed by the channels its own level
// saved before going deeper.
void ScanCycle::ProbeTestLevel() {
  const FieldPoint p = LoadFieldPoint(store_, 0);
  desktop_.SetCursorPos(Minus1(p.x), p.y);
  desktop_.SetCursorPos(p.x, Minus1(p.y));
  desktop_.SetCursorPos(p.x, p.y);
  ProbeAt(p.x, p.y);
  const Channels own = SplitChannels(last_colour_);
  ++test_repeat_;
  if (test_repeat_ < 3) ProbeTestLevel();
  test_repeat_ = 0;
  log_.AppendStepLine(std::to_string(last_colour_) + "   " + std::to_string(own.r) + "   " +
                      std::to_string(own.g) + "   " + std::to_string(own.b) + "  |  0");
}

}  // namespace velmor::reader
