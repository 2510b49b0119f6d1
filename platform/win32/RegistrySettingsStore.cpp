#include "platform/win32/RegistrySettingsStore.h"

#include <windows.h>

#include <memory>
#include <vector>

#include "base/SuiteError.h"
#include "platform/win32/CommandLine.h"

namespace velmor {
namespace {

// The store's key, opened or created for one access and closed on every way out.
class OpenKey {
 public:
  explicit OpenKey(const std::string& path) {
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, platform::win32::Widen(path).c_str(), 0, nullptr,
                          REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key_,
                          nullptr) != ERROR_SUCCESS)
      key_ = nullptr;
  }
  ~OpenKey() {
    if (key_) ::RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

RegistrySettingsStore::RegistrySettingsStore(std::string key_path)
    : key_path_(std::move(key_path)) {}

// Values are kept as UTF-16 by the registry and as UTF-8 by the suite.
std::string RegistrySettingsStore::ReadSetting(const std::string& name) {
  OpenKey key(key_path_);
  if (!key.get()) return {};
  const std::wstring wide_name = platform::win32::Widen(name);
  std::vector<wchar_t> data;
  DWORD type = REG_NONE;
  for (;;) {
    DWORD size = 0;
    LONG status = ::RegQueryValueExW(key.get(), wide_name.c_str(), nullptr, &type, nullptr, &size);
    if (status != ERROR_SUCCESS || size == 0) return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ)
      throw SuiteError("Invalid data type for '" + name + "'");
    data.resize(size / sizeof(wchar_t) + 1);
    status = ::RegQueryValueExW(key.get(), wide_name.c_str(), nullptr, &type,
                                reinterpret_cast<BYTE*>(data.data()), &size);
    // Another program may have made the value longer between the two calls.
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ)
      throw SuiteError("Invalid data type for '" + name + "'");
    // An odd byte count leaves half a character: it is dropped.
    data.resize(size / sizeof(wchar_t));
    break;
  }
  const std::wstring text(data.begin(), data.end());
  return platform::win32::Narrow(text.substr(0, text.find(L'\0')));
}

void RegistrySettingsStore::WriteSetting(const std::string& name, const std::string& value) {
  OpenKey key(key_path_);
  const std::wstring wide_value = platform::win32::Widen(value);
  // The stored size counts the terminating zero character.
  if (!key.get() || ::RegSetValueExW(key.get(), platform::win32::Widen(name).c_str(), 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(wide_value.c_str()),
                                     static_cast<DWORD>((wide_value.size() + 1) *
                                                        sizeof(wchar_t))) != ERROR_SUCCESS)
    throw SuiteError("Failed to set data for '" + name + "'");
}

std::unique_ptr<SettingsStore> OpenUserSettingsStore() {
  return std::make_unique<RegistrySettingsStore>();
}

std::string SettingsLocation(const Texts& texts) {
  return texts.Translate("velmor::SettingsStore",
                         VELMOR_TEXT("velmor::SettingsStore",
                                     "Registry-Schlüssel HKEY_CURRENT_USER\\Software\\velmor2"));
}

}  // namespace velmor
