#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "shared/SettingsStore.h"

namespace velmor {

// The store as a folder with one file per value, named exactly as the value. A value's text is
// the file's bytes up to the first zero byte, less one trailing line end, so that a value can be
// set from a shell with `echo 1 > kill`. Writes replace the file atomically (a temporary file in
// the same folder that then takes the value's name in one step), so a reader sees the old or the
// new text, never a mix, even when the writer is killed half-way or the power fails (the bytes are
// on the disk before the rename). A write of the exact bytes the value holds changes nothing. The
// first write removes the temporary files that killed writers left, never one a live writer of
// another PID namespace or host (a container, a network home) may still rename. The folder is
// made (mode 0700) on first use, by a read too.
//
// Refused with "Invalid data type for '<name>'" on a read: a name that is not [a-z0-9]+, a value
// that is not a regular file (a folder, a fifo, a device), one larger than kMaxValueBytes, and
// one that exists but cannot be opened (no permission): an unreadable value is reported rather
// than passed off as an absent one. A folder that cannot be made reads as empty.
// Refused with "Failed to set data for '<name>'" on a write: a bad name, a text larger than
// kMaxValueBytes, a folder that cannot be made, any failure to write or rename.
class FolderSettingsStore : public SettingsStore {
 public:
  static constexpr std::size_t kMaxValueBytes = 64 * 1024;
  static constexpr std::size_t kMaxNameLength = 64;

  // always_flush: flush each value before its rename even where the file system orders the
  // data itself (for tests of the flush).
  explicit FolderSettingsStore(std::filesystem::path folder, bool always_flush = false);

  std::string ReadSetting(const std::string& name) override;
  void WriteSetting(const std::string& name, const std::string& value) override;

  const std::filesystem::path& folder() const { return folder_; }

  // The file name a write of value name by process pid of this PID space takes for its
  // temporary file: ".<name>.<tag>.<pid>.<serial>". A leading dot keeps it apart from every
  // value name; the tag (host, PID namespace, boot) lets the cleanup judge a writer by its
  // process id only where that id means the same process.
  std::string TemporaryFileName(const std::string& name, pid_t pid, std::uint64_t serial);

  // The user's folder: $XDG_CONFIG_HOME/velmor2, or ~/.config/velmor2 when XDG_CONFIG_HOME is
  // unset, empty or not absolute.
  static std::filesystem::path UserFolder();

 private:
  bool MakeFolder() const;
  // Removes the temporary files of writers that were killed before their rename: of this PID
  // space when their writer is gone, of any other once they are a day old.
  void RemoveLeftovers();
  const std::string& PidSpaceTag();

  std::filesystem::path folder_;
  std::string folder_prefix_;       // folder with a trailing '/', ready to append a name
  std::uint64_t temp_serial_;       // makes temporary names unique within this process
  bool leftovers_removed_ = false;  // once per store, at its first write
  std::string pid_space_tag_;       // found at the first write
  // Whether a value's bytes must be flushed before the rename: where the file system does not
  // order them before a replacing rename itself. Found at the first write.
  std::optional<bool> flush_before_rename_;
};

// True for the names a value may have: 1 to 64 of a-z and 0-9.
bool IsValidSettingName(const std::string& name);

// A value's text from its file's bytes: up to the first zero byte, less one "\n" or "\r\n".
std::string SettingTextOfBytes(std::string bytes);

}  // namespace velmor
