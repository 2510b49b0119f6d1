/*
 * Checks how the suite settles on German or English and what name the user's language goes by.
 * ChooseLanguage gets both of its inputs as arguments, an override and a system locale name, so
 * its cases leave the environment alone. UserUiLanguage takes no arguments, so off Windows its
 * test writes four environment variables before each call and compares the exact name, while on
 * Windows it checks just the shape of the tag.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/UiLanguage.h"

namespace velmor::platform {
namespace {

constexpr SuiteLanguage kDe = SuiteLanguage::kGerman;
constexpr SuiteLanguage kEn = SuiteLanguage::kEnglish;

// The language part must be exactly "de", upper case too, and end at the string's end or at "_",
// "-" or "@". So "DE_de.utf8" counts, while "d", "dek" and "nds_DE" do not, although the last has
// the region DE.
TEST(ChooseLanguageTest, GermanForEveryGermanNameEnglishForAllOthers) {
  const struct {
    const char* system;
    SuiteLanguage expected;
  } cases[] = {
      {"de_DE.UTF-8", kDe}, {"de_AT.UTF-8", kDe},
      {"de_CH", kDe},       {"de", kDe},
      {"de-DE", kDe},       {"de-LI", kDe},
      {"de@euro", kDe},     {"DE_de.utf8", kDe},
      {"en_US.UTF-8", kEn}, {"en-GB", kEn},
      {"C", kEn},           {"POSIX", kEn},
      {"C.UTF-8", kEn},     {"", kEn},
      {"fr_FR", kEn},       {"d", kEn},
      {"dek", kEn},         {"nds_DE", kEn},
      {"dsb_DE", kEn},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseLanguage(nullptr, c.system), c.expected) << c.system;
  }
}

TEST(ChooseLanguageTest, VelmorLangWinsWhenItNamesALanguageOfTheSuite) {
  EXPECT_EQ(ChooseLanguage("en", "de_DE.UTF-8"), kEn);
  EXPECT_EQ(ChooseLanguage("de", "C"), kDe);
  EXPECT_EQ(ChooseLanguage("de", "en_US.UTF-8"), kDe);
  // Anything else leaves the choice to the system.
  for (const char* other : {"", "fr", "DE", "de_DE", "english"}) {
    EXPECT_EQ(ChooseLanguage(other, "de_DE.UTF-8"), kDe) << other;
    EXPECT_EQ(ChooseLanguage(other, "C"), kEn) << other;
  }
}

#ifdef _WIN32
// The Windows user interface language as a tag: "en-US", "de-DE" (Wine: after LANG).
TEST(UserUiLanguageTest, IsTheUserInterfaceLanguagesTag) {
  const std::string tag = UserUiLanguage();
  ASSERT_GE(tag.size(), 2u) << tag;
  EXPECT_TRUE(tag.size() == 2 || tag[2] == '-') << tag;
}
#else
// The POSIX user language as gettext finds the messages' locale.
TEST(UserUiLanguageTest, FollowsTheMessagesLocale) {
  const struct {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* language;
    const char* expected;
  } cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", nullptr, "de_DE.UTF-8"},
      {nullptr, "en_GB.UTF-8", "de_DE.UTF-8", nullptr, "en_GB.UTF-8"},
      {"C", "de_DE.UTF-8", "de_DE.UTF-8", nullptr, "C"},
      {nullptr, nullptr, "en_US.UTF-8", "de:en", "de"},
      {nullptr, nullptr, "C", "de", "C"},  // LANGUAGE counts only under a real locale
      {nullptr, nullptr, "POSIX", "de", "POSIX"},
      {nullptr, nullptr, nullptr, "de", ""},
      {"", "", "de_AT", "", "de_AT"},
  };
  for (const auto& c : cases) {
    // A null value removes the variable, while "" sets it to empty. The last row needs that
    // difference: empty LC_ALL and LC_MESSAGES are passed over, and LANG gives "de_AT". All four
    // are written for each row, so nothing carries over from the row before.
    const auto set = [](const char* name, const char* value) {
      if (value)
        setenv(name, value, 1);
      else
        unsetenv(name);
    };
    set("LC_ALL", c.lc_all);
    set("LC_MESSAGES", c.lc_messages);
    set("LANG", c.lang);
    set("LANGUAGE", c.language);
    EXPECT_EQ(UserUiLanguage(), c.expected) << "LANG=" << (c.lang ? c.lang : "(unset)");
  }
}
#endif

}  // namespace
}  // namespace velmor::platform
