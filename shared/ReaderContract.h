#pragma once

// What the runner and the reader agree on. They meet only through a process start and the
// settings store, so both take these names from here.
#include <cstdint>

namespace velmor::reader_contract {

// The reader's program, started from the runner's folder or PATH and ended by name (its file
// name on this OS: platform::ExecutableFileName).
inline constexpr const char* kProgram = "tamrix";

// The reader's exit code when the user stopped it with the stop key: it published nothing, and
// the runner stops its script too. 0 is a normal end, 1 a failed publication or start.
inline constexpr std::int32_t kStoppedByKey = 3;

// The values of the settings store that pass between the programs.
inline constexpr const char* kResult = "erg";        // the number read, "255" for none
inline constexpr const char* kFound = "run";         // "1" when a number was read
inline constexpr const char* kScreenshot = "ss1";    // "1": save a picture after the scan
inline constexpr const char* kFinishEarly = "ss2";   // "1": stop at the first lit field from 4
inline constexpr const char* kStop = "ss3";          // "1": save a picture and end at once
inline constexpr const char* kEndWhenDone = "kill";  // "1": end every reader once published
// "1": the reader keeps the pointer off the number fields while it probes them, for tables that
// light the field under the pointer. Written by the setup tool.
inline constexpr const char* kProbeAway = "probeaway";

// The text way, for tables that write the winning number instead of lighting its field. Written
// by the setup tool (and the practice table's --calibrate).
inline constexpr const char* kReadMode = "readmode";  // "text": read the box; else the lit way
inline constexpr const char* kReadModeText = "text";
inline constexpr const char* kBoxLeft = "rx";  // the box where the page writes the newest
inline constexpr const char* kBoxTop = "ry";   // number, in screen pixels
inline constexpr const char* kBoxWidth = "rw";
inline constexpr const char* kBoxHeight = "rh";
inline constexpr const char* kNewestEnd = "rend";      // "left": a strip's newest number is at its
inline constexpr const char* kNewestEndLeft = "left";  // left end; else at its right end

// The text way's command line from the runner, after the hidden switch: what the box showed
// right after the spin click (a fingerprint as hex text), and that it changed during the spin
// pause. A reader started by hand has neither and takes any steady reading.
inline constexpr const char* kBoxAtSpin = "--box-at-spin";
inline constexpr const char* kBoxChanged = "--box-changed";

}  // namespace velmor::reader_contract
