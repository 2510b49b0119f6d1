/*
 * Checks that one error can be told in two languages: what() stays German, and ErrorText renders
 * the same error through whichever table of texts it is given. The cases cover filled-in values,
 * an error nested in another, a text without a translation and an exception from outside the
 * suite.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "base/SuiteError.h"
#include "tests/shared/MapTexts.h"

namespace velmor {
namespace {

// An English of two texts, as the suite's translation gives it.
const velmor::testing::MapTexts& TwoTexts() {
  // The key is the context, a "|" and the German text. "Zeile %1: %2" under "Other" is therefore
  // not found and stays German.
  static const velmor::testing::MapTexts english({
      {"Test|Die Datei %1 kann nicht gelesen werden.", "Cannot read the file %1."},
      {"Test|Zeile %1: %2", "Line %1: %2"},
  });
  return english;
}

TEST(SuiteErrorTextTest, IsGermanAsWhatAndTheUsersLanguageAsText) {
  const Texts& english = TwoTexts();
  const SuiteError unread(VELMOR_SOURCE("Test", "Die Datei %1 kann nicht gelesen werden."),
                          {"a.cr"});
  // One value is given for two places: "7" fills %1, and the cause's own text fills %2.
  const SuiteError in_line(VELMOR_SOURCE("Test", "Zeile %1: %2"), {"7"}, unread);
  const SuiteError plain("Cannot open the X display ':9'");
  const SuiteError untranslated(VELMOR_SOURCE("Other", "Zeile %1: %2"), {"3", "x"});
  const std::runtime_error foreign("disk full");
  const struct {
    const std::exception& error;
    const char* german;
    const char* english;
  } cases[] = {
      {unread, "Die Datei a.cr kann nicht gelesen werden.", "Cannot read the file a.cr."},
      // the cause speaks the same language as the error it is part of
      {in_line, "Zeile 7: Die Datei a.cr kann nicht gelesen werden.",
       "Line 7: Cannot read the file a.cr."},
      {plain, "Cannot open the X display ':9'", "Cannot open the X display ':9'"},
      {untranslated, "Zeile 3: x", "Zeile 3: x"},
      {foreign, "disk full", "disk full"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(c.error.what(), c.german);
    EXPECT_EQ(ErrorText(c.error, SourceTexts()), c.german);
    EXPECT_EQ(ErrorText(c.error, english), c.english);
  }
}

TEST(SuiteErrorTextTest, KeepsItsTextsWhenCopiedAndCaught) {
  const Texts& english = TwoTexts();
  try {
    // This error is gone by the time the handler runs, so the thrown one must carry what it needs
    // to render the cause in English later.
    const SuiteError cause(VELMOR_SOURCE("Test", "Die Datei %1 kann nicht gelesen werden."),
                           {"b.cr"});
    throw SuiteError(VELMOR_SOURCE("Test", "Zeile %1: %2"), {"2"}, cause);
  } catch (const std::exception& e) {
    EXPECT_EQ(ErrorText(e, english), "Line 2: Cannot read the file b.cr.");
  }
}

}  // namespace
}  // namespace velmor
