#pragma once

#include <filesystem>
#include <istream>

#include "shared/FieldTable.h"

namespace velmor::setup {

inline constexpr char kSetupFileName[] = "velmor_all.inf";

// 96 lines with CR LF: x of fields 0 .. 47, then y of fields 0 .. 47. The old file is replaced
// only once the new one is complete, so a failure half way keeps the previous setup. Throws
// SuiteError with the run time's I/O text ("File access denied", "Disk full", ...).
void SaveSetupFile(const std::filesystem::path& file, const FieldTable& table);

// Reads the 96 lines back; a line feed alone also ends a line, missing lines give 0, lines
// after the 96th are ignored and each line is converted by the shared text-to-number rule.
// Throws SuiteError "Datei nicht vorhanden." when the file cannot be opened.
FieldTable LoadSetupFile(const std::filesystem::path& file);
// The same reading of an opened file's bytes.
FieldTable ReadSetupFile(std::istream& in);

}  // namespace velmor::setup
