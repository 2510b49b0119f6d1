#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace velmor::testing {

// What a program run from a shell answered.
struct ProgramOutcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

inline std::string ReadWholeFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a shell command with no input; its two streams go through files named after `scratch` in
// the test's own folder (VELMOR_TEST_TMP).
inline ProgramOutcome RunShellCommand(const std::string& command, const std::string& scratch) {
  const char* folder = std::getenv("VELMOR_TEST_TMP");
  const std::string base = std::string(folder ? folder : "/tmp") + "/" + scratch;
  const int status =
      std::system((command + " >" + base + ".out 2>" + base + ".err </dev/null").c_str());
  ProgramOutcome outcome;
  outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = ReadWholeFile(base + ".out");
  outcome.err = ReadWholeFile(base + ".err");
  return outcome;
}

}  // namespace velmor::testing
