/*
 * Reads what /proc tells of a process and turns it into text that can be compared with a program's
 * name. A caller narrows the folder names to process ids, takes the executable text of each and
 * matches it without regard to ASCII case. Nothing is kept between calls, and a file that cannot
 * be read gives empty text or an empty list, not an error.
 */
#include "platform/posix/ProcessNames.h"

#include <unistd.h>

#include <climits>
#include <fstream>
#include <iterator>

namespace velmor::platform {

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

std::string_view FileNamePart(std::string_view text) {
  std::size_t slash = text.rfind('/');
  return slash == std::string_view::npos ? text : text.substr(slash + 1);
}

std::string_view WithoutDeletedMark(std::string_view exe_target) {
  constexpr std::string_view kDeleted = " (deleted)";
  if (exe_target.ends_with(kDeleted)) exe_target.remove_suffix(kDeleted.size());
  return exe_target;
}

bool ExecutableMatchesName(std::string_view executable, std::string_view name) {
  const std::string wanted = UpperAscii(name);
  return UpperAscii(FileNamePart(executable)) == wanted || UpperAscii(executable) == wanted;
}

bool IsPidText(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string ExecutableTextOf(const std::filesystem::path& process_folder) {
  char target[PATH_MAX + 1];
  // readlink writes no terminating zero, so the returned length alone marks the end of the text.
  const ssize_t length = ::readlink((process_folder / "exe").c_str(), target, PATH_MAX);
  if (length > 0) return std::string(WithoutDeletedMark(std::string_view(target, length)));
  std::ifstream comm(process_folder / "comm");
  std::string text;
  std::getline(comm, text);
  return text;
}

std::vector<std::string> ZeroSeparatedEntries(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> entries;
  std::size_t start = 0;
  // "a\0b\0" gives "a" and "b": start reaches 4, the size, so the final zero adds no empty entry.
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    entries.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return entries;
}

}  // namespace velmor::platform
