#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>

namespace velmor {

struct ReplaceOptions {
  bool keep_mode = false;  // an existing target's permission bits pass to the new file
  bool sync = false;       // the bytes reach the disk before the new file takes the name
  // Called with the new file once it holds the bytes, before it takes the old file's mode: lets
  // a test see what others could see of it meanwhile.
  std::function<void(const std::filesystem::path&)> filled{};
};

// Writes the bytes to a new file beside target and renames it over target, so that target
// holds the old or the new bytes, never a part. Returns 0 or the errno of the step that failed;
// a failure leaves target as it was and no temporary file behind.
int ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                ReplaceOptions options = {});
int ReplaceFile(const std::filesystem::path& target, std::string_view text,
                ReplaceOptions options = {});

// The one rule by which the programs write a file that the user owns (a setup file, the
// screenshot counter, a picture):
// - an existing file that this user may not write is refused with EACCES, also for root when
//   it has no write permission at all (the rename below would go around the file's own
//   permission), and so is a folder in its place;
// - otherwise the bytes replace the file through a new file beside it (see ReplaceFile), which
//   takes the old file's owner and mode first: a save by another user does not take it over;
// - where the folder refuses a new file, or the owner cannot be kept, the file is written in
//   place, as a plain write would.
// A link is followed to the file it names. Returns 0 or an errno value.
int SaveFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
             bool sync = false);
int SaveFile(const std::filesystem::path& target, std::string_view text, bool sync = false);

}  // namespace velmor
