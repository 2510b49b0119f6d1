#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmor::text {

// The folders where the recogniser's language data (eng.traineddata) may lie, in the order they
// are tried: TESSDATA_PREFIX when it is set (and then only that), else the folder "tessdata"
// beside this program, else the folder the recogniser was built to use.
std::vector<std::filesystem::path> LanguageDataFolders();

// The first of those folders that holds eng.traineddata. Throws SuiteError naming the folders
// when none does.
std::filesystem::path FindLanguageData();

}  // namespace velmor::text
