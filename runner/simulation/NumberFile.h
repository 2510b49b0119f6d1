#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velmor::runner::simulation {

// The numbers of a text: one per line, or separated by commas, spaces or tabs. Each must be a
// whole number 0 .. 36. Throws SuiteError naming the line of the first bad entry, and when the
// text holds no number at all.
std::vector<int> ParseNumberText(const std::string& text);

// Far more numbers than any session plays (four million and more), and a bound on the memory
// a file of numbers takes.
inline constexpr std::size_t kMaxNumberFileBytes = 16 * 1024 * 1024;

// The same for a file; a file that cannot be read, a folder and a file larger than
// kMaxNumberFileBytes throw SuiteError with its name.
std::vector<int> LoadNumberFile(const std::string& path);

}  // namespace velmor::runner::simulation
