#include "runner/simulation/NumberFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/SuiteError.h"
#include "platform/Utf8Path.h"
#include "runner/simulation/ShownText.h"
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
  // Editors on Windows begin a UTF-8 file with a byte order mark.
  std::size_t i = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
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
      throw SuiteError(VELMOR_SOURCE("velmor::runner::simulation::NumberFile",
                                     "Zeile %1: \"%2\" ist keine Zahl von 0 bis 36."),
                       {std::to_string(line), ShownText(entry)});
    }
    numbers.push_back(*number);
  }
  if (numbers.empty())
    throw SuiteError(
        VELMOR_SOURCE("velmor::runner::simulation::NumberFile", "Keine Zahlen gefunden."), {});
  return numbers;
}

std::vector<int> LoadNumberFile(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(platform::PathFromUtf8(path), error)) {
    throw SuiteError(
        VELMOR_SOURCE("velmor::runner::simulation::NumberFile", "%1 ist ein Ordner, keine Datei."),
        {path});
  }
  std::ifstream file(platform::PathFromUtf8(path), std::ios::binary);
  if (!file)
    throw SuiteError(VELMOR_SOURCE("velmor::runner::simulation::NumberFile",
                                   "Die Datei %1 kann nicht gelesen werden."),
                     {path});
  // Read at most one byte past the limit: a device or a fifo may never end.
  std::string bytes(kMaxNumberFileBytes + 1, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  if (bytes.size() > kMaxNumberFileBytes) {
    throw SuiteError(VELMOR_SOURCE("velmor::runner::simulation::NumberFile",
                                   "Die Datei %1 ist zu groß: höchstens %2 MB."),
                     {path, std::to_string(kMaxNumberFileBytes / (1024 * 1024))});
  }
  try {
    return ParseNumberText(bytes);
  } catch (const SuiteError& e) {
    throw SuiteError(VELMOR_SOURCE("velmor::runner::simulation::NumberFile", "%1: %2"), {path}, e);
  }
}

}  // namespace velmor::runner::simulation
