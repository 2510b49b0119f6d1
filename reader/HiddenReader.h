#pragma once

#include <filesystem>
#include <string>

#include "reader/ScanDriver.h"

namespace velmor::reader {

// The reader as the runner starts it: the scan on an event loop without widgets, ending itself
// once its result is out. Its lines go nowhere: there is no window to read them in.
class HiddenReader : private ScanLog {
 public:
  HiddenReader(SettingsStore& store, platform::Desktop& desktop, platform::Processes& processes,
               ErrorReporter& reporter, std::filesystem::path working_folder,
               ReaderTimings timings = {});

  ScanDriver& driver() { return driver_; }

 private:
  void AppendResultLine(const std::string&) override {}
  void AppendStepLine(const std::string&) override {}

  ScanDriver driver_;
};

}  // namespace velmor::reader
