#include "platform/Environment.h"

#include <cstdlib>

namespace velmor::platform {

std::filesystem::path EnvironmentPath(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return {};
  return value;
}

}  // namespace velmor::platform
