#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Desktop.h"
#include "platform/Processes.h"
#include "platform/ProgramFiles.h"
#include "reader/Scan.h"
#include "reader/ScanLog.h"
#include "shared/FieldTable.h"
#include "shared/ReaderContract.h"
#include "shared/SettingsStore.h"

namespace velmor::reader {

// At least two of the three channels above 100.
bool IsLit(std::uint32_t colour);

// ">>    17:     230     214     201    |      17"
std::string StepLine(std::uint8_t field, std::uint32_t colour, std::uint8_t result);

// The reader's one scan over the number fields 0 .. 36, driven tick by tick by its three timers.
// Each tick method does one small piece of work and returns; failures (settings, screenshot)
// leave the state as far as the tick got and propagate to the caller. A desktop that refuses a
// move, a click or a probe during the scan (a compositor can) ends the program without
// publishing: a scan that went on would publish a number it never read.
class ScanCycle : public Scan {
 public:
  ScanCycle(SettingsStore& store, platform::Desktop& desktop, platform::Processes& processes,
            ScanLog& log, ScanHooks hooks);

  void PublishTick() override;
  void StopOrMoveTick() override;  // the stop request, then the cursor move
  void StepTick() override;        // one scan step
  void ProbeTest();                // the window's hidden probe test button
  void Abort(int exit_code) override;
  // Reads the screen at one point into last_colour.
  void ProbeAt(std::int32_t x, std::int32_t y);

  ScanPhase phase() const override { return phase_; }
  std::uint8_t scan_field() const { return scan_field_; }
  std::uint8_t scan_result() const { return scan_result_; }
  std::uint32_t last_colour() const { return last_colour_; }
  bool ended() const override { return ended_; }

 private:
  void BannerStep();
  void FieldStep();
  // Where the pointer goes for the field at scan_point_: onto it, or onto the banner spot when
  // the table lights the field under the pointer.
  void MoveForProbe();
  void EndProgram(int code);
  void ProbeTestLevel();
  // Runs one request of the scan to the desktop; a refusal ends the program, then propagates.
  template <class Request>
  void OnDesktop(Request&& request);

  SettingsStore& store_;
  platform::Desktop& desktop_;
  platform::Processes& processes_;
  ScanLog& log_;
  ScanHooks hooks_;
  bool ended_ = false;
  std::optional<bool> probe_away_;  // read once, at the scan's first cursor move

  ScanPhase phase_ = ScanPhase::AwaitMove;
  std::uint8_t scan_field_ = 0;
  std::uint8_t scan_result_ = 255;
  FieldPoint scan_point_;
  std::uint8_t move_count_ = 0;
  std::uint8_t probe_tick_ = 0;
  std::uint32_t last_colour_ = 0;
  std::uint8_t test_repeat_ = 0;
};

}  // namespace velmor::reader
