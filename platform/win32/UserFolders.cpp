#include "platform/UserFolders.h"

#include <windows.h>
// after windows.h
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/win32/CommandLine.h"

namespace velmor::platform {

// Where Windows programs keep their data for this user on this machine: not roamed, not in the
// documents. The variable of the same name is only a fallback, a user can point it anywhere.
std::string UserStateFolder() {
  PWSTR folder = nullptr;
  std::wstring path;
  if (::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &folder) == S_OK &&
      folder != nullptr) {
    path = folder;
  }
  ::CoTaskMemFree(folder);
  if (path.empty()) {
    const DWORD size = ::GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
    if (size != 0) {
      path.assign(size, L'\0');
      const DWORD length = ::GetEnvironmentVariableW(L"LOCALAPPDATA", path.data(), size);
      path.resize(length < size ? length : 0);
    }
  }
  return win32::Narrow(path);
}

}  // namespace velmor::platform
