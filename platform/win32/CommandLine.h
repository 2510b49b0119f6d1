#pragma once

#include <string>
#include <vector>

namespace velmor::platform::win32 {

// One argument quoted so that the C run time of the started program splits it back out
// unchanged: blanks, quotes and backslashes before a quote survive.
std::wstring QuoteArgument(const std::wstring& argument);

// The program followed by its arguments, each quoted where needed.
std::wstring BuildCommandLine(const std::wstring& program,
                              const std::vector<std::wstring>& arguments);

// Text in the system's 8-bit code page (as the programs pass paths and values) and back.
std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);

}  // namespace velmor::platform::win32
