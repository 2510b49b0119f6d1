// Feeds any bytes to the settings store as a value file, and as a written value, and checks what
// a read gives. The first line of the input names the value ("erg" when empty); the rest are the
// value's bytes. A value that starts with 0xFE is padded to a few bytes either side of the
// largest value the store takes.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/SuiteError.h"
#include "platform/posix/FolderSettingsStore.h"

namespace {

using velmor::FolderSettingsStore;

void Require(bool condition) {
  if (!condition) std::abort();
}

// One private store folder for the whole process, removed at its end.
class Folder {
 public:
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmor-fuzz-XXXXXX").string();
    Require(::mkdtemp(pattern.data()) != nullptr);
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The rule, read from the store's contract: up to the first zero byte, less one line end.
std::string ExpectedText(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\0'));
  if (bytes.ends_with("\r\n")) return std::string(bytes.substr(0, bytes.size() - 2));
  if (bytes.ends_with('\n')) return std::string(bytes.substr(0, bytes.size() - 1));
  return std::string(bytes);
}

// The refusal's text as the error box shows it (what() ends at a zero byte of the name).
std::string Shown(const std::string& text) {
  return text.c_str();
}

std::string ErrorOf(auto&& action) {
  try {
    action();
  } catch (const velmor::SuiteError& error) {
    return error.what();
  }
  return {};
}

void PutFile(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  Require(fd >= 0);
  Require(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
  Require(::close(fd) == 0);
}

bool FolderIsEmpty(const std::filesystem::path& folder) {
  return std::filesystem::directory_iterator(folder) == std::filesystem::directory_iterator();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Folder folder;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t first_end = input.find('\n');
  std::string name(input.substr(0, first_end));
  if (name.empty()) name = "erg";
  std::string value(first_end == std::string_view::npos ? std::string_view()
                                                        : input.substr(first_end + 1));
  if (value.starts_with('\xFE')) {
    const std::size_t target = FolderSettingsStore::kMaxValueBytes - 2 + value.size() % 5;
    value.erase(0, 1);
    if (value.size() < target) value.resize(target, 'z');
  }
  FolderSettingsStore store(folder.path());

  if (!velmor::IsValidSettingName(name)) {
    Require(ErrorOf([&] { store.ReadSetting(name); }) ==
            Shown("Invalid data type for '" + name + "'"));
    Require(ErrorOf([&] { store.WriteSetting(name, value); }) ==
            Shown("Failed to set data for '" + name + "'"));
    Require(FolderIsEmpty(folder.path()));
    return 0;
  }
  const bool fits = value.size() <= FolderSettingsStore::kMaxValueBytes;
  const std::filesystem::path file = folder.path() / name;

  // A file put there by hand, as `echo 1 > kill` would.
  PutFile(file, value);
  Require(velmor::SettingTextOfBytes(value) == ExpectedText(value));
  if (fits)
    Require(store.ReadSetting(name) == ExpectedText(value));
  else
    Require(ErrorOf([&] { store.ReadSetting(name); }) ==
            Shown("Invalid data type for '" + name + "'"));

  // The same bytes written through the store replace the file whole.
  if (fits) {
    store.WriteSetting(name, value);
    Require(store.ReadSetting(name) == ExpectedText(value));
  } else {
    Require(ErrorOf([&] { store.WriteSetting(name, value); }) ==
            Shown("Failed to set data for '" + name + "'"));
  }
  std::filesystem::remove(file);
  Require(FolderIsEmpty(folder.path()));
  return 0;
}
