#pragma once

#include <functional>
#include <string>

#include "base/Text.h"
#include "platform/ProgramFiles.h"
#include "shared/ReaderContract.h"

namespace velmor::reader {

// Where a scan writes what the user sees: the result line, and one line per scan step.
class ScanLog {
 public:
  virtual ~ScanLog() = default;
  virtual void AppendResultLine(const std::string& line) = 0;
  virtual void AppendStepLine(const std::string& line) = 0;
};

// What a scan asks of the program around it.
struct ScanHooks {
  std::function<void()> screenshot;      // the screenshot action; throws on failure
  std::function<void(int)> end_program;  // end at once with this exit code
  std::string reader_executable =
      platform::ExecutableFileName(reader_contract::kProgram);  // what "kill" ends
  const Texts* texts = &SourceTexts();  // the user's language, for the words of the step lines
};

// The contract's exit code of a reader that published nothing.
inline constexpr int kScanFailed = 1;

}  // namespace velmor::reader
