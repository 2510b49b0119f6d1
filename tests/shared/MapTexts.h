#pragma once

#include <map>
#include <string>
#include <utility>

#include "base/Text.h"

namespace velmor::testing {

// A translation of a few texts, as the suite's gives them: keyed "context|German source"; any
// other text stays German.
class MapTexts : public Texts {
 public:
  explicit MapTexts(std::map<std::string, std::string> translations)
      : translations_(std::move(translations)) {}
  std::string Translate(const char* context, const char* source) const override {
    const auto found = translations_.find(std::string(context) + "|" + source);
    return found == translations_.end() ? source : found->second;
  }

 private:
  std::map<std::string, std::string> translations_;
};

}  // namespace velmor::testing
