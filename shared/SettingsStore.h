#pragma once

#include <memory>
#include <string>

#include "base/Text.h"

namespace velmor {

// The per-user store of named text values that the three programs share. Each call reads or
// writes one whole value; nothing is cached, so a read sees the latest write of any program.
// Failures throw SuiteError with the user-facing text.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // Absent value: the empty text. A value that is not text: "Invalid data type for '<name>'".
  virtual std::string ReadSetting(const std::string& name) = 0;
  // Refused write: "Failed to set data for '<name>'".
  virtual void WriteSetting(const std::string& name, const std::string& value) = 0;
};

// A flag counts as set only for the exact text "1".
inline bool IsFlagSet(const std::string& text) {
  return text == "1";
}

// The store of the current user on this platform (Linux: $XDG_CONFIG_HOME/velmor2/).
std::unique_ptr<SettingsStore> OpenUserSettingsStore();

// Where that store lives, as the programs' --help names it, in the language of texts.
std::string SettingsLocation(const Texts& texts = SourceTexts());

}  // namespace velmor
