#pragma once

#include <filesystem>
#include <string>

namespace velmor::testing {

// A fresh folder under the test's scratch folder, removed again when the test ends.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Puts bytes into a file as they stand, as a shell or an editor might.
void WriteRawFile(const std::filesystem::path& file, const std::string& bytes);
std::string ReadRawFile(const std::filesystem::path& file);

}  // namespace velmor::testing
