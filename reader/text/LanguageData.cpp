/*
 * Finds the folder with the recogniser's language data by building an ordered list of candidates
 * and testing each on disk. The search, its error message and the help text use the same list, so
 * they name the same folders.
 */
#include "reader/text/LanguageData.h"

#include <system_error>

#include "base/SuiteError.h"
#include "platform/Environment.h"
#include "platform/ProgramFiles.h"
#include "reader/text/BoxReader.h"

namespace velmor::text {
namespace {

constexpr const char* kLanguageFile = "eng.traineddata";

std::string FolderList(const std::vector<std::filesystem::path>& folders) {
  std::string list;
  for (const auto& folder : folders) {
    if (!list.empty()) list += ", ";
    // u8string yields char8_t, which std::string does not take directly; copying it byte by byte
    // keeps the text UTF-8.
    const std::u8string text = folder.u8string();
    list.append(text.begin(), text.end());
  }
  return list;
}

}  // namespace

std::vector<std::filesystem::path> LanguageDataFolders() {
  const std::filesystem::path chosen = platform::EnvironmentPath("TESSDATA_PREFIX");
  if (!chosen.empty()) return {chosen};
  std::vector<std::filesystem::path> folders;
  // With an empty folder the path would be a bare "tessdata", resolved against the working
  // directory.
  if (const auto own = platform::OwnExecutableFolder(); !own.empty()) {
    folders.push_back(own / "tessdata");
  }
  const std::filesystem::path built_in = VELMOR_TESSDATA_DIR;
  if (!built_in.empty()) folders.push_back(built_in);
  return folders;
}

std::filesystem::path FindLanguageData() {
  const auto folders = LanguageDataFolders();
  for (const auto& folder : folders) {
    // With an error code, a folder that cannot be examined counts as a miss and the search goes on
    // instead of throwing.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(folder / kLanguageFile, ignored)) return folder;
  }
  throw SuiteError("The text recognition's language data " + std::string(kLanguageFile) +
                   " is missing: looked in " +
                   (folders.empty() ? "no folder" : FolderList(folders)));
}

std::string LanguageDataLocation() {
  return std::string(kLanguageFile) + " in " + FolderList(LanguageDataFolders()) +
         " (the first that has it; TESSDATA_PREFIX names another folder)";
}

}  // namespace velmor::text
