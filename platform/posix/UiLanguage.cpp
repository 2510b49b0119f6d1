#include "platform/UiLanguage.h"

#include <cstdlib>
#include <string_view>

namespace velmor::platform {

namespace {

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

// The messages' locale as gettext finds it: LC_ALL, LC_MESSAGES, then LANG; under a locale
// other than C, the first language of LANGUAGE's list comes before it.
std::string UserUiLanguage() {
  std::string_view locale = Variable("LC_ALL");
  if (locale.empty()) locale = Variable("LC_MESSAGES");
  if (locale.empty()) locale = Variable("LANG");
  if (locale.empty() || locale == "C" || locale.rfind("C.", 0) == 0 || locale == "POSIX")
    return std::string(locale);
  const std::string_view list = Variable("LANGUAGE");
  const std::string_view first = list.substr(0, list.find(':'));
  return std::string(first.empty() ? locale : first);
}

}  // namespace velmor::platform
