#pragma once

#include <stdexcept>
#include <string>

namespace velmor {

// A failure the user must see: its text is shown as it stands in the modal error box.
class SuiteError : public std::runtime_error {
 public:
  explicit SuiteError(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace velmor
