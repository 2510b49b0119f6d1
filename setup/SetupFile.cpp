#include "setup/SetupFile.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
#include <fstream>
#include <string>

#include "shared/AtomicFile.h"
#include "shared/IoErrorText.h"
#include "shared/SuiteError.h"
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
  // Through a link the save goes to the file it names, as writing in place would.
  std::filesystem::path target = file;
  std::error_code error;
  if (std::filesystem::is_symlink(file, error)) {
    std::filesystem::path resolved = std::filesystem::weakly_canonical(file, error);
    if (!error) target = std::move(resolved);
  }
  namespace fs = std::filesystem;
  const fs::file_status old = fs::status(target, error);
  // The rename below would replace a read-only file too: refuse what the user protected. A file
  // without any write permission counts as read-only for root as well, who passes access().
  // A folder in the file's place is refused as the run time refuses it: access denied.
  if (fs::exists(old)) {
    constexpr fs::perms kAnyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (fs::is_directory(old) || (old.permissions() & kAnyWrite) == fs::perms::none)
      ThrowIoError(EACCES);
#ifndef _WIN32
    if (::access(target.c_str(), W_OK) != 0) ThrowIoError(errno);
#endif
  }
  // Synced before the rename, so that a crash cannot leave an empty setup behind. The new
  // file's name is fresh, so "not found" means its folder: for the run time, a path.
  const int failure = ReplaceFile(target, SetupFileText(table), {.keep_mode = true, .sync = true});
  if (failure) ThrowIoError(failure == ENOENT ? ENOTDIR : failure);
}

FieldTable LoadSetupFile(const std::filesystem::path& file) {
  std::error_code ignored;
  std::ifstream in;
  if (!std::filesystem::is_directory(file, ignored)) in.open(file, std::ios::binary);
  if (!in.is_open()) throw SuiteError("Datei nicht vorhanden.");

  auto next = [&in]() -> std::uint16_t {
    std::string line;
    if (!std::getline(in, line)) return 0;  // past the end: an empty line
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return TextToCoordinate(line);
  };
  FieldTable table{};
  for (FieldPoint& p : table) p.x = next();
  for (FieldPoint& p : table) p.y = next();
  return table;
}

}  // namespace velmor::setup
