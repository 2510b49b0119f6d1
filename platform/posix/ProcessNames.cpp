#include "platform/posix/ProcessNames.h"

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

}  // namespace velmor::platform
