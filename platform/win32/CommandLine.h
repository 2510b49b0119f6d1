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

// UTF-8, as every text and path inside the suite is held, to the system's UTF-16 and back. The
// 8-bit code page of the system would turn every character outside it into '?'.
std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);

}  // namespace velmor::platform::win32
