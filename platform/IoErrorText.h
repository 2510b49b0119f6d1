#pragma once

#include <string>

namespace velmor {

// The user-facing text of a failed file operation, by its errno: the run time's texts where
// one matches, else "I/O error N". A folder standing where a file should be (EISDIR) has no text
// of its own; a caller that means "access denied" by it passes EACCES.
std::string IoErrorText(int error_number);

}  // namespace velmor
