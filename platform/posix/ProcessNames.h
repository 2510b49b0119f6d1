#pragma once

#include <string>
#include <string_view>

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

}  // namespace velmor::platform
