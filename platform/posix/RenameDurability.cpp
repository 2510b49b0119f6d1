/*
 * Tells whether a rename in a folder keeps its data in order by finding the mount the folder lies
 * on. The folder's device number is compared with each line of /proc/self/mountinfo, and the first
 * match decides by its type and options. A failed stat or no matching line gives false, the answer
 * that makes a writer flush.
 */
#include "platform/posix/RenameDurability.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace velmor {

namespace {

bool HasOption(const std::string& options, const std::string& option) {
  std::stringstream list(options);
  for (std::string item; std::getline(list, item, ',');) {
    if (item == option) return true;
  }
  return false;
}

}  // namespace

// "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext4 /dev/root rw,errors=continue"
std::optional<MountFacts> ParseMountInfoLine(const std::string& line) {
  std::stringstream words(line);
  std::vector<std::string> fields;
  for (std::string word; words >> word;) fields.push_back(word);
  if (fields.size() < 3) return std::nullopt;
  MountFacts mount;
  if (std::sscanf(fields[2].c_str(), "%u:%u", &mount.major, &mount.minor) != 2) {
    return std::nullopt;
  }
  // Six fixed fields come first, then any number of optional ones up to a lone "-". In the line
  // above the dash is field 7, so the type is field 8 and the super options are field 10.
  std::size_t dash = 6;
  while (dash < fields.size() && fields[dash] != "-") ++dash;
  if (dash + 1 >= fields.size()) return std::nullopt;
  mount.type = fields[dash + 1];
  if (dash + 3 < fields.size()) mount.super_options = fields[dash + 3];
  return mount;
}

bool RenameOrdersData(const MountFacts& mount) {
  return mount.type == "ext4" && !HasOption(mount.super_options, "noauto_da_alloc") &&
         !HasOption(mount.super_options, "data=writeback");
}

bool RenameOrdersData(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return false;
  std::ifstream mounts("/proc/self/mountinfo");
  for (std::string line; std::getline(mounts, line);) {
    const std::optional<MountFacts> mount = ParseMountInfoLine(line);
    if (mount && mount->major == major(info.st_dev) && mount->minor == minor(info.st_dev)) {
      return RenameOrdersData(*mount);
    }
  }
  return false;
}

}  // namespace velmor
