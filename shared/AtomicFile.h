#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace velmor {

struct ReplaceOptions {
  bool keep_mode = false;  // an existing target's permission bits pass to the new file
  bool sync = false;       // the bytes reach the disk before the new file takes the name
};

// Writes the bytes to a new file beside target and renames it over target, so that target
// holds the old or the new bytes, never a part. Returns 0 or the errno of the step that failed;
// a failure leaves target as it was and no temporary file behind.
int ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                ReplaceOptions options = {});
int ReplaceFile(const std::filesystem::path& target, std::string_view text,
                ReplaceOptions options = {});

}  // namespace velmor
