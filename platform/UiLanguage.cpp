#include "platform/UiLanguage.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace velmor::platform {

namespace {

// "de", "de_AT.UTF-8", "de-CH", "de@euro", "DE": the language part is "de".
bool IsGerman(std::string_view name) {
  if (name.size() < 2) return false;
  if (std::tolower(static_cast<unsigned char>(name[0])) != 'd' ||
      std::tolower(static_cast<unsigned char>(name[1])) != 'e')
    return false;
  return name.size() == 2 || std::string_view("_-.@").find(name[2]) != std::string_view::npos;
}

}  // namespace

SuiteLanguage ChooseLanguage(const char* override_value, const std::string& system_language) {
  const std::string_view forced = override_value ? override_value : "";
  if (forced == "de") return SuiteLanguage::kGerman;
  if (forced == "en") return SuiteLanguage::kEnglish;
  return IsGerman(system_language) ? SuiteLanguage::kGerman : SuiteLanguage::kEnglish;
}

SuiteLanguage ChosenLanguage() {
  return ChooseLanguage(std::getenv("VELMOR_LANG"), UserUiLanguage());
}

}  // namespace velmor::platform
