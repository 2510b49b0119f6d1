#include "platform/Environment.h"

#include <cstdlib>
#include <string>

namespace velmor::platform {

std::filesystem::path EnvironmentPath(const char* name) {
  const std::wstring wide(name, name + std::char_traits<char>::length(name));
  const wchar_t* value = _wgetenv(wide.c_str());
  if (!value) return {};
  return std::filesystem::path(value);
}

}  // namespace velmor::platform
