#include "reader/HiddenReader.h"

namespace velmor::reader {

HiddenReader::HiddenReader(SettingsStore& store, platform::Desktop& desktop,
                           platform::Processes& processes, ErrorReporter& reporter,
                           std::filesystem::path working_folder, ReaderTimings timings)
    : driver_(store, desktop, processes, *this, reporter, std::move(working_folder), true,
              timings) {}

}  // namespace velmor::reader
