#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::platform {

// Upper case of a-z only; every other byte stays as it is.
std::string UpperAscii(std::string_view text);

// What follows the last '/' of a path (the whole text when it has none).
std::string_view FileNamePart(std::string_view text);

// The executable text of a process as /proc shows it: the target of its exe link without the
// " (deleted)" that marks a replaced binary.
std::string_view WithoutDeletedMark(std::string_view exe_target);

// Whether a process whose executable text is `executable` goes by `name`: the upper-cased file
// name part equals the upper-cased name, or else the whole upper-cased text does.
bool ExecutableMatchesName(std::string_view executable, std::string_view name);

// Whether a /proc entry's name is a process id.
bool IsPidText(std::string_view text);

// The executable text of the process whose /proc folder this is: the target of its exe link,
// else its 15-character comm (for processes whose exe link we may not read). Empty when the
// process is gone.
std::string ExecutableTextOf(const std::filesystem::path& process_folder);

// The zero-separated entries of a /proc file such as cmdline or environ; empty when it cannot
// be read.
std::vector<std::string> ZeroSeparatedEntries(const std::filesystem::path& file);

}  // namespace velmor::platform
