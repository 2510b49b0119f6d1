#include "platform/UiLanguage.h"

#include <windows.h>

namespace velmor::platform {

// The language of the Windows user interface (menus, dialogs), not the regional format.
std::string UserUiLanguage() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  const int length = LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                                      LOCALE_NAME_MAX_LENGTH, 0);
  if (length <= 1) return {};
  std::string tag;
  for (int i = 0; i + 1 < length; ++i) tag += static_cast<char>(name[i] < 128 ? name[i] : '?');
  return tag;
}

}  // namespace velmor::platform
