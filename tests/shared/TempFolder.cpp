/*
 * Makes a uniquely named folder on construction and deletes its whole tree on destruction, with
 * two helpers that carry a file's bytes in and out unchanged.
 */
#include "tests/shared/TempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace velmor::testing {

TempFolder::TempFolder() {
  const char* scratch = std::getenv("VELMOR_TEST_TMP");
  // An unset and an empty variable both fall back to /tmp. mkdtemp replaces the X's in place, so
  // pattern then holds the real name.
  std::string pattern = std::string(scratch && *scratch ? scratch : "/tmp") + "/store.XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Undo permission changes a test made, so that everything can be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
    if (it->is_directory(ignored)) ::chmod(it->path().c_str(), 0700);
  std::filesystem::remove_all(path_, ignored);
}

void WriteRawFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string ReadRawFile(const std::filesystem::path& file) {
  // A file that cannot be opened gives "", the same as an empty one.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace velmor::testing
