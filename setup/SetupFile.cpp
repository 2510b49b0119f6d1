#include "setup/SetupFile.h"

#include <cerrno>
#include <fstream>
#include <string>

#include "base/SuiteError.h"
#include "platform/AtomicFile.h"
#include "platform/IoErrorText.h"
#include "shared/TextToNumber.h"

namespace velmor::setup {
namespace {

[[noreturn]] void ThrowIoError(int error) {
  throw SuiteError(IoErrorText(error));
}

std::string SetupFileText(const FieldTable& table) {
  std::string text;
  for (const FieldPoint& p : table) text += std::to_string(p.x) + "\r\n";
  for (const FieldPoint& p : table) text += std::to_string(p.y) + "\r\n";
  return text;
}

}  // namespace

void SaveSetupFile(const std::filesystem::path& file, const FieldTable& table) {
  // Synced before it takes the name, so that a crash cannot leave an empty setup behind. The
  // new file's name is fresh, so "not found" means its folder: for the run time, a path.
  const int failure = SaveFile(file, SetupFileText(table), /*sync=*/true);
  if (failure) ThrowIoError(failure == ENOENT ? ENOTDIR : failure);
}

FieldTable LoadSetupFile(const std::filesystem::path& file) {
  std::error_code ignored;
  std::ifstream in;
  if (!std::filesystem::is_directory(file, ignored)) in.open(file, std::ios::binary);
  if (!in.is_open())
    throw SuiteError(VELMOR_SOURCE("velmor::setup::SetupFile", "Datei nicht vorhanden."), {});
  return ReadSetupFile(in);
}

FieldTable ReadSetupFile(std::istream& in) {
  auto next = [&in]() -> std::int32_t {
    std::string line;
    if (!std::getline(in, line)) return 0;  // past the end: an empty line
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return TextToInt32(line);
  };
  FieldTable table{};
  for (FieldPoint& p : table) p.x = next();
  for (FieldPoint& p : table) p.y = next();
  return table;
}

}  // namespace velmor::setup
