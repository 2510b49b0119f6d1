#include <gtest/gtest.h>

#include "platform/win32/CommandLine.h"
#include "platform/win32/ProcessNames.h"

namespace velmor::platform::win32 {
namespace {

TEST(Win32ProcessNames, FileNamePartAndCaseOfAToZOnly) {
  struct Case {
    const char* executable;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"tamrix.exe", "tamrix.exe", true},
      {"TAMRIX.EXE", "tamrix.exe", true},
      {"TamRix.Exe", "tAMRIX.exe", true},
      {"C:\\Program Files\\velmor\\tamrix.exe", "tamrix.exe", true},
      {"C:tamrix.exe", "tamrix.exe", true},
      {"\\\\?\\C:\\x\\TAMRIX.exe", "tamrix.exe", true},
      {"C:\\tamrix.exe", "C:\\TAMRIX.EXE", true},  // the whole text
      {"xtamrix.exe", "tamrix.exe", false},
      {"tamrix.exe.bak", "tamrix.exe", false},
      {"tamrix", "tamrix.exe", false},
      {"C:\\tamrix.exe\\other.exe", "tamrix.exe", false},
      {"C:/dir/tamrix.exe", "tamrix.exe", false},  // only '\' and ':' end a folder
      {"T\xc4MRIX.EXE", "t\xe4mrix.exe", false},   // letters beyond a-z keep their case
      {"", "tamrix.exe", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExecutableMatchesName(c.executable, c.name), c.matches) << c.executable;
}

TEST(Win32CommandLine, ArgumentsSurviveTheRunTimesSplitting) {
  struct Case {
    const wchar_t* argument;
    const wchar_t* quoted;
  };
  const Case cases[] = {
      {L"plain", L"plain"},
      {L"", L"\"\""},
      {L"two words", L"\"two words\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {L"C:\\dir\\", L"C:\\dir\\"},
      {L"C:\\my dir\\", L"\"C:\\my dir\\\\\""},
      {L"a\\\"b", L"\"a\\\\\\\"b\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteArgument(c.argument), c.quoted) << c.argument;
  EXPECT_EQ(BuildCommandLine(L"C:\\a b\\p.exe", {L"x", L"y z"}), L"\"C:\\a b\\p.exe\" x \"y z\"");
}

}  // namespace
}  // namespace velmor::platform::win32
