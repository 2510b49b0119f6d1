#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>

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

  // Type and characters as the registry holds them.
  std::pair<DWORD, std::wstring> GetRawWide(const wchar_t* name) {
    DWORD type = 0;
    wchar_t data[256];
    DWORD size = sizeof data;
    const std::wstring key(key_.begin(), key_.end());
    if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, data,
                       &size) != ERROR_SUCCESS)
      return {REG_NONE, L""};
    return {type, std::wstring(data, size / sizeof(wchar_t))};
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

// The suite holds text as UTF-8, the registry as UTF-16: every character survives the way
// there and back, also those outside the system's 8-bit code page.
TEST_F(RegistryStoreTest, WritesStringsWithTheirZeroAndReadsThemBack) {
  const std::pair<std::string, std::wstring> texts[] = {
      {"17", L"17"},
      {"255", L"255"},
      {"", L""},
      {"1 ", L"1 "},
      {"a somewhat longer text \xc3\xa4\xc3\xb6\xc3\xbc",
       L"a somewhat longer text \u00e4\u00f6\u00fc"},
      {"C:\\Users\\\xce\x95\xce\xbb\xce\xad\xce\xbd\xce\xb7\\\xd0\x9a\xd0\xb8\xd1\x80",
       L"C:\\Users\\\u0395\u03bb\u03ad\u03bd\u03b7\\\u041a\u0438\u0440"},
  };
  for (const auto& [text, wide] : texts) {
    store_.WriteSetting("x12", text);
    EXPECT_EQ(GetRawWide(L"x12"), std::make_pair(DWORD{REG_SZ}, wide + L'\0')) << text;
    EXPECT_EQ(store_.ReadSetting("x12"), text);
  }
}

TEST_F(RegistryStoreTest, ValuesWrittenByOtherProgramsReadAsUtf8) {
  const wchar_t omega[] = L"\u03a9 \u20ac";
  HKEY key = nullptr;
  ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(
      ::RegSetValueExW(key, L"pos", 0, REG_SZ, reinterpret_cast<const BYTE*>(omega), sizeof omega),
      ERROR_SUCCESS);
  ::RegCloseKey(key);
  EXPECT_EQ(store_.ReadSetting("pos"), "\xce\xa9 \xe2\x82\xac");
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
