#pragma once

#include <filesystem>

namespace velmor::platform {

// A variable of this process's environment as a path; empty when unset or empty.
std::filesystem::path EnvironmentPath(const char* name);

// Sets a variable of this process's environment unless it is set already, for a library that
// reads it when it starts its work.
void SetEnvironmentDefault(const char* name, const char* value);

}  // namespace velmor::platform
