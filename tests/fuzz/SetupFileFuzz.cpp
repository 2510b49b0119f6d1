// Feeds any bytes to the setup file reader and checks the 96 coordinates against a plain
// reading of the file's lines.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "setup/SetupFile.h"
#include "shared/TextToNumber.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// The first 96 lines: a line feed ends a line, one carriage return before it is dropped, and
// lines past the end are empty.
std::vector<std::string> FirstLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (lines.size() < 2 * velmor::kFieldCount && !bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string line(bytes.substr(0, end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  lines.resize(2 * velmor::kFieldCount);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream in(bytes);
  const velmor::FieldTable table = velmor::setup::ReadSetupFile(in);
  const std::vector<std::string> lines = FirstLines(bytes);
  for (int field = 0; field < velmor::kFieldCount; ++field) {
    const auto& p = table[static_cast<std::size_t>(field)];
    Require(p.x == velmor::TextToInt32(lines[static_cast<std::size_t>(field)]));
    Require(p.y ==
            velmor::TextToInt32(lines[static_cast<std::size_t>(field + velmor::kFieldCount)]));
  }
  return 0;
}
