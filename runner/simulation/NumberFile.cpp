#include "runner/simulation/NumberFile.h"

#include <fstream>
#include <sstream>

#include "base/SuiteError.h"
#include "platform/Utf8Path.h"
#include "shared/TextToNumber.h"

namespace velmor::runner::simulation {

namespace {

bool IsSeparator(char c) {
  return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == ';';
}

}  // namespace

std::vector<int> ParseNumberText(const std::string& text) {
  std::vector<int> numbers;
  int line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      ++line;
      ++i;
      continue;
    }
    if (IsSeparator(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && text[i] != '\n' && !IsSeparator(text[i])) ++i;
    const std::string entry = text.substr(start, i - start);
    const std::optional<std::int32_t> number = TextToInt32Strict(entry);
    if (!number || *number < 0 || *number > 36) {
      throw SuiteError("Zeile " + std::to_string(line) + ": \"" + entry +
                       "\" ist keine Zahl von 0 bis 36.");
    }
    numbers.push_back(*number);
  }
  if (numbers.empty()) throw SuiteError("Keine Zahlen gefunden.");
  return numbers;
}

std::vector<int> LoadNumberFile(const std::string& path) {
  std::ifstream file(platform::PathFromUtf8(path), std::ios::binary);
  if (!file) throw SuiteError("Die Datei " + path + " kann nicht gelesen werden.");
  std::ostringstream bytes;
  bytes << file.rdbuf();
  try {
    return ParseNumberText(bytes.str());
  } catch (const SuiteError& e) {
    throw SuiteError(path + ": " + e.what());
  }
}

}  // namespace velmor::runner::simulation
