/*
 * Turns a command line into a program and its arguments, starts it and waits for its end.
 * RunReader cuts the line to its limit, splits it at blanks, looks the program up and leaves the
 * start and the bounded wait to Processes.
 */
#include "runner/ReaderLaunch.h"

#include <string_view>
#include <vector>

#include "platform/ProgramSearch.h"
#include "platform/StartMode.h"

namespace velmor::runner {

namespace {

constexpr std::size_t kCommandLineLimit = 512;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The words of a command line; the first may be quoted to hold blanks.
std::vector<std::string> SplitCommandLine(std::string_view line) {
  // Example: "my reader" -a b with the quotes gives my reader, -a and b. Without a closing quote,
  // the rest of the line is the first word. Quotes further on are ordinary characters, so x "a b"
  // gives three words.
  std::vector<std::string> words;
  std::size_t i = 0;
  auto skip_blanks = [&] {
    while (i < line.size() && IsBlank(line[i])) ++i;
  };
  skip_blanks();
  if (i < line.size() && line[i] == '"') {
    std::size_t close = line.find('"', i + 1);
    std::size_t end = close == std::string_view::npos ? line.size() : close;
    words.emplace_back(line.substr(i + 1, end - i - 1));
    i = close == std::string_view::npos ? line.size() : close + 1;
  }
  for (;;) {
    skip_blanks();
    if (i >= line.size()) break;
    std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

}  // namespace

std::int32_t RunReader(platform::Processes& processes, const std::string& command_line,
                       std::uint16_t show_mode, const std::string& own_folder,
                       const std::function<void()>& while_waiting, std::chrono::milliseconds bound,
                       const std::vector<std::string>& extra_arguments) {
  std::vector<std::string> words =
      SplitCommandLine(std::string_view(command_line).substr(0, kCommandLineLimit));
  // An empty or blank line yields no word, and nothing is started.
  if (words.empty()) return -1;
  std::optional<std::string> program = platform::FindProgram(words.front(), own_folder);
  if (!program) return -1;

  // Order of the arguments: show mode, the line's own words without the program name, then the
  // extra ones.
  std::vector<std::string> arguments = platform::ShowModeArguments(show_mode);
  arguments.insert(arguments.end(), words.begin() + 1, words.end());
  arguments.insert(arguments.end(), extra_arguments.begin(), extra_arguments.end());
  return processes.StartAndWait(*program, arguments, bound, while_waiting, show_mode);
}

}  // namespace velmor::runner
