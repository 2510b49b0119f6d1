#pragma once

#include <string>

#include "shared/SettingsStore.h"

namespace velmor {

// The store as string values (REG_SZ) of one key of the current user's registry hive. Every
// call opens the key (creating it when absent), reads or writes one whole value and closes it.
// Texts are bytes in the system's 8-bit code page; a value reads up to its first zero byte.
//
// A read of a key that cannot be opened gives the empty text; a value of a type other than
// REG_SZ or REG_EXPAND_SZ is "Invalid data type for '<name>'". A write that the key or the
// registry refuses is "Failed to set data for '<name>'".
class RegistrySettingsStore : public SettingsStore {
 public:
  static constexpr const char* kUserKey = "Software\\velmor2";

  // key_path below HKEY_CURRENT_USER; tests give a key of their own.
  explicit RegistrySettingsStore(std::string key_path = kUserKey);

  std::string ReadSetting(const std::string& name) override;
  void WriteSetting(const std::string& name, const std::string& value) override;

  const std::string& key_path() const { return key_path_; }

 private:
  std::string key_path_;
};

}  // namespace velmor
