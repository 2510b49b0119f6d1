#include "platform/posix/FolderSettingsStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

#include "base/SuiteError.h"
#include "platform/posix/FileDescriptor.h"
#include "platform/posix/RenameDurability.h"

namespace velmor {

namespace {

SuiteError ReadRefused(const std::string& name) {
  return SuiteError("Invalid data type for '" + name + "'");
}

SuiteError WriteRefused(const std::string& name) {
  return SuiteError("Failed to set data for '" + name + "'");
}

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir)
    return found->pw_dir;
  return "/";
}

bool WriteAll(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// True when `path` is a plain file that holds exactly `value`: writing it again would change
// nothing but cost a flush to the disk.
bool HoldsExactly(const std::string& path, const std::string& value) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uint64_t>(info.st_size) != value.size())
    return false;
  std::string bytes(value.size() + 1, '\0');  // one more, to see a file that grew meanwhile
  std::size_t used = 0;
  while (used < bytes.size()) {
    ssize_t n = ::read(file.get(), bytes.data() + used, bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    used += static_cast<std::size_t>(n);
  }
  return used == value.size() && bytes.compare(0, used, value) == 0;
}

// How long a temporary file of a writer this process cannot see (another PID namespace, another
// host on a shared home, an earlier boot) is left alone: no write takes that long.
constexpr std::chrono::hours kForeignLeftoverAge{24};

bool AllDigits(std::string_view text) {
  if (text.empty() || text.size() > 19) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsSpaceTag(std::string_view text) {
  if (text.size() != 16) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The parts of a temporary name ".<value>.<tag>.<pid>.<serial>", or of the older form without
// a tag ".<value>.<pid>.<serial>"; nullopt for any other name.
struct TemporaryName {
  std::string tag;  // empty in the older form
  pid_t pid = 0;
};
std::optional<TemporaryName> ParseTemporaryName(std::string_view file_name) {
  if (file_name.size() < 2 || file_name[0] != '.') return std::nullopt;
  std::vector<std::string_view> parts;
  for (std::size_t from = 1;;) {
    const std::size_t dot = file_name.find('.', from);
    parts.push_back(file_name.substr(from, dot == std::string_view::npos ? dot : dot - from));
    if (dot == std::string_view::npos) break;
    from = dot + 1;
  }
  if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
  const bool tagged = parts.size() == 4;
  const std::string_view pid = parts[tagged ? 2 : 1];
  if (!IsValidSettingName(std::string(parts[0])) || (tagged && !IsSpaceTag(parts[1])) ||
      !AllDigits(pid) || !AllDigits(parts.back()))
    return std::nullopt;
  const long long number = std::atoll(std::string(pid).c_str());
  if (number <= 0 || number > std::numeric_limits<pid_t>::max()) return std::nullopt;
  return TemporaryName{tagged ? std::string(parts[1]) : std::string(), static_cast<pid_t>(number)};
}

// What tells this process's PID space from every other one that may share the folder: the host
// name, the PID namespace and the boot. A writer's process id means something only under the
// same tag. 16 hex digits (FNV-1a of those three).
std::string OwnPidSpaceTag() {
  std::string identity;
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) == 0) identity += host;
  identity += '\n';
  struct stat space {};
  if (::stat("/proc/self/ns/pid", &space) == 0)
    identity += std::to_string(space.st_dev) + ":" + std::to_string(space.st_ino);
  identity += '\n';
  std::ifstream boot("/proc/sys/kernel/random/boot_id");
  std::string boot_id;
  std::getline(boot, boot_id);
  identity += boot_id;
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : identity) hash = (hash ^ c) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace

std::string SettingTextOfBytes(std::string bytes) {
  if (auto zero = bytes.find('\0'); zero != std::string::npos) bytes.resize(zero);
  if (!bytes.empty() && bytes.back() == '\n') {
    bytes.pop_back();
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  }
  return bytes;
}

bool IsValidSettingName(const std::string& name) {
  if (name.empty() || name.size() > FolderSettingsStore::kMaxNameLength) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

FolderSettingsStore::FolderSettingsStore(std::filesystem::path folder, bool always_flush)
    : folder_(std::move(folder)), temp_serial_(std::random_device{}()) {
  if (always_flush) flush_before_rename_ = true;
  folder_prefix_ = folder_.string();
  if (folder_prefix_.empty() || folder_prefix_.back() != '/') folder_prefix_ += '/';
}

std::filesystem::path FolderSettingsStore::UserFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (config && config[0] == '/')
    base = config;
  else
    base = HomeFolder() / ".config";
  return base / "velmor2";
}

