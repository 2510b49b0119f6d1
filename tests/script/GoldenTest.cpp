/*
 * Replays recorded scripts through a real engine on a fake host and checks the host calls line by
 * line. The folder scan yields one test per script name; the expectation file supplies the tick
 * count and queued results, and the resulting log plus the grid forms the transcript. In update
 * mode that transcript is written back behind the unchanged header instead of being compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/SuiteError.h"
#include "runner/script/ScriptEngine.h"
#include "tests/script/FakeHost.h"

// Each golden script NAME.cr in the golden folder runs against NAME.expected: a header of
// "steps N" (how many ticks to give it) and "erg TEXT" lines (the reader's results in order),
// a line "==", then every host call of the Run and the steps and finally the grid. Set
// VELMOR_GOLDEN_UPDATE=1 to rewrite the part after "==" from the current behaviour.

namespace velmor::script::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kGoldenDir = VELMOR_GOLDEN_DIR;

std::vector<std::string> ReadLines(const fs::path& path) {
  // Binary mode leaves line endings untouched, so the '\r' is dropped by hand below and both
  // ending styles read alike. A file that cannot be opened gives no lines.
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

struct Expectation {
  std::vector<std::string> header;
  int steps = 0;
  std::deque<std::string> erg_results;
  std::vector<std::string> transcript;
};

Expectation ReadExpectation(const fs::path& path) {
  Expectation e;
  bool in_header = true;
  for (const std::string& line : ReadLines(path)) {
    if (!in_header) {
      e.transcript.push_back(line);
      continue;
    }
    // Stored before the "==" test, so the separator itself belongs to the header and an update
    // writes it back.
    e.header.push_back(line);
    if (line == "==") {
      in_header = false;
    } else if (line.rfind("steps ", 0) == 0) {
      e.steps = std::stoi(line.substr(6));
    } else if (line.rfind("erg", 0) == 0) {
      // A bare "erg" queues an empty result; the length check keeps substr(4) from throwing on its
      // three characters.
      e.erg_results.push_back(line.size() > 4 ? line.substr(4) : "");
    }
  }
  return e;
}

std::vector<std::string> Play(const std::vector<std::string>& script, const Expectation& e) {
  FakeHost host(script);
  host.erg_results = e.erg_results;
  ScriptEngine engine(host, host);
  engine.PrepareRun();
  for (int i = 0; i < e.steps; ++i) {
    try {
      engine.ScriptStep();
    } catch (const SuiteError& error) {
      // A throwing step becomes a transcript line and the ticks go on, so the behaviour after the
      // error is recorded too.
      host.log.push_back(std::string("Exception ") + error.what());
    }
  }
  std::vector<std::string> transcript = host.log;
  transcript.push_back("== grid, " + std::to_string(host.grid_rows) + " rows");
  // Row 0 is left out: with 3 grid rows, rows 1 and 2 are printed.
  for (int row = 1; row < host.grid_rows; ++row) {
    transcript.push_back(std::to_string(row) + " [" + host.Cell(0, row) + "] [" +
                         host.Cell(1, row) + "]");
  }
  return transcript;
}

std::vector<std::string> GoldenNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kGoldenDir)) {
    if (entry.path().extension() == ".cr") names.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting keeps the test order stable.
  std::sort(names.begin(), names.end());
  return names;
}

class GoldenScript : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenScript, PlaysAsRecorded) {
  const fs::path script = kGoldenDir / (GetParam() + ".cr");
  const fs::path expected_path = kGoldenDir / (GetParam() + ".expected");
  const Expectation expected = ReadExpectation(expected_path);
  // Also stops a script whose expectation file is missing, since steps then stays 0.
  ASSERT_GT(expected.steps, 0) << expected_path << " needs a \"steps N\" line";
  const std::vector<std::string> actual = Play(ReadLines(script), expected);
  if (std::getenv("VELMOR_GOLDEN_UPDATE") != nullptr) {
    // The old file was read completely above, so truncating it loses only the former transcript.
    std::ofstream out(expected_path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : expected.header) out << line << '\n';
    for (const std::string& line : actual) out << line << '\n';
    return;
  }
  // The shared part is compared first to report the earliest difference; the size check then
  // catches missing or extra lines at the end.
  const std::size_t common = std::min(actual.size(), expected.transcript.size());
  for (std::size_t i = 0; i < common; ++i) {
    ASSERT_EQ(actual[i], expected.transcript[i]) << "first difference at transcript line " << i + 1;
  }
  EXPECT_EQ(actual.size(), expected.transcript.size());
}

// The file stem becomes the test name, so it may hold only letters, digits and underscores, as
// gtest demands.
INSTANTIATE_TEST_SUITE_P(Golden, GoldenScript, ::testing::ValuesIn(GoldenNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace velmor::script::testing
