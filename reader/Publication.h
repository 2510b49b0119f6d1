#pragma once

#include <cstdint>

#include "platform/Processes.h"
#include "reader/ScanLog.h"
#include "shared/SettingsStore.h"

namespace velmor::reader {

// The stop request: with "ss3" set, "ss1" and "ss3" go back to "0" and the screenshot is saved.
// True when the program is to end now, publishing nothing.
bool AnswerStopRequest(SettingsStore& store, const ScanHooks& hooks);

// Publishes a run's result the one way both scans do: the result line, "erg" and "run" (255: no
// number), the screenshot when "ss1" asks for it, and with "kill" the end of every other reader.
// True when this reader is to end now.
bool PublishResult(SettingsStore& store, platform::Processes& processes, ScanLog& log,
                   const ScanHooks& hooks, std::uint8_t result);

}  // namespace velmor::reader
