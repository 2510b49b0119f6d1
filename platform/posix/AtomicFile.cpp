#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>
#include <string>

#include "platform/posix/FileDescriptor.h"

namespace velmor {
namespace fs = std::filesystem;
namespace {

// A hidden name of our own beside target, made with `mode` (less the umask); 0 or an errno value.
int CreateSibling(const fs::path& target, mode_t mode, fs::path& temporary, int& fd) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target.parent_path() /
                ("." + target.filename().string() + "." + std::to_string(random()) + ".tmp");
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0) return 0;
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
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return 0;
}

std::optional<mode_t> ModeOf(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return info.st_mode & 07777;
}

// What the new file takes over from the one it replaces.
struct Heritage {
  std::optional<mode_t> mode;
  std::optional<uid_t> owner;
  std::optional<gid_t> group;
};

bool IsRefusal(int error_number) {
  return error_number == EACCES || error_number == EPERM;
}

// 0 or an errno value. refused: the folder would not take a new file or a rename, or the new
// file could not be given the old owner; writing in place may still work.
int Replace(const fs::path& target, std::span<const std::uint8_t> bytes, const Heritage& heritage,
            const ReplaceOptions& options, bool& refused) {
  refused = false;
  fs::path temporary;
  int raw = -1;
  // Private until it holds its bytes and takes the old file's mode, which may be narrower than
  // the umask's: the old file's readers are the only ones who may ever read the new one.
  const mode_t first_mode = heritage.mode ? 0600 : 0666;
  if (const int error_number = CreateSibling(target, first_mode, temporary, raw)) {
    refused = IsRefusal(error_number);
    return error_number;
  }
  FileDescriptor fd(raw);
  int error_number = WriteAll(fd.get(), bytes);
  if (!error_number && options.filled) options.filled(temporary);
  if (!error_number && (heritage.owner || heritage.group)) {
    struct stat made {};
    if (::fstat(fd.get(), &made) != 0) {
      error_number = errno;
    } else if ((heritage.owner && *heritage.owner != made.st_uid) ||
               (heritage.group && *heritage.group != made.st_gid)) {
      // Before the mode: a change of owner clears the set-id bits.
      if (::fchown(fd.get(), heritage.owner.value_or(static_cast<uid_t>(-1)),
                   heritage.group.value_or(static_cast<gid_t>(-1))) != 0) {
        error_number = errno;
        refused = IsRefusal(error_number);
      }
    }
  }
  if (!error_number && heritage.mode && ::fchmod(fd.get(), *heritage.mode) != 0)
    error_number = errno;
  if (!error_number && options.sync && ::fsync(fd.get()) != 0) error_number = errno;
  const int close_error = fd.Close();
  if (!error_number) error_number = close_error;
  if (!error_number && ::rename(temporary.c_str(), target.c_str()) != 0) {
    error_number = errno;
    refused = IsRefusal(error_number);  // a sticky folder guards another user's file
  }
  if (error_number) ::unlink(temporary.c_str());
  return error_number;
}

int WriteInPlace(const fs::path& file, std::span<const std::uint8_t> bytes, bool sync) {
  FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (fd.get() < 0) return errno;
  int error_number = WriteAll(fd.get(), bytes);
  if (!error_number && sync && ::fsync(fd.get()) != 0) error_number = errno;
  const int close_error = fd.Close();
  return error_number ? error_number : close_error;
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace

int ReplaceFile(const fs::path& target, std::span<const std::uint8_t> bytes,
                ReplaceOptions options) {
  Heritage heritage;
  if (options.keep_mode) heritage.mode = ModeOf(target);
  bool refused = false;
  return Replace(target, bytes, heritage, options, refused);
}

int ReplaceFile(const fs::path& target, std::string_view text, ReplaceOptions options) {
  return ReplaceFile(target, Bytes(text), options);
}

int SaveFile(const fs::path& target, std::span<const std::uint8_t> bytes, bool sync) {
  // Through a link the save goes to the file it names, as writing in place would.
  fs::path file = target;
  std::error_code error;
  if (fs::is_symlink(target, error)) {
    fs::path resolved = fs::weakly_canonical(target, error);
    if (!error) file = std::move(resolved);
  }
  struct stat old {};
  const bool exists = ::stat(file.c_str(), &old) == 0;
  Heritage heritage;
  if (exists) {
    // access() lets root write anything; a file without any write permission stays refused.
    if (S_ISDIR(old.st_mode) || (old.st_mode & 0222) == 0) return EACCES;
    if (::access(file.c_str(), W_OK) != 0) return errno;
    heritage = {old.st_mode & 07777, old.st_uid, old.st_gid};
  }
  bool refused = false;
  const int error_number = Replace(file, bytes, heritage, {.sync = sync}, refused);
  if (error_number && exists && refused) return WriteInPlace(file, bytes, sync);
  return error_number;
}

int SaveFile(const fs::path& target, std::string_view text, bool sync) {
  return SaveFile(target, Bytes(text), sync);
}

}  // namespace velmor
