#include <windows.h>
// windows.h names a function of its own ReplaceFile.
#undef ReplaceFile

#include <cerrno>
#include <random>
#include <string>

#include "platform/AtomicFile.h"

namespace velmor {
namespace fs = std::filesystem;
namespace {

// The run time's errno for a failed file call, so that callers name it as they do elsewhere.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    default:
      return EIO;
  }
}

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (ok()) ::CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  // 0 or an errno value.
  int Close() {
    const BOOL closed = ::CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed ? 0 : ErrnoOf(::GetLastError());
  }

 private:
  HANDLE handle_;
};

int WriteAll(HANDLE file, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr))
      return ErrnoOf(::GetLastError());
    bytes = bytes.subspan(written);
  }
  return 0;
}

}  // namespace

// Windows keeps a read-only target's attribute by refusing to replace it, so keep_mode needs no
// step of its own here.
int ReplaceFile(const fs::path& target, std::span<const std::uint8_t> bytes,
                ReplaceOptions options) {
  std::random_device random;
  fs::path temporary;
  HANDLE raw = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && raw == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = target.parent_path() /
                (target.filename().wstring() + L"." + std::to_wstring(random()) + L".tmp");
    raw = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (raw == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
      return ErrnoOf(::GetLastError());
  }
  if (raw == INVALID_HANDLE_VALUE) return EEXIST;
  FileHandle file(raw);
  int error_number = WriteAll(file.get(), bytes);
  if (!error_number && options.sync && !::FlushFileBuffers(file.get()))
    error_number = ErrnoOf(::GetLastError());
  const int close_error = file.Close();
  if (!error_number) error_number = close_error;
  if (!error_number) {
    ::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!::MoveFileExW(temporary.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      error_number = ErrnoOf(::GetLastError());
  }
  if (error_number) ::DeleteFileW(temporary.c_str());
  return error_number;
}

int ReplaceFile(const fs::path& target, std::string_view text, ReplaceOptions options) {
  return ReplaceFile(
      target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), options);
}

// Windows has no owner to keep: the rule is the read-only attribute, then the replace, and a
// write in place where the folder refuses the new file.
int SaveFile(const fs::path& target, std::span<const std::uint8_t> bytes, bool sync) {
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) return EACCES;
  const int replaced = ReplaceFile(target, bytes, {.keep_mode = true, .sync = sync});
  if (replaced != EACCES || !exists) return replaced;
  HANDLE raw = ::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (raw == INVALID_HANDLE_VALUE) return ErrnoOf(::GetLastError());
  FileHandle file(raw);
  int error_number = WriteAll(file.get(), bytes);
  if (!error_number && sync && !::FlushFileBuffers(file.get()))
    error_number = ErrnoOf(::GetLastError());
  const int close_error = file.Close();
  return error_number ? error_number : close_error;
}

int SaveFile(const fs::path& target, std::string_view text, bool sync) {
  return SaveFile(target,
                  std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), sync);
}

}  // namespace velmor
