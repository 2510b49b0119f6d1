#pragma once

#include <optional>
#include <string>

namespace velmor {

// What /proc/self/mountinfo tells of one mounted file system.
struct MountFacts {
  unsigned major = 0;  // the device the file system is on
  unsigned minor = 0;
  std::string type;           // "ext4", "xfs", "tmpfs", ...
  std::string super_options;  // the file system's own options, e.g. "rw,data=ordered"
};

// One line of /proc/self/mountinfo; nullopt for a line of another form.
std::optional<MountFacts> ParseMountInfoLine(const std::string& line);

// Whether a rename over an existing file there writes the new file's data before the rename
// reaches the journal, so that a crash leaves the old or the new file whole without a flush of
// its own: ext4 does so for a replacing rename (auto_da_alloc, on by default) when its data are
// ordered or journalled. Anywhere else a writer must flush the data before the rename.
bool RenameOrdersData(const MountFacts& mount);

// The same for the file system that holds `folder`; false when that cannot be told.
bool RenameOrdersData(const std::string& folder);

}  // namespace velmor
