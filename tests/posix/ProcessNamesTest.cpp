/*
 * Checks two text helpers for recognising a program by its executable: one compares a path with a
 * wanted name, the other cuts the " (deleted)" that Linux appends to a /proc exe link once the
 * file is gone.
 */
#include <gtest/gtest.h>

#include "platform/posix/ProcessNames.h"

namespace velmor::platform {
namespace {

TEST(ExecutableMatchesName, FileNamePartOrWholeTextCaseOfAToZOnly) {
  struct Case {
    const char* executable;
    const char* name;
    bool matches;
  };
  // A partial path matches nothing: "/opt/suite/tamrix" offers "tamrix" or its whole text, so
  // "suite/tamrix" fails. In the UTF-8 rows, bytes a4 and 84 stay different.
  const Case cases[] = {
      {"tamrix", "tamrix", true},
      {"TAMRIX", "tamrix", true},
      {"TamRix", "tAMrIX", true},
      {"/usr/local/bin/tamrix", "tamrix", true},
      {"/usr/local/bin/TAMRIX", "Tamrix", true},
      {"/opt/suite/tamrix", "/opt/suite/tamrix", true},  // the whole text
      {"/opt/SUITE/tamrix", "/opt/suite/TAMRIX", true},
      {"/opt/suite/tamrix", "suite/tamrix", false},
      {"tamrix.bak", "tamrix", false},
      {"xtamrix", "tamrix", false},
      {"/bin/tamrix2", "tamrix", false},
      {"/tamrix/other", "tamrix", false},
      {"tamrix ", "tamrix", false},
      {"", "tamrix", false},
      {"/bin/", "", true},  // the file name part is empty
      // Only a-z are upper-cased: other letters keep their case.
      {"t\xc3\xa4mrix", "T\xc3\x84MRIX", false},
      {"t\xc3\xa4mrix", "T\xc3\xa4MRIX", true},
  };
  // All rows share this one expectation, so the streamed pair tells which row failed.
  for (const Case& c : cases)
    EXPECT_EQ(ExecutableMatchesName(c.executable, c.name), c.matches)
        << c.executable << " vs " << c.name;
}

TEST(WithoutDeletedMark, StripsOnlyTheTrailingMark) {
  EXPECT_EQ(WithoutDeletedMark("/tmp/tamrix (deleted)"), "/tmp/tamrix");
  EXPECT_EQ(WithoutDeletedMark("/tmp/tamrix"), "/tmp/tamrix");
  // Here the mark belongs to a folder's name, so cutting at its first occurrence would lose the
  // file name.
  EXPECT_EQ(WithoutDeletedMark("/tmp/x (deleted)/tamrix"), "/tmp/x (deleted)/tamrix");
}

}  // namespace
}  // namespace velmor::platform
