#include "platform/win32/StartupShowMode.h"

#include <windows.h>

namespace velmor::platform::win32 {

bool StartedHidden() {
  STARTUPINFOW info{};
  info.cb = sizeof info;
  ::GetStartupInfoW(&info);
  return (info.dwFlags & STARTF_USESHOWWINDOW) != 0 && info.wShowWindow == SW_HIDE;
}

}  // namespace velmor::platform::win32
