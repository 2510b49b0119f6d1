#include "platform/Environment.h"

#include <cstdlib>

namespace velmor::platform {

std::filesystem::path EnvironmentPath(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return {};
  return value;
}

void SetEnvironmentDefault(const char* name, const char* value) {
  setenv(name, value, /*overwrite=*/0);
}

}  // namespace velmor::platform
