// Where the recogniser looks for its language data, and the error when none is there.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "base/SuiteError.h"
#include "platform/ProgramFiles.h"
#include "reader/text/BoxReader.h"
#include "reader/text/LanguageData.h"

namespace velmor::text {
namespace {

namespace fs = std::filesystem;

// TESSDATA_PREFIX for the length of one test; the test process is this test's own.
class LanguageDataTest : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("TESSDATA_PREFIX"); }
  static fs::path EmptyFolder() {
    const char* tmp = std::getenv("VELMOR_TEST_TMP");
    const fs::path folder = fs::path(tmp ? tmp : fs::temp_directory_path().string()) /
                            ("no-tessdata-" + std::to_string(getpid()));
    fs::create_directories(folder);
    return folder;
  }
};

TEST_F(LanguageDataTest, TessdataPrefixIsTheOnlyFolderWhenSet) {
  setenv("TESSDATA_PREFIX", "/somewhere/tessdata", 1);
  EXPECT_EQ(LanguageDataFolders(), std::vector<fs::path>{"/somewhere/tessdata"});
}

TEST_F(LanguageDataTest, ElseTheProgramsOwnFolderThenTheBuiltInOne) {
  unsetenv("TESSDATA_PREFIX");
  const std::vector<fs::path> folders = LanguageDataFolders();
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], platform::OwnExecutableFolder() / "tessdata");
  EXPECT_EQ(folders[1], fs::path("/usr/share/tesseract-ocr/5/tessdata"));
  const std::string location = LanguageDataLocation();
  EXPECT_NE(location.find(folders[0].string()), std::string::npos) << location;
  EXPECT_NE(location.find(folders[1].string()), std::string::npos) << location;
  EXPECT_EQ(FindLanguageData(), folders[1]);
}

TEST_F(LanguageDataTest, MissingDataThrowsNamingTheFolder) {
  const fs::path empty = EmptyFolder();
  setenv("TESSDATA_PREFIX", empty.c_str(), 1);
  try {
    BoxReader reader;
    FAIL() << "no error without eng.traineddata";
  } catch (const SuiteError& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find("eng.traineddata"), std::string::npos) << text;
    EXPECT_NE(text.find(empty.string()), std::string::npos) << text;
  }
  fs::remove_all(empty);
}

TEST_F(LanguageDataTest, DataThatCannotBeLoadedThrows) {
  const fs::path folder = EmptyFolder();
  std::FILE* file = std::fopen((folder / "eng.traineddata").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("not a model", file);
  std::fclose(file);
  setenv("TESSDATA_PREFIX", folder.c_str(), 1);
  EXPECT_THROW(BoxReader reader, SuiteError);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace velmor::text
