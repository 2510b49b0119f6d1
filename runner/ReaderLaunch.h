#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Processes.h"

namespace velmor::runner {

// A wait longer than this ends the reader that was started: a full scan takes about 12 s.
inline constexpr std::chrono::milliseconds kReaderWaitBound{120000};

// Starts the program named by the first word of command_line (at most 512 characters are
// taken) and waits for it. show_mode 0 (hidden) passes the hidden switch. extra_arguments come
// after the command line's own words, outside its limit. Returns the exit code, or -1 when the
// program cannot be found or started or had to be ended past the bound.
std::int32_t RunReader(platform::Processes& processes, const std::string& command_line,
                       std::uint16_t show_mode, const std::string& own_folder,
                       const std::function<void()>& while_waiting,
                       std::chrono::milliseconds bound = kReaderWaitBound,
                       const std::vector<std::string>& extra_arguments = {});

}  // namespace velmor::runner
