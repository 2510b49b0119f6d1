#include "platform/ClassicNumber.h"

#include <locale.h>

#include <cstdlib>

namespace velmor::platform {

namespace {

// A window runs under the user's locale, whose decimal mark may be a comma.
locale_t ClassicLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}

}  // namespace

long double ParseClassicLongDouble(const std::string& text) {
  return strtold_l(text.c_str(), nullptr, ClassicLocale());
}

}  // namespace velmor::platform
