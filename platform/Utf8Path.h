#pragma once

#include <filesystem>
#include <string>

namespace velmor::platform {

// Paths travel through the suite as UTF-8 text. A std::string given to std::filesystem::path
// directly is read in the system's 8-bit code page on Windows, which has no room for most of
// the world's letters; these two go through UTF-8 on every system (on Linux a path's bytes
// pass unchanged).
inline std::filesystem::path PathFromUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string PathToUtf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace velmor::platform
