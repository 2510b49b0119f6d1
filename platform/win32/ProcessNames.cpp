#include "platform/win32/ProcessNames.h"

namespace velmor::platform::win32 {
namespace {

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

}  // namespace

std::string_view FileNamePart(std::string_view text) {
  const std::size_t separator = text.find_last_of("\\:");
  return separator == std::string_view::npos ? text : text.substr(separator + 1);
}

bool ExecutableMatchesName(std::string_view executable, std::string_view name) {
  const std::string wanted = UpperAscii(name);
  return UpperAscii(FileNamePart(executable)) == wanted || UpperAscii(executable) == wanted;
}

}  // namespace velmor::platform::win32
