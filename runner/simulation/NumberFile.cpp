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
      throw SuiteError("Zeile " + std::to_string(line) + ": \"" + ShownText(entry) +
                       "\" ist keine Zahl von 0 bis 36.");
    }
    numbers.push_back(*number);
  }
  if (numbers.empty()) throw SuiteError("Keine Zahlen gefunden.");
  return numbers;
}

std::vector<int> LoadNumberFile(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(platform::PathFromUtf8(path), error)) {
    throw SuiteError(path + " ist ein Ordner, keine Datei.");
  }
  std::ifstream file(platform::PathFromUtf8(path), std::ios::binary);
  if (!file) throw SuiteError("Die Datei " + path + " kann nicht gelesen werden.");
  // Read at most one byte past the limit: a device or a fifo may never end.
  std::string bytes(kMaxNumberFileBytes + 1, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  if (bytes.size() > kMaxNumberFileBytes) {
    throw SuiteError("Die Datei " + path + " ist zu groß: höchstens " +
                     std::to_string(kMaxNumberFileBytes / (1024 * 1024)) + " MB.");
  }
  try {
    return ParseNumberText(bytes);
  } catch (const SuiteError& e) {
    throw SuiteError(path + ": " + e.what());
  }
}

}  // namespace velmor::runner::simulation
