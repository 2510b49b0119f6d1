#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/SuiteError.h"
#include "platform/win32/RegistrySettingsStore.h"

namespace velmor {
namespace {

// Each test works in a key of its own below HKEY_CURRENT_USER and removes it afterwards.
class RegistryStoreTest : public ::testing::Test {
 protected:
  RegistryStoreTest()
      : key_("Software\\velmor2-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name()),
        store_(key_) {
    ::RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
  }
  ~RegistryStoreTest() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str()); }

  bool KeyExists() const {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
    ::RegCloseKey(key);
    return true;
  }

  void SetRaw(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    ::RegCloseKey(key);
  }

  // Type and bytes as the registry holds them.
  std::pair<DWORD, std::string> GetRaw(const char* name) {
    DWORD type = 0;
    char data[256];
    DWORD size = sizeof data;
    if (::RegGetValueA(HKEY_CURRENT_USER, key_.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type,
                       data, &size) != ERROR_SUCCESS)
      return {REG_NONE, ""};
    return {type, std::string(data, size)};
  }

  std::string key_;
  RegistrySettingsStore store_;
};

TEST(RegistryStore, UsesTheSuitesKeyOfTheCurrentUser) {
  EXPECT_EQ(RegistrySettingsStore().key_path(), "Software\\velmor2");
}

TEST_F(RegistryStoreTest, AbsentValueReadsEmptyAndTheReadCreatesTheKey) {
  EXPECT_FALSE(KeyExists());
  EXPECT_EQ(store_.ReadSetting("erg"), "");
  EXPECT_TRUE(KeyExists());
}

TEST_F(RegistryStoreTest, WritesPlainStringsWithTheirZeroByteAndReadsThemBack) {
  const std::string texts[] = {"17", "255", "", "1 ", "a somewhat longer text \xe4\xf6\xfc"};
  for (const std::string& text : texts) {
    store_.WriteSetting("x12", text);
    EXPECT_EQ(GetRaw("x12"), std::make_pair(DWORD{REG_SZ}, text + '\0')) << text;
    EXPECT_EQ(store_.ReadSetting("x12"), text);
  }
}

TEST_F(RegistryStoreTest, ReadStopsAtTheFirstZeroByte) {
  const char data[] =
      "12\0"
      "34";
  SetRaw("ss1", REG_SZ, data, sizeof data);
  EXPECT_EQ(store_.ReadSetting("ss1"), "12");
  SetRaw("ss2", REG_SZ, "1", 1);  // no terminating zero at all
  EXPECT_EQ(store_.ReadSetting("ss2"), "1");
  SetRaw("ss3", REG_SZ, "", 0);
  EXPECT_EQ(store_.ReadSetting("ss3"), "");
}

TEST_F(RegistryStoreTest, ExpandableStringsAreTextOtherTypesAreInvalid) {
  SetRaw("kill", REG_EXPAND_SZ, "1", 2);
  EXPECT_EQ(store_.ReadSetting("kill"), "1");

  const DWORD number = 1;
  SetRaw("run", REG_DWORD, &number, sizeof number);
  SetRaw("erg", REG_BINARY, "17", 2);
  SetRaw("y3", REG_MULTI_SZ, "1\0\0", 3);
  for (const char* name : {"run", "erg", "y3"}) {
    try {
      store_.ReadSetting(name);
      ADD_FAILURE() << name << " read without error";
    } catch (const SuiteError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Invalid data type for '") + name + "'");
    }
  }
}

TEST_F(RegistryStoreTest, RefusedWriteIsFailedToSetData) {
  // A key that cannot be created: its parent does not take sub-keys from us.
  RegistrySettingsStore unusable("Software\\velmor2-test-missing\\" + std::string(300, 'k'));
  try {
    unusable.WriteSetting("erg", "1");
    ADD_FAILURE() << "write without error";
  } catch (const SuiteError& e) {
    EXPECT_STREQ(e.what(), "Failed to set data for 'erg'");
  }
  EXPECT_EQ(unusable.ReadSetting("erg"), "");
  ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\velmor2-test-missing");
}

TEST_F(RegistryStoreTest, EachCallSeesTheLatestWriteOfAnotherStore) {
  RegistrySettingsStore other(key_);
  store_.WriteSetting("erg", "7");
  EXPECT_EQ(other.ReadSetting("erg"), "7");
  other.WriteSetting("erg", "255");
  EXPECT_EQ(store_.ReadSetting("erg"), "255");
}

}  // namespace
}  // namespace velmor
