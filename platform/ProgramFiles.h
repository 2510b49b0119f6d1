#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::platform {

// How this OS names, finds and opens the files of programs. One implementation per backend.

// The file name of a program's executable: the name itself, or with ".exe" on Windows.
std::string ExecutableFileName(std::string_view program);

// The separator between the folders of PATH.
char PathListSeparator();

// This process's PATH as UTF-8; empty when unset.
std::string ProgramPathVariable();

// A regular file this user may run; the path in UTF-8.
bool IsExecutableFile(const std::string& path);

// Whether a program name holds a folder part (and so is not looked up in PATH).
bool HasFolderPart(const std::string& name);

// Opens a file for reading in binary, not inherited by programs started meanwhile; nullptr with
// errno set when it cannot be opened.
std::FILE* OpenForReading(const std::filesystem::path& file);

// The folder of this process's own executable; empty when the OS does not tell.
std::filesystem::path OwnExecutableFolder();

// The arguments after the program's name, as UTF-8. On Windows they come from the UTF-16
// command line: argv holds them in the 8-bit code page, which has no room for most letters.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace velmor::platform