bool FolderSettingsStore::MakeFolder() const {
  if (::mkdir(folder_.c_str(), 0700) != 0 && errno == ENOENT) {
    // Parents as `mkdir -p` would, private like the folder itself.
    std::filesystem::path parent;
    for (const auto& part : folder_.parent_path()) {
      parent /= part;
      ::mkdir(parent.c_str(), 0700);
    }
    ::mkdir(folder_.c_str(), 0700);
  }
  struct stat info {};
  if (::stat(folder_.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  // A restrictive umask must not leave our own new folder unusable.
  if ((info.st_mode & 0700) != 0700 && info.st_uid == ::getuid()) ::chmod(folder_.c_str(), 0700);
  return true;
}

std::string FolderSettingsStore::ReadSetting(const std::string& name) {
  if (!IsValidSettingName(name)) throw ReadRefused(name);
  const std::string path = folder_prefix_ + name;

  // Non-blocking, so that a fifo put in place of a value cannot hang the caller.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.get() < 0) {
    if (errno == ENOENT) {
      MakeFolder();  // a folder that cannot be made reads as empty all the same
      return {};
    }
    if (errno == ENOTDIR) return {};  // the folder's place is taken by a file
    throw ReadRefused(name);
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uint64_t>(info.st_size) > kMaxValueBytes)
    throw ReadRefused(name);

  // Read to the end rather than trust st_size: a shell may be appending to the file.
  std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) {
      if (bytes.size() > kMaxValueBytes) throw ReadRefused(name);
      bytes.resize(std::min(bytes.size() * 2, kMaxValueBytes + 1));
    }
    ssize_t n = ::read(file.get(), bytes.data() + used, bytes.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw ReadRefused(name);
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  bytes.resize(used);
  return SettingTextOfBytes(std::move(bytes));
}

const std::string& FolderSettingsStore::PidSpaceTag() {
  if (pid_space_tag_.empty()) pid_space_tag_ = OwnPidSpaceTag();
  return pid_space_tag_;
}

std::string FolderSettingsStore::TemporaryFileName(const std::string& name, pid_t pid,
                                                   std::uint64_t serial) {
  return "." + name + "." + PidSpaceTag() + "." + std::to_string(pid) + "." +
         std::to_string(serial);
}

void FolderSettingsStore::RemoveLeftovers() {
  DIR* folder = ::opendir(folder_.c_str());
  if (!folder) return;
  const pid_t self = ::getpid();
  const std::string& own_tag = PidSpaceTag();
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(folder)) {
    const std::optional<TemporaryName> temporary = ParseTemporaryName(entry->d_name);
    if (!temporary) continue;
    if (temporary->tag == own_tag) {
      // Only a writer that is gone: a live one (EPERM: another user's) may be about to rename
      // it.
      const pid_t writer = temporary->pid;
      if (writer == self || ::kill(writer, 0) == 0 || errno != ESRCH) continue;
    } else {
      // A writer of another PID space (or of an older version, which wrote no tag): its id says
      // nothing here, so only the file's age tells that it is gone.
      struct stat info {};
      if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
          now - info.st_mtime < std::chrono::seconds(kForeignLeftoverAge).count())
        continue;
    }
    ::unlinkat(::dirfd(folder), entry->d_name, 0);
  }
  ::closedir(folder);
}

void FolderSettingsStore::WriteSetting(const std::string& name, const std::string& value) {
  if (!IsValidSettingName(name) || value.size() > kMaxValueBytes) throw WriteRefused(name);
  const std::string target = folder_prefix_ + name;
  // The setup tool writes all coordinates after each move of one point; the unchanged ones
  // need no flush.
  if (HoldsExactly(target, value)) return;
  const pid_t self = ::getpid();

  std::string temp;
  int fd = -1;
  bool folder_made = false;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder_prefix_ + TemporaryFileName(name, self, temp_serial_++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) break;
    if (errno == ENOENT && !folder_made) {
      if (!MakeFolder()) throw WriteRefused(name);
      folder_made = true;
      continue;
    }
    if (errno != EEXIST) throw WriteRefused(name);
  }
  if (fd < 0) throw WriteRefused(name);

  // The bytes reach the disk before the name moves to them: a power cut then leaves the old or
  // the new text, never an empty or cut one. ext4 writes a replacing file's data before the
  // rename commits (about 0.3 ms); elsewhere a flush of our own does it (1 to 8 ms).
  if (!flush_before_rename_) flush_before_rename_ = !RenameOrdersData(folder_.string());
  FileDescriptor file(fd);
  bool written =
      WriteAll(file.get(), value) && (!*flush_before_rename_ || ::fdatasync(file.get()) == 0);
  // A plain rename refuses a folder in the value's place.
  if (file.Close() != 0 || !written || ::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    throw WriteRefused(name);
  }
  if (!leftovers_removed_) {
    leftovers_removed_ = true;
    RemoveLeftovers();
  }
}

std::unique_ptr<SettingsStore> OpenUserSettingsStore() {
  return std::make_unique<FolderSettingsStore>(FolderSettingsStore::UserFolder());
}

std::string SettingsLocation(const Texts& texts) {
  return texts.Say(VELMOR_SOURCE("velmor::SettingsStore", "%1 (eine Datei je Wert)"),
                   {(FolderSettingsStore::UserFolder() / "").string()});
}

}  // namespace velmor
