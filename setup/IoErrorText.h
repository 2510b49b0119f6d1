#pragma once

#include <string>

namespace velmor::setup {

// The user-facing text of a failed file operation, by its errno.
std::string IoErrorText(int error);

}  // namespace velmor::setup
