/*
 * Replaces a file by filling a new one in the same folder and renaming it over the target. Each
 * step runs only while no error is recorded, so the first errno is the one returned, while closing
 * and clean-up always follow.
 */
#include "shared/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>
#include <string>

#include "shared/FileDescriptor.h"

namespace velmor {
namespace fs = std::filesystem;
namespace {

// A hidden name of our own beside target; 0 or an errno value.
int CreateSibling(const fs::path& target, fs::path& temporary, int& fd) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target.parent_path() /
                ("." + target.filename().string() + "." + std::to_string(random()) + ".tmp");
    // O_EXCL refuses a name that already exists, so no other file is overwritten. The umask still
    // reduces 0666.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) return 0;
    // Just a taken name is worth another random number; other errors would come again.
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // write may accept fewer bytes than offered: after 4 of 10, the last 6 remain.
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return 0;
}

std::optional<mode_t> ModeOf(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return info.st_mode & 07777;
}

}  // namespace

int ReplaceFile(const fs::path& target, std::span<const std::uint8_t> bytes,
                ReplaceOptions options) {
  const std::optional<mode_t> mode = options.keep_mode ? ModeOf(target) : std::nullopt;
  fs::path temporary;
  int raw = -1;
  if (const int error_number = CreateSibling(target, temporary, raw)) return error_number;
  FileDescriptor fd(raw);
  int error_number = WriteAll(fd.get(), bytes);
  // fchmod is not subject to the umask, so the old mode is restored exactly.
  if (!error_number && mode && ::fchmod(fd.get(), *mode) != 0) error_number = errno;
  if (!error_number && options.sync && ::fsync(fd.get()) != 0) error_number = errno;
  // Closed before the rename, because an error may show up only on closing.
  const int close_error = fd.Close();
  if (!error_number) error_number = close_error;
  if (!error_number && ::rename(temporary.c_str(), target.c_str()) != 0) error_number = errno;
  if (error_number) ::unlink(temporary.c_str());
  return error_number;
}

int ReplaceFile(const fs::path& target, std::string_view text, ReplaceOptions options) {
  return ReplaceFile(
      target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), options);
}

}  // namespace velmor
