#include "setup/SetupFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <random>
#include <string>

#include "setup/IoErrorText.h"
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

// Closes the descriptor and removes the temporary file unless the save got through.
class TempFile {
 public:
  explicit TempFile(const std::filesystem::path& target) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = target;
      path_ += "." + std::to_string(random()) + ".tmp";
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0 || errno != EEXIST) break;
    }
    // A missing folder: the run time calls that a path, not a file, that was not found.
    if (fd_ < 0) ThrowIoError(errno == ENOENT ? ENOTDIR : errno);
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  void Write(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ThrowIoError(errno);
      done += static_cast<std::size_t>(n);
    }
  }
  void CopyModeOf(const struct stat& old) {
    if (::fchmod(fd_, old.st_mode & 07777) != 0) ThrowIoError(errno);
  }
  // Flushes to disk before the rename, so that a crash cannot leave an empty setup behind.
  void Close() {
    if (::fsync(fd_) != 0) ThrowIoError(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) ThrowIoError(errno);
  }
  void ReplaceWith(const std::filesystem::path& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) ThrowIoError(errno);
    kept_ = true;
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool kept_ = false;
};

}  // namespace

void SaveSetupFile(const std::filesystem::path& file, const FieldTable& table) {
  // Through a link the save goes to the file it names, as writing in place would.
  std::filesystem::path target = file;
  std::error_code error;
  if (std::filesystem::is_symlink(file, error)) {
    std::filesystem::path resolved = std::filesystem::weakly_canonical(file, error);
    if (!error) target = std::move(resolved);
  }
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  // The rename below would replace a read-only file too: refuse what the user protected.
  if (exists && (S_ISDIR(old.st_mode) || ::access(target.c_str(), W_OK) != 0)) {
    ThrowIoError(S_ISDIR(old.st_mode) ? EISDIR : errno);
  }
  TempFile temp(target);
  temp.Write(SetupFileText(table));
  if (exists) temp.CopyModeOf(old);
  temp.Close();
  temp.ReplaceWith(target);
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
